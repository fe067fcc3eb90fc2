#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a delay: bounds back along a route, each held until the enemy presses.
class PlanDelay : public PlanDoctrine {
public:
    static const PlanDelay* Instance() { return Singleton<PlanDelay>(); }

    // A delaying force leans on keys 2 and 5: x, x, 1.15x, 0, x, 1.15x, x (the raised ones held to
    // 1.0) of x = the base value over the divisor.
    void InitProportions(FormationWeights& weights, int32_t unused, CKepFloat divisor) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
