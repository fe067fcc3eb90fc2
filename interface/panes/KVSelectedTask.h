#pragma once

// The task the task panes show: the animated task owning the first selected way point.

class GameAnimTask;

namespace KVSelectedTask {

// Null while no way point is selected.
GameAnimTask* Get();

} // namespace KVSelectedTask
