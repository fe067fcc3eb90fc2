#include "scenario/events/ScenReassessTaskEvent.h"

#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenReassessTaskEvent, ScenReassessTaskEvent::kClassID, ScenEvent::kClassID)

void ScenReassessTaskEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_force);
}

void ScenReassessTaskEvent::Remove() {
    if (ScenRealForce* force = GetForce())
        force->RemovePendingEvent(this);
    ScenEvent::Remove();
}

// Handing the task to its doctrine comes with the task doctrines.
void ScenReassessTaskEvent::Execute() {}

ScenRealForce* ScenReassessTaskEvent::GetForce() const {
    return m_force.Get();
}

void ScenReassessTaskEvent::SetForce(ScenRealForce* force) {
    if (ScenRealForce* previous = GetForce())
        previous->RemovePendingEvent(this);
    m_force = force;
    if (force)
        force->AddPendingEvent(this);
    Changed();
}
