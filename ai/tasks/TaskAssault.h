#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Assault: the force closes with the enemy at the task's location and clears it.
class TaskAssault : public TaskDoctrineInstance<TaskAssault> {
public:
    // Only once the force stands on the location and the enemy is gone from its cell.
    bool IsObjectiveReached(const ScenTask& task) const override { return IsLocationTakenByTask(task); }
    // On the objective the force fights for it until it is clear; elsewhere it moves up.
    void PerformAction(ScenTask& task) const override { DefendThereOrMoveOn(task); }
};
