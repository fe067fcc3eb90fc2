#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Move: the force marches its route to the task's location.
class TaskAdvance : public TaskDoctrineInstance<TaskAdvance> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    // Until this doctrine acts for its force, the force holds its ground.
    void PerformAction(ScenTask& task) const override { ScheduleDefendEvent(task); }
};
