#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// On Call Support: the force's guns stand by and answer support calls with bursts of fire, each a
// minute shorter than the one before, until a burst of no length ends the call.
class TaskOnCallSupport : public TaskDoctrineInstance<TaskOnCallSupport> {
public:
    // In the minute the task ends, and only then.
    bool IsObjectiveReached(const ScenTask& task) const override { return IsEndMinute(task); }
    // Stands by without a call; with one, fires the next burst when the guns can, a new burst aimed
    // where a known enemy target will be; otherwise the call counts down and ends.
    void PerformAction(ScenTask& task) const override;
};
