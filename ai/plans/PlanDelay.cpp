#include "ai/plans/PlanDelay.h"

#include "ai/planning/FormationWeights.h"

// Until the delay is planned in bounds, the mission task is carried out as the plan's one phase.
int32_t PlanDelay::MakePlan(ScenMissionPlan& plan) const {
    return MakeSinglePhasePlan(plan);
}

void PlanDelay::InitProportions(FormationWeights& weights, int32_t, CKepFloat divisor) const {
    weights.eligibleA = 0;
    const CKepFloat share = weights.weight / divisor;
    SetProportions(weights,
                   {share, share, RaisedShare(share), CKepFloat(), share, RaisedShare(share), share});
}
