#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a defence: the whole force defends where it is, or first moves there; a force that can
// give on call support supports instead, and the formation's fire supports the defence.
class PlanDefend : public PlanDoctrine {
public:
    static const PlanDefend* Instance() { return Singleton<PlanDefend>(); }

    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    void InitProportions(FormationWeights& weights, int32_t unused, CKepFloat divisor) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
