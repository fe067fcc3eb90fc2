// The scenario's event queue: every pending event of the game, by reference, in the order in which
// the game thread runs them.
#include "persistence/KepTrace.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenEvent.h"

#include <atomic>

namespace {
// Switched by the interface thread while the game thread reads it.
std::atomic<bool> g_verifying = false;
} // namespace

void ScenScenario::SetVerifyingEventQueue(bool verifying) {
    g_verifying = verifying;
}

bool ScenScenario::IsVerifyingEventQueue() {
    return g_verifying;
}

void ScenScenario::ScheduleEvent(ScenEvent* event) {
    const CKepIDPtr<ScenEvent> reference(event);
    if (IsVerifyingEventQueue())
        m_eventQueue.find(reference);
    m_eventQueue.insert(reference);
    if (IsVerifyingEventQueue())
        m_eventQueue.find(reference);
    Changed();
}

// Two different stored events never tie, so the one element equivalent to the event is the event
// itself; anything else found at the lower bound is another event and stays.
void ScenScenario::UnscheduleEvent(ScenEvent* event) {
    const CKepIDPtr<ScenEvent> reference(event);
    if (IsVerifyingEventQueue())
        m_eventQueue.find(reference);
    const auto found = m_eventQueue.lower_bound(reference);
    if (found != m_eventQueue.end() && !m_eventQueue.key_comp()(reference, *found))
        m_eventQueue.erase(found);
    if (IsVerifyingEventQueue())
        m_eventQueue.find(reference);
    Changed();
}

void ScenScenario::LoadQueuedEvents() {
    for (const CKepIDPtr<ScenEvent>& event : m_eventQueue)
        event.Get();
}

// A damaged file can queue a reference to an event it lost, or to an object that is no event:
// such an entry could never run, so it leaves the queue.
void ScenScenario::DropUnloadableEvents() {
    for (auto entry = m_eventQueue.begin(); entry != m_eventQueue.end();) {
        if (entry->Get()) {
            ++entry;
            continue;
        }
        KepTrace("The event queue names object %d of class %d, which is not an event it can load; dropped\n",
                 entry->GetObjectID(), entry->GetClassID());
        entry = m_eventQueue.erase(entry);
    }
}
