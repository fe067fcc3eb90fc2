#include "ai/tasks/TaskAttack.h"

#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

bool IsAttackObjectiveHeld(const ScenMissionPlan* plan) {
    const ScenRealForce* force = plan ? plan->GetForce() : nullptr;
    const ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    return force && objective && force->GetLocation() == objective->GetLocation();
}
