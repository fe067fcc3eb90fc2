#include "scenario/events/ScenReassessTaskEvent.h"

#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenReassessTaskEvent, ScenReassessTaskEvent::kClassID, ScenEvent::kClassID)

void ScenReassessTaskEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    m_force.Serialize(archive);
}

void ScenReassessTaskEvent::Remove() {
    m_force.Detach(*this);
    ScenEvent::Remove();
}

// Handing the task to its doctrine comes with the task doctrines.
void ScenReassessTaskEvent::Execute() {}

void ScenReassessTaskEvent::SetForce(ScenRealForce* force) {
    m_force.Set(*this, force);
    Changed();
}
