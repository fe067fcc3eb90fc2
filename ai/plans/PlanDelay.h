#pragma once

#include "ai/plans/PlanDoctrine.h"

// Plans a delay: bounds back along the objective's route, each held until the enemy presses. The
// first plan holds the first delay position or already falls back; the delaying force's doctrine
// asks for each further bound.
class PlanDelay : public PlanDoctrine {
public:
    static const PlanDelay* Instance() { return Singleton<PlanDelay>(); }

    // A delaying force leans on keys 2 and 5: x, x, 1.15x, 0, x, 1.15x, x (the raised ones held to
    // 1.0) of x = the base value over the divisor.
    void InitProportions(FormationWeights& weights, int32_t unused, CKepFloat divisor) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;

    // The part of the route from its point nearest the position on (at least its last two points),
    // measured for the task's force into out: whether it could be measured.
    static bool TrimRouteFrom(const ScenTask& task, const KSRouteOutput& route, KSRouteOutput& out,
                              const KSPoint<int32_t>& position);
    // The task defends the position; when it cannot, it defends where the force stands, the route
    // leading back from there kept on the objective.
    int32_t HoldFinalPosition(ScenMissionPlan& plan, ScenTask& task, const KSPoint<int32_t>& position,
                              const KSRouteOutput& route) const;
    // The task falls back along the route to the next bound, further the weaker the force, past
    // the point it falls back from when one is given (the null location: none); the objective
    // keeps what remains of the route beyond it. The force withdraws there, or moves when no
    // enemy is near it, or defends when it is there already.
    int32_t PlanNextBound(ScenMissionPlan& plan, ScenTask& task, const KSRouteOutput& route,
                          const KSPoint<int32_t>& fallBack) const;

    // How far back the next bound lies at the force ratio: 1500 m at 1.0 or more, up to 4500 m at
    // 0.1 or less.
    static int32_t GetBoundDistance(CKepFloat forceRatio);
    // The route index of the next bound for so many metres of ground at the route step: one draw.
    // A bound nearer than one step is the route's first point.
    static int32_t DrawBoundIndex(int32_t metres, int32_t step);
};
