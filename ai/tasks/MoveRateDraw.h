#pragma once

class ScenTask;

// Whether the task's force may push on at its maximum move rate: one draw against its commander's
// determination, lessened the more tired its group is. A task without a force or group may not.
bool DrawMaximumMoveRate(const ScenTask& task);
