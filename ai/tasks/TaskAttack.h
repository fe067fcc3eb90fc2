#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Attack: the force takes a place from the enemy, itself or through its sub-units.
class TaskAttack : public TaskDoctrineInstance<TaskAttack> {
public:
    // Until this doctrine judges its objective, it is never reached.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
};
