/*
 * Gives the whole force one task of the mission's own type, weighing formations as for fire
 * support.
 */
#include "ai/plans/PlanBombard.h"

#include "ai/planning/FormationType.h"

void PlanBombard::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFireSupportWeights(task, weights);
}

int32_t PlanBombard::MakePlan(ScenMissionPlan& plan) const {
    return PlanInPlace(plan, kMissionTaskType);
}
