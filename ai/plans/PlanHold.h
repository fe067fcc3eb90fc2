#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a hold: the whole force holds where it is, or first moves there.
class PlanHold : public PlanDoctrine {
public:
    static const PlanHold* Instance() { return Singleton<PlanHold>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
