#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Cross River Assault: the force forces a crossing against the enemy.
class TaskCrossRiverAssault : public TaskDoctrineInstance<TaskCrossRiverAssault> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
};
