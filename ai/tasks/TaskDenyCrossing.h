#pragma once

#include "ai/tasks/TaskDoctrineInstance.h"
#include "ai/tasks/TaskSecure.h"

// Deny Bridge: the force keeps the enemy from using a crossing.
class TaskDenyCrossing : public TaskDoctrineInstance<TaskDenyCrossing, TaskSecure> {
    // Until the crossing decides, the objective is judged as a secured place is.
};
