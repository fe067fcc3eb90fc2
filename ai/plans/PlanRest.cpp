#include "ai/plans/PlanRest.h"

#include "ai/planning/FormationType.h"

// A resting force favours formations that face every way.
void PlanRest::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFootprintWeights(task, weights, CKepFloat::FromRaw(1352), CKepFloat(1), kFormationAllRoundDefense);
}

int32_t PlanRest::MakePlan(ScenMissionPlan& plan) const {
    return StayOrMoveFirst(plan, {.routeMovesFirst = true, .staticStays = true});
}
