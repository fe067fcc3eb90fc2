#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"
#include "ai/tasks/TaskSecure.h"

// Secure Bridge: the force takes and holds a crossing.
class TaskSecureCrossing : public TaskDoctrineInstance<TaskSecureCrossing, TaskSecure> {
    // Until the crossing decides, the objective is judged as a secured place is.
};
