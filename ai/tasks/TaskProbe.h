#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Probe: the force feels forward to find out whether the enemy holds a place.
class TaskProbe : public TaskDoctrineInstance<TaskProbe> {
public:
    // Until this doctrine judges its objective, it is never reached.
    bool IsObjectiveReached(const ScenTask&) const override { return false; }
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
};
