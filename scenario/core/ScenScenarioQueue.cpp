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
    const ScenQueuedEvent queued(event);
    VerifyQueued(queued.GetOrder());
    m_eventQueue.insert(queued);
    VerifyQueued(queued.GetOrder());
    Changed();
}

// Two different stored events never tie, so the one element equivalent to the event is the event
// itself; anything else found at the lower bound is another event and stays.
void ScenScenario::UnscheduleEvent(ScenEvent* event) {
    const ScenEventOrder order = ScenEventOrder::Of(event);
    VerifyQueued(order);
    const auto found = m_eventQueue.lower_bound(order);
    if (found != m_eventQueue.end() && !m_eventQueue.key_comp()(order, *found))
        m_eventQueue.erase(found);
    VerifyQueued(order);
    Changed();
}

// The look-up loads the event found; it changes neither the queue nor the event.
void ScenScenario::VerifyQueued(const ScenEventOrder& order) const {
    if (!IsVerifyingEventQueue())
        return;
    const auto found = m_eventQueue.find(order);
    if (found != m_eventQueue.end())
        found->Get();
}

void ScenScenario::LoadQueuedEvents() {
    for (const ScenQueuedEvent& event : m_eventQueue)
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
