#include "ai/plans/PlanSecure.h"

// Until the screens are planned, the mission task is carried out as the plan's one phase.
int32_t PlanSecure::MakePlan(ScenMissionPlan& plan) const {
    return MakeSinglePhasePlan(plan);
}
