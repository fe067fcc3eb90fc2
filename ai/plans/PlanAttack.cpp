#include "ai/plans/PlanAttack.h"

// Until the attack planners lay out approach, form-up and assault, the mission task is carried out
// as the plan's one phase.
int32_t PlanAttack::MakePlan(ScenMissionPlan& plan) const {
    return MakeSinglePhasePlan(plan);
}
