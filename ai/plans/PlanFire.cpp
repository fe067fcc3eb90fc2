/*
 * Takes a fire task on in place, with the formation targets the fire-support doctrines share.
 */
#include "ai/plans/PlanFire.h"

#include "ai/planning/FormationType.h"

void PlanFire::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFireSupportWeights(task, weights);
}

int32_t PlanFire::MakePlan(ScenMissionPlan& plan) const {
    return PlanInPlace(plan, kMissionTaskType);
}
