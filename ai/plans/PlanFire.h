#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a fire task: the whole force takes it on where it stands; targets and firing positions are the task
// doctrine's.
class PlanFire : public PlanDoctrine {
public:
    static const PlanFire* Instance() { return Singleton<PlanFire>(); }

    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
