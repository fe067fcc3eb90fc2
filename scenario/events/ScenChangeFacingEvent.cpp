#include "scenario/events/ScenChangeFacingEvent.h"

#include "persistence/CKepArchive.h"

KEP_IMPLEMENT_PERSISTENT(ScenChangeFacingEvent, ScenChangeFacingEvent::kClassID, ScenEvent::kClassID)

void ScenChangeFacingEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    m_force.Serialize(archive);
    m_facing.Serialize(archive);
}

void ScenChangeFacingEvent::Remove() {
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
