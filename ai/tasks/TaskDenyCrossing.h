#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"
#include "ai/tasks/TaskSecure.h"

// Deny Bridge: the force keeps the enemy from using a crossing, which is denied once it is down.
class TaskDenyCrossing : public TaskDoctrineInstance<TaskDenyCrossing, TaskSecure> {
public:
    bool IsObjectiveHeld(const ScenTask& task) const override { return IsCrossingObjectiveHeld(task, true); }
};
