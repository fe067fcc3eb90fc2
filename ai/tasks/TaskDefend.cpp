#include "ai/tasks/TaskDefend.h"

#include "ai/tasks/TaskSecure.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

// Any own force in good order near the defended point holds it; the enemy there is not weighed.
bool TaskDefend::IsObjectiveHeld(const ScenTask& task) const {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    return side && side->HasForceNear(TaskSecure::GetDefendedPoint(task), GetSecondaryValue(task));
}

int32_t TaskDefend::GetSecondaryValue(const ScenTask& task) const {
    return TaskSecure::Instance().GetSecondaryValue(task);
}
