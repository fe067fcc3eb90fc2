#include "scenario/events/ScenReassessMissionEvent.h"

#include "scenario/forces/ScenMissionPlan.h"

KEP_IMPLEMENT_PERSISTENT(ScenReassessMissionEvent, ScenReassessMissionEvent::kClassID, ScenEvent::kClassID)

// Weighing the force's recovery comes with the plan scheduler's reassessment of missions.
void ScenReassessMissionEvent::Execute() {}

ScenMissionPlan* ScenReassessMissionEvent::GetMissionPlan() const {
    return m_missionPlan.Get();
}

void ScenReassessMissionEvent::SetMissionPlan(ScenMissionPlan* plan) {
    StoreField(m_missionPlan, plan);
}
