#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans an assault on an objective in contact.
class PlanAssault : public PlanDoctrine {
public:
    static const PlanAssault* Instance() { return Singleton<PlanAssault>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
