#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans an assault: the whole formation goes onto the objective as one body by a direct path, with
// fire called on the enemies known along the way; the task doctrine carries the assault out.
class PlanAssault : public PlanDoctrine {
public:
    static const PlanAssault* Instance() { return Singleton<PlanAssault>(); }

    // Direction 1.0, base 0.25, class 0.33 and Line's frontage and depth.
    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    // x, x, 0.85x, 0, 1.15x, 0, 1.15x (the raised ones held to 1.0) of x = the base value over the
    // divisor.
    void InitProportions(FormationWeights& weights, int32_t unused, CKepFloat divisor) const override;
    // A force on its objective defends there when it can; otherwise, and also when that defence
    // fails (whose reason is then answered), the whole force assaults along the mission's route
    // from where it stands or a direct path (5 when there is none).
    int32_t MakePlan(ScenMissionPlan& plan) const override;
    // The travel time from where the force stands now, whenever the task starts, with neither
    // recovery nor orders time; within a superior's formation the objective's own move, or the
    // mission's time left.
    KSDuration GetPhaseDurationA(const ScenTask& task, const ScenMissionPlan* plan, bool noOrdersDelay,
                                 int32_t routeType, ForceGroupValues* groupValues,
                                 const ScenTask* reference) const override;
    // The approach and, for a formation, the preparation of its group.
    KSDuration GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan, bool noOrdersDelay,
                                 int32_t routeType, ForceGroupValues* groupValues, CKepFloat factor,
                                 const ScenTask* reference) const override;

private:
    // The mission's route when it starts where the force stands, else a direct path from there.
    static KSRouteOutput AssaultPath(const ScenTask& mission, const KSPoint<int32_t>& from);
    // Fire on the enemies of the mission's threat cells, the nearest to the force first.
    static void CallFireOnThreats(ScenMissionPlan& plan, ScenTask& mission, const KSPoint<int32_t>& from);
};
