#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Defend, and the engineering tasks: the force holds its ground and the side holds the objective
// while a force of its own stands near it.
class TaskDefend : public TaskDoctrineInstance<TaskDefend> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    bool IsObjectiveHeld(const ScenTask& task) const override;
    // The radius of a secured objective.
    int32_t GetSecondaryValue(const ScenTask& task) const override;
    void PerformAction(ScenTask& task) const override { DefendInPlace(task); }
};
