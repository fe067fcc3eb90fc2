#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Reorg: the force puts itself in order where it stands.
class TaskReorg : public TaskDoctrineInstance<TaskReorg> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    void PerformAction(ScenTask& task) const override { DefendInPlace(task); }
};
