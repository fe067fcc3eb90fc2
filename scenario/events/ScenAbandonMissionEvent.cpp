#include "scenario/events/ScenAbandonMissionEvent.h"

#include "scenario/forces/ScenMissionPlan.h"

KEP_IMPLEMENT_PERSISTENT(ScenAbandonMissionEvent, ScenAbandonMissionEvent::kClassID, ScenEvent::kClassID)

// Judging the report comes with the plan scheduler's handling of abandoned tasks.
void ScenAbandonMissionEvent::Execute() {}

ScenMissionPlan* ScenAbandonMissionEvent::GetMissionPlan() const {
    return m_missionPlan.Get();
}

void ScenAbandonMissionEvent::SetMissionPlan(ScenMissionPlan* plan) {
    StoreField(m_missionPlan, plan);
}
