#include "ai/tasks/TaskDefend.h"

#include "ai/tasks/TaskSecure.h"

// Until the forces near the objective are looked at, the stand-in answer holds.
bool TaskDefend::IsObjectiveHeld(const ScenTask&) const {
    return StandInObjectiveHeld();
}

int32_t TaskDefend::GetSecondaryValue(const ScenTask& task) const {
    return TaskSecure::Instance().GetSecondaryValue(task);
}
