/*
 * Gives a force its new formation when the event falls due and takes the same share of cohesion as
 * a turn on the spot, by calling the facing event's ShakeCohesion.
 */
#include "scenario/events/ScenChangeFormationEvent.h"

#include "persistence/CKepArchive.h"
#include "scenario/events/ScenChangeFacingEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"

KEP_IMPLEMENT_PERSISTENT(ScenChangeFormationEvent, ScenChangeFormationEvent::kClassID, ScenEvent::kClassID)

void ScenChangeFormationEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    m_force.Serialize(archive);
    archive.SerializeAsByte(m_formation);
}

void ScenChangeFormationEvent::Remove() {
    m_force.Detach(*this);
    ScenEvent::Remove();
}

void ScenChangeFormationEvent::SetForce(ScenRealForce* force) {
    m_force.Set(*this, force);
    Changed();
}

void ScenChangeFormationEvent::SetFormation(int32_t value) {
    StoreField(m_formation, value);
}

void ScenChangeFormationEvent::Execute() {
    ScenRealForce* force = GetForce();
    if (!force)
        return;
    force->SetFormation(m_formation);
    // The task is read when the event falls due, not when it was set up, so a force that has begun
    // to reorganise in between keeps its cohesion.
    if (force->GetTaskType() != kTaskReorg)
        ScenChangeFacingEvent::ShakeCohesion(*force);
}
