/*
 * Turns a force when the event falls due and, if its deployment has reached deployed, charges it
 * cohesion through ShakeCohesion, which the formation event calls as well.
 */
#include "scenario/events/ScenChangeFacingEvent.h"

#include "ai/planning/DeploymentState.h"
#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenChangeFacingEvent, ScenChangeFacingEvent::kClassID, ScenEvent::kClassID)

namespace {
constexpr CKepFloat kCohesionKept = CKepFloat::FromRaw(3686);
} // namespace

void ScenChangeFacingEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    m_force.Serialize(archive);
    m_facing.Serialize(archive);
}

void ScenChangeFacingEvent::Remove() {
    // Detaching first keeps the force's pending list from holding an event that has been removed.
    m_force.Detach(*this);
    ScenEvent::Remove();
}

void ScenChangeFacingEvent::SetForce(ScenRealForce* force) {
    m_force.Set(*this, force);
    Changed();
}

void ScenChangeFacingEvent::SetFacing(CKepFloat value) {
    StoreField(m_facing, value);
}

void ScenChangeFacingEvent::Execute() {
    ScenRealForce* force = GetForce();
    if (!force)
        return;
    force->SetFacing(m_facing);
    if (force->GetDeployment() >= kDeploymentDeployed)
        ShakeCohesion(*force);
}

void ScenChangeFacingEvent::ShakeCohesion(ScenRealForce& force) {
    // The loss is a share of what is left, so it shrinks with each turn: 0.80 becomes 0.72, then
    // about 0.65.
    force.SetCohesion(std::clamp(force.ReadCohesion() * kCohesionKept, CKepFloat(), CKepFloat(1)));
}
