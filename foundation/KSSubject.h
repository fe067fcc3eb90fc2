#pragma once

#include "foundation/ThreadClaimResource.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

class KSObserver;
class Thread;

// Sends change notifications to the observers attached to it, in attach order. An observer attached
// twice receives each notification twice. When it goes away the subject sends
// KSObserver::kSubjectGoingAway and detaches every observer.
class KSSubject {
public:
    KSSubject() = default;
    virtual ~KSSubject();
    KSSubject(const KSSubject&) = delete;
    KSSubject& operator=(const KSSubject&) = delete;

    void Attach(KSObserver* observer);
    // Removes one entry of the observer; deletes the observer when it asks for that.
    void Detach(KSObserver* observer);
    // Observers may attach, detach or be destroyed during the walk, also from inside their own
    // ReceiveNotification: one that has gone meanwhile is skipped.
    void Notify(std::int32_t code, void* data);

protected:
    // A disabled subject sends nothing.
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    // Queues the notification when the observer belongs to another thread; true when it is still
    // attached and belongs to the caller, to be delivered once the claim is let go.
    bool QueueOrClearForDelivery(KSObserver* observer, Thread* caller, std::int32_t code, void* data);
    KSObserver* FirstObserver();
    std::vector<KSObserver*> Snapshot();

    std::list<KSObserver*> m_observers;
    std::atomic<bool> m_enabled{true};
    ThreadClaimResource m_attachLock;
};
