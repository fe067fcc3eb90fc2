#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans the screen that secures an area against the enemy's approach.
class PlanSecure : public PlanDoctrine {
public:
    static const PlanSecure* Instance() { return Singleton<PlanSecure>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
