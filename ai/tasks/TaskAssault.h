#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Assault: the force closes with the enemy at the task's location and clears it.
class TaskAssault : public TaskDoctrineInstance<TaskAssault> {
public:
    // Only once the force stands on the location, the enemy is gone from its cell, and the sub-units
    // it leads have reached their own places in the assault: an HQ that arrives first waits for them.
    bool IsObjectiveReached(const ScenTask& task) const override {
        return IsLocationTakenByTask(task) && AreSubUnitsThrough(task);
    }
    // On the objective the force fights for it until it is clear; elsewhere it moves up.
    void PerformAction(ScenTask& task) const override { DefendThereOrMoveOn(task); }
};
