#pragma once

#include "ai/plans/PlanDoctrine.h"

// A Destroy task is carried out by its task doctrine unchanged: the staff plans nothing of it.
class PlanDestroy : public PlanDoctrine {
public:
    static const PlanDestroy* Instance() { return Singleton<PlanDestroy>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
