#include "ai/plans/PlanHold.h"

// A static force holds wherever it stands.
int32_t PlanHold::MakePlan(ScenMissionPlan& plan) const {
    return StayOrMoveFirst(plan, {.routeMovesFirst = false, .staticStays = true});
}
