#include "ai/tasks/TaskDoctrine.h"

// Until the doctrines of the task types exist, one doctrine serves every task.
const TaskDoctrine& TaskDoctrine::ForTask(const ScenTask&) {
    static const TaskDoctrine doctrine;
    return doctrine;
}

// The base doctrine knows of no objective, so none is ever reached.
bool TaskDoctrine::IsObjectiveReached(const ScenTask&) const {
    return false;
}
