#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a bombardment: the whole force takes it on where it stands; targets and firing positions are the task
// doctrine's.
class PlanBombard : public PlanDoctrine {
public:
    static const PlanBombard* Instance() { return Singleton<PlanBombard>(); }

    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
