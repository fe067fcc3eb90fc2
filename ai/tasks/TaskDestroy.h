#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Destroy: the force seeks out and destroys an enemy force.
class TaskDestroy : public TaskDoctrineInstance<TaskDestroy> {
public:
    // The objective counts as reached at once.
    bool IsObjectiveReached(const ScenTask&) const override { return true; }
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
};
