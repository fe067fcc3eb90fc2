#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"
#include "ai/tasks/TaskSecure.h"

// Secure Bridge: the force takes and holds a crossing, which is lost once it is down.
class TaskSecureCrossing : public TaskDoctrineInstance<TaskSecureCrossing, TaskSecure> {
public:
    bool IsObjectiveHeld(const ScenTask& task) const override { return IsCrossingObjectiveHeld(task, false); }
};
