#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Bombard: the force's guns fire on the task's location until the task ends.
class TaskBombard : public TaskDoctrineInstance<TaskBombard> {
public:
    // In the minute the task ends, and only then.
    bool IsObjectiveReached(const ScenTask& task) const override { return IsEndMinute(task); }
    // Bombards whenever the guns can; otherwise the force defends and a running support call counts
    // down a minute.
    void PerformAction(ScenTask& task) const override;

    // Counts a running support call of the task down by a minute; false when none was running.
    static bool CountDownSupportCall(ScenTask& task);
};
