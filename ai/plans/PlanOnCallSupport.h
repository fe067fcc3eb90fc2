#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans on call support: the whole force takes it on where it stands; targets and firing positions are the
// task doctrine's.
class PlanOnCallSupport : public PlanDoctrine {
public:
    static const PlanOnCallSupport* Instance() { return Singleton<PlanOnCallSupport>(); }

    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
