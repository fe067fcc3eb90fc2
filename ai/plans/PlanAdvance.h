#pragma once

#include "ai/plans/PlanDoctrine.h"

class KSRouteOutput;
class ScenForceGroup;

// Plans a formation's move: route groups, bounds and the formation it moves in.
class PlanAdvance : public PlanDoctrine {
public:
    static const PlanAdvance* Instance() { return Singleton<PlanAdvance>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;

    // Fills the route for the move of the task (the plan's mission task when none) by the group
    // (the plan's whole force when none) and answers its travel time in whole minutes; 0 when no
    // route is found. A move that would arrive after the task's end tries the Max rate and a
    // Quickest route. The task itself is not changed.
    int32_t PlanMoveRoute(KSRouteOutput& route, ScenMissionPlan& plan, const ScenTask* task,
                          ScenForceGroup* group) const;
    // The same for the plan's whole force by the move doctrine its template names; 0 when it names
    // none that plans routes.
    static int32_t PlanForceMoveRoute(KSRouteOutput& route, ScenMissionPlan& plan, const ScenTask* task);
};
