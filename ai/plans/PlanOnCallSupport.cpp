/*
 * Formation weights come from the shared fire support set, and the plan keeps the mission's task
 * type.
 */
#include "ai/plans/PlanOnCallSupport.h"

#include "ai/planning/FormationType.h"

void PlanOnCallSupport::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFireSupportWeights(task, weights);
}

int32_t PlanOnCallSupport::MakePlan(ScenMissionPlan& plan) const {
    return PlanInPlace(plan, kMissionTaskType);
}
