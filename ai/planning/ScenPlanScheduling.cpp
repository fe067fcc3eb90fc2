#include "ai/planning/ScenPlanScheduling.h"

// The scheduler builds no missions or tasks yet: it keeps the mission it was asked for, and the
// force holds its position.
void ScenPlanScheduling::UpdateTaskTimes(ScenMissionPlan*, const KSDateTime&, int32_t taskType,
                                         const KSPoint<int32_t>&) {
    m_requestedMissionType = taskType;
}

void ScenPlanScheduling::Replan(int32_t, int32_t) {}

void ScenPlanScheduling::ApplyOrders(int32_t, ScenRealForce*, ScenHumanPlayer*, ScenRealForce*, int32_t,
                                     int32_t) {}

void ScenPlanScheduling::CheckEnemyIntel() {}

// The formation is chosen with the staff's doctrines; until then the force keeps its own.
void ScenPlanScheduling::UpdateForceFormation() {}
