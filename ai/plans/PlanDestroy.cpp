/*
 * Leaves the plan without any new task and returns 0.
 */
#include "ai/plans/PlanDestroy.h"

int32_t PlanDestroy::MakePlan(ScenMissionPlan&) const {
    return 0;
}
