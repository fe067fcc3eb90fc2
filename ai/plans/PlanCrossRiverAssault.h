#pragma once

#include "ai/plans/PlanDoctrine.h"

// A river assault is carried out by its task doctrine unchanged: the staff plans nothing of it.
class PlanCrossRiverAssault : public PlanDoctrine {
public:
    static const PlanCrossRiverAssault* Instance() { return Singleton<PlanCrossRiverAssault>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
