#include "ai/plans/PlanAssault.h"

// Until assaults are laid out, the mission task is carried out as the plan's one phase.
int32_t PlanAssault::MakePlan(ScenMissionPlan& plan) const {
    return MakeSinglePhasePlan(plan);
}
