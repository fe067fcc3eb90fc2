/*
 * Turns one force's entry into the battle into a queued event. The constructor opens the window to
 * the current scenario's whole span, or leaves both times at their defaults without a scenario.
 * ScheduleArrival then reads the kind and the location and hands this record to the event, so they
 * have to be set before it is called.
 */
#include "scenario/core/ScenReinforcement.h"

#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/forces/ScenRealForce.h"

KEP_IMPLEMENT_PERSISTENT(ScenReinforcement, ScenReinforcement::kClassID, kKepDirectPersistentParent)

ScenReinforcement::ScenReinforcement() {
    if (const ScenScenario* scenario = ScenScenario::Get()) {
        m_arrivalFrom = scenario->GetStartTime();
        m_arrivalUntil = scenario->GetEndTime();
    }
}

void ScenReinforcement::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_force);
    archive.SerializeStorable(m_arrivalLocation);
    archive.SerializeAsByte(m_kind);
    // Kinds 0 to 4 are kept; a byte read as 9, say, becomes 4, and the force then counts as one
    // that never arrives.
    if (m_kind < 0 || m_kind > kKindNoArrival)
        m_kind = kKindNoArrival;
    archive.SerializeStorable(m_arrivalFrom);
    archive.SerializeStorable(m_arrivalUntil);
    archive.SerializeStorable(m_event);
}

ScenRealForce* ScenReinforcement::GetForce() const {
    return m_force.Get();
}

void ScenReinforcement::SetForce(ScenRealForce* force) {
    StoreField(m_force, force);
}

void ScenReinforcement::SetArrivalLocation(const KSPoint<int32_t>& location) {
    StoreField(m_arrivalLocation, location);
}

void ScenReinforcement::SetKind(int32_t kind) {
    StoreField(m_kind, kind);
}

void ScenReinforcement::SetArrivalWindow(const KSDateTime& from, const KSDateTime& until) {
    m_arrivalFrom = from;
    StoreField(m_arrivalUntil, until);
}

ScenReinforcementEvent* ScenReinforcement::GetEvent() const {
    return m_event.Get();
}

void ScenReinforcement::ScheduleArrival() {
    CKepPtr<ScenReinforcementEvent> event = new ScenReinforcementEvent;
    GetDatabase()->Add(event);
    event->Initialise(this);
    // Without a current scenario the event is still made and remembered, but it enters no queue.
    if (ScenScenario* scenario = ScenScenario::Get())
        scenario->ScheduleEvent(event);
    m_event = event.Get();
    // A force of kind 4 gets its event too, but keeps the location it has.
    if (m_kind != kKindNoArrival)
        if (ScenRealForce* force = GetForce())
            force->SetLocation(m_arrivalLocation);
    Changed();
}

void ScenReinforcement::ClearEvent() {
    StoreField(m_event, nullptr);
}
