#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Secure: the force takes a place and holds it; the radius of its objective serves the other
// doctrines that hold an objective.
class TaskSecure : public TaskDoctrineInstance<TaskSecure> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    bool IsObjectiveHeld(const ScenTask& task) const override;
    // The larger of the search radius of the ground around the task's location and the task's
    // area radius, a quarter of its frontage and depth.
    int32_t GetSecondaryValue(const ScenTask& task) const override;
    // The force's doings come from the update under fire and its staff.
    void PerformAction(ScenTask&) const override {}
};
