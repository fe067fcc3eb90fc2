/*
 * Keeps an event's link to its force in step with that force's list of pending events.
 */
#include "scenario/events/PendingEventForce.h"

#include "persistence/CKepArchive.h"
#include "scenario/forces/ScenRealForce.h"

ScenRealForce* PendingEventForce::Get() const {
    return m_force.Get();
}

void PendingEventForce::Set(ScenEvent& event, ScenRealForce* force) {
    // Must come before m_force changes, because Detach finds the old list through it.
    Detach(event);
    m_force = force;
    if (force)
        force->AddPendingEvent(&event);
}

void PendingEventForce::Detach(ScenEvent& event) const {
    if (ScenRealForce* force = Get())
        force->RemovePendingEvent(&event);
}

void PendingEventForce::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_force);
}
