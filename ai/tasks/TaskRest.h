#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Rest: the force recovers where it stands.
class TaskRest : public TaskDoctrineInstance<TaskRest> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    void PerformAction(ScenTask& task) const override { DefendInPlace(task); }
};
