#include "foundation/KSSubject.h"

#include "foundation/KSObserver.h"
#include "foundation/Thread.h"

#include <algorithm>

KSSubject::~KSSubject() {
    // What a worker told and no one has handled yet would be about a subject that no longer exists:
    // it goes first, the going-away notice after it still reaches every observer.
    KSObserver::ForgetQueuedFrom(this);
    Notify(KSObserver::kSubjectGoingAway, this);
    while (KSObserver* observer = FirstObserver())
        Detach(observer);
}

void KSSubject::Attach(KSObserver* observer) {
    ThreadClaimLock claim(m_attachLock);
    m_observers.push_back(observer);
    observer->AddSubject(this);
}

void KSSubject::Detach(KSObserver* observer) {
    ThreadClaimLock claim(m_attachLock);
    const auto entry = std::ranges::find(m_observers, observer);
    if (entry == m_observers.end())
        return;
    m_observers.erase(entry);
    observer->RemoveSubject(this);
    if (observer->DeleteWhenDetached())
        delete observer;
}

void KSSubject::Notify(std::int32_t code, void* data) {
    if (!m_enabled)
        return;
    Thread* const caller = ThreadLocalGetCurrentThread();
    for (KSObserver* observer : Snapshot())
        if (QueueOrClearForDelivery(observer, caller, code, data))
            observer->Deliver(code, data);
}

bool KSSubject::QueueOrClearForDelivery(KSObserver* observer, Thread* caller, std::int32_t code, void* data) {
    // Under the claim a listed observer cannot go away, so a queued entry never outlives it.
    ThreadClaimLock claim(m_attachLock);
    if (std::ranges::find(m_observers, observer) == m_observers.end())
        return false;
    if (observer->OwningThread() == caller)
        return true;
    if (observer->TakesQueued(code))
        observer->Queue(*this, code, data);
    return false;
}

KSObserver* KSSubject::FirstObserver() {
    ThreadClaimLock claim(m_attachLock);
    return m_observers.empty() ? nullptr : m_observers.front();
}

std::vector<KSObserver*> KSSubject::Snapshot() {
    ThreadClaimLock claim(m_attachLock);
    return {m_observers.begin(), m_observers.end()};
}
