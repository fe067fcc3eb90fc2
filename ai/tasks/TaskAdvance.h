#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Move: the force marches its route to the task's location.
class TaskAdvance : public TaskDoctrineInstance<TaskAdvance> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    // Until this doctrine acts for its force, the force holds its ground.
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }

    // Whether the task's force may push on at its maximum move rate: one draw against its
    // commander's determination, lessened the more tired its group is. A task without a force or
    // group may not.
    static bool DrawMaximumMoveRate(const ScenTask& task);
};
