#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"

// Hold: the force stays where the task puts it.
class TaskHold : public TaskDoctrineInstance<TaskHold> {
public:
    bool IsObjectiveReached(const ScenTask& task) const override { return IsObjectiveReachedByTask(task); }
    void PerformAction(ScenTask& task) const override { DefendInPlace(task); }
};
