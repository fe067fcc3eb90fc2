#include "scenario/core/ScenOpPlan.h"

#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenOpPlan, ScenOpPlan::kClassID, kKepDirectPersistentParent)

void ScenOpPlan::SetForce(ScenRealForce* force) {
    m_force = force;
    Changed();
}

void ScenOpPlan::SetForceGroup(ScenForceGroup* group) {
    m_forceGroup = group;
    Changed();
}

void ScenOpPlan::AddMissionPlan(ScenMissionPlan* plan) {
    m_missionPlans.emplace_back(plan);
    plan->SetOpPlan(this);
    Changed();
}

ScenRealForce* ScenOpPlan::GetForce() const {
    return m_force.Get();
}

ScenForceGroup* ScenOpPlan::GetForceGroup() const {
    return m_forceGroup.Get();
}
