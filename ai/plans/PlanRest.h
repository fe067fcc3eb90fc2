#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a rest: the whole force rests where it is, or first moves there.
class PlanRest : public PlanDoctrine {
public:
    static const PlanRest* Instance() { return Singleton<PlanRest>(); }

    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
