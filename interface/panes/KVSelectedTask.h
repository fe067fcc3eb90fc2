#pragma once

// The task the task panes show: the animated task owning the first selected way point.

class GameAnimTask;

namespace KVSelectedTask {

// Null while no way point is selected.
GameAnimTask* Get();
// Only while the way point is one of the player's own orders (kind 13), which the edit pane edits.
GameAnimTask* OfOwnOrder();
// Only while the way point is a task marker that is no objective's (kinds 9 and 10), which the view
// pane shows.
GameAnimTask* OfTaskMarker();

} // namespace KVSelectedTask
