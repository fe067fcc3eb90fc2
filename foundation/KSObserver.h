#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <optional>

class KSSubject;
class Thread;

// Receives the notifications of the subjects it is attached to. An observer belongs to the thread that
// created it: a notification sent on that thread is delivered at once; one sent on any other thread is
// queued in one process-wide queue, which the interface thread drains in its idle processing.
class KSObserver {
public:
    // The code a subject sends, with its own address as data, when it goes away.
    static constexpr std::int32_t kSubjectGoingAway = 1000;

    KSObserver();
    virtual ~KSObserver();
    KSObserver(const KSObserver&) = delete;
    KSObserver& operator=(const KSObserver&) = delete;

    virtual void ReceiveNotification(std::int32_t code, void* data) = 0;
    // True asks the subject that detaches this observer to delete it.
    virtual bool DeleteWhenDetached() const { return false; }
    // Whether a notification of the code sent on another thread is queued for this observer. One that
    // would only pass it over says no, so that the sender, which waits for the queue to be drained,
    // is not held up for nothing.
    virtual bool TakesQueued(std::int32_t) const { return true; }

    void AddSubject(KSSubject* subject);
    // Removes one entry of the subject, as KSSubject::Detach removes one entry of the observer, so that
    // an observer attached twice stays linked both ways until detached twice.
    void RemoveSubject(KSSubject* subject);

    void Deliver(std::int32_t code, void* data);
    void Queue(const KSSubject& subject, std::int32_t code, void* data);

    // Delivers, on the calling thread, the queued notifications of the observers it owns; with a
    // deadline, no more once it has passed. False when some are left.
    static bool DrainQueue(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
    // Drops the queued notifications the subject sent: it is going away.
    static void ForgetQueuedFrom(const KSSubject* subject);
    // True once the queue is empty and no notification taken from it is still being handled; waits
    // for a drain up to the time-out.
    static bool WaitUntilQueueEmpty(std::uint32_t milliseconds);

    Thread* OwningThread() const { return m_owningThread; }

protected:
    void SetEnabled(bool enabled) { m_enabled = enabled; }

private:
    KSSubject* FirstSubject();

    std::list<KSSubject*> m_subjects;
    std::atomic<bool> m_enabled{true};
    Thread* const m_owningThread;
};
