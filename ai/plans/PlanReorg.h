#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a reorganisation, and estimates how long reorganising takes.
class PlanReorg : public PlanDoctrine {
public:
    static const PlanReorg* Instance() { return Singleton<PlanReorg>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
    // The time the group needs to reorganise: its echelon's time scaled by its commander, state and
    // speed, and by the route option (0 a third, 1 two thirds, 3 double).
    KSDuration GetPhaseDurationA(const ScenTask& task, const ScenMissionPlan* plan, bool flag,
                                 int32_t routeOption, ForceGroupValues* groupValues,
                                 const ScenTask* fromTask) const override;
    // The reorganisation and, for a force with sub-units, the preparation of its next task.
    KSDuration GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan, bool flag,
                                 int32_t routeOption, ForceGroupValues* groupValues, CKepFloat factor,
                                 const ScenTask* fromTask) const override;
};
