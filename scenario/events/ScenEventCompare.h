#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepIDPtr.h"

#include <cstdint>

class CKepDatabase;
class ScenEvent;

// Where an event stands in the order of the queue: its due time, its order key within the minute
// and its identity. An event's time and key do not change while it is queued, so the order is taken
// once, when the event is queued or read back with the queue.
struct ScenEventOrder {
    // Of a stored event. A null event has no identity (class 0, object ID -1); an event that cannot be
    // loaded keeps its identity and counts as an unset time with key 0.
    static ScenEventOrder Of(const ScenEvent* event);
    static ScenEventOrder Of(const CKepIDPtr<ScenEvent>& reference);

    // The due time's minutes, compared as a date-time compares them: unsigned, so that an unset
    // time comes after every set one.
    uint32_t minutes = static_cast<uint32_t>(-1);
    CKepFloat key;
    int32_t classID = 0;
    int32_t objectID = -1;
};

// A queued event as the queue holds it: the event's order, taken when it was queued, and where
// to find the event. It is stored as an object reference; the event is loaded when it is asked for.
// The queue keeps no more than that, a plain value, so that a look at one of its nodes touches as
// little memory as can be.
class ScenQueuedEvent {
public:
    ScenQueuedEvent() = default;
    explicit ScenQueuedEvent(const ScenEvent* event);

    // The form of an object reference; reading takes the order of the event read back.
    void Serialize(CKepArchive& archive);

    const ScenEventOrder& GetOrder() const { return m_order; }
    int32_t GetClassID() const { return m_order.classID; }
    int32_t GetObjectID() const { return m_order.objectID; }
    // The event, loaded if need be; null when it cannot be loaded.
    ScenEvent* Get() const;
    ScenEvent* operator->() const { return Get(); }

private:
    ScenEventOrder m_order;
    CKepDatabase* m_database = nullptr;
};

// The order in which queued events run: by due time, then by the order key within the minute, then
// by object ID, a null reference counting as -1. Two different stored events never tie, so a game
// run again from the same state, or on two machines, runs its events in the same order. The queue
// can be searched by an event's order alone.
struct ScenEventCompare {
    using is_transparent = void;

    bool operator()(const ScenEventOrder& a, const ScenEventOrder& b) const;
    bool operator()(const ScenQueuedEvent& a, const ScenQueuedEvent& b) const {
        return (*this)(a.GetOrder(), b.GetOrder());
    }
    bool operator()(const ScenQueuedEvent& a, const ScenEventOrder& b) const {
        return (*this)(a.GetOrder(), b);
    }
    bool operator()(const ScenEventOrder& a, const ScenQueuedEvent& b) const {
        return (*this)(a, b.GetOrder());
    }
};
