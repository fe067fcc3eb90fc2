#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Probe: the force feels forward to find out whether the enemy holds a place.
class TaskProbe : public TaskDoctrineInstance<TaskProbe> {
public:
    // A probe of its own is done on the cleared location; one whose plan probes through sub-tasks is
    // done when each of them is.
    bool IsObjectiveReached(const ScenTask& task) const override;
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
};
