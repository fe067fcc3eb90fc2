/*
 * Returns 0 at once and leaves the plan as it was.
 */
#include "ai/plans/PlanCrossRiverAssault.h"

int32_t PlanCrossRiverAssault::MakePlan(ScenMissionPlan&) const {
    return 0;
}
