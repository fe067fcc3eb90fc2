#include "scenario/core/ScenPlayerPlan.h"

#include "scenario/forces/ScenForceGroup.h"

KEP_IMPLEMENT_PERSISTENT(ScenPlayerPlan, ScenPlayerPlan::kClassID, kKepDirectPersistentParent)

ScenForceGroup* ScenPlayerPlan::GetForceGroup() const {
    return m_forceGroup.Get();
}

void ScenPlayerPlan::SetForceGroup(ScenForceGroup* group) {
    StoreField(m_forceGroup, group);
}

// The plan holds no tasks until the player's orders are built.
void ScenPlayerPlan::SetStandingTasks(int32_t, int32_t, int32_t, int32_t, int32_t) {}
