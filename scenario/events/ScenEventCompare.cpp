/*
 * Gives queued events a fixed running order and a small form to be held in. ScenEventOrder copies
 * an event's time, key and identity, ScenQueuedEvent keeps that copy with the database to load
 * from, and the comparison reads only the copies, so ordering loads no event.
 */
#include "scenario/events/ScenEventCompare.h"

#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/events/ScenEvent.h"

ScenEventOrder ScenEventOrder::Of(const ScenEvent* event) {
    ScenEventOrder order;
    if (!event)
        return order;
    order.minutes = static_cast<uint32_t>(event->GetTime().GetMinutes());
    order.key = event->GetOrderKey();
    order.classID = event->GetClassID();
    order.objectID = event->GetObjectID();
    return order;
}

ScenEventOrder ScenEventOrder::Of(const CKepIDPtr<ScenEvent>& reference) {
    ScenEventOrder order;
    if (reference.IsNull())
        return order;
    if (const ScenEvent* event = reference.Get())
        return Of(event);
    // Time and key keep their defaults here, which puts the event after those with a set time.
    order.classID = reference.GetClassID();
    order.objectID = reference.GetObjectID();
    return order;
}

ScenQueuedEvent::ScenQueuedEvent(const ScenEvent* event)
    : m_order(ScenEventOrder::Of(event)), m_database(event ? event->GetDatabase() : nullptr) {}

ScenEvent* ScenQueuedEvent::Get() const {
    if (!m_database || m_order.classID == CKepObjectRef::kNullClass)
        return nullptr;
    return dynamic_cast<ScenEvent*>(m_database->LoadByID(m_order.classID, m_order.objectID));
}

void ScenQueuedEvent::Serialize(CKepArchive& archive) {
    CKepIDPtr<ScenEvent> reference;
    if (archive.IsStoring()) {
        // Must stay in step with what CKepIDPtr reads below: a null reference is its class ID
        // alone.
        archive.SerializeLong(m_order.classID);
        if (m_order.classID != CKepObjectRef::kNullClass)
            archive.SerializeLong(m_order.objectID);
        return;
    }
    reference.Serialize(archive);
    m_order = ScenEventOrder::Of(reference);
    m_database = reference.CKepDatabaseSource::GetDatabase();
}

bool ScenEventCompare::operator()(const ScenEventOrder& a, const ScenEventOrder& b) const {
    if (a.classID == b.classID && a.objectID == b.objectID)
        return false;
    if (a.minutes != b.minutes)
        return a.minutes < b.minutes;
    // With default keys, IDs 61 and 125 in one minute compare as 1/60 and 5/60; 61 and 121 share
    // 1/60 and go on to the ID.
    if (a.key != b.key)
        return a.key < b.key;
    return a.objectID < b.objectID;
}
