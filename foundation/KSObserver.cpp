#include "foundation/KSObserver.h"

#include "foundation/KSSubject.h"
#include "foundation/KSSystem.h"
#include "foundation/Thread.h"
#include "foundation/ThreadEvent.h"
#include "foundation/ThreadResource.h"

#include <algorithm>
#include <optional>

namespace {

struct QueuedNotification {
    const KSSubject* subject;
    KSObserver* observer;
    Thread* owningThread;
    std::int32_t code;
    void* data;
};

// The process-wide bookkeeping of every observer. Lock order: the notification lock before the queue
// lock. It is never destroyed, so that observers that outlive main may still go away safely.
struct Notifications {
    static Notifications& Instance() {
        static Notifications& instance = *new Notifications;
        return instance;
    }

    ThreadResource notificationLock;
    ThreadResource queueLock;
    std::list<QueuedNotification> queue;
    // Entries taken off the queue whose observer is still handling them: the queue is not empty
    // until the handler has returned, so that a waiting thread does not run on while the interface
    // still reads what the notification was about.
    int delivering = 0;
    ThreadEvent drainedEvent;
};

// Takes the first entry for the thread, or signals the drained event when there is none.
std::optional<QueuedNotification> TakeFirstQueuedFor(Thread* thread) {
    Notifications& notifications = Notifications::Instance();
    ThreadResourceLock lock(notifications.queueLock);
    const auto entry = std::ranges::find(notifications.queue, thread, &QueuedNotification::owningThread);
    if (entry == notifications.queue.end()) {
        notifications.drainedEvent.Set();
        return std::nullopt;
    }
    const QueuedNotification taken = *entry;
    notifications.queue.erase(entry);
    ++notifications.delivering;
    return taken;
}

// Ends the delivery of a taken entry, also when its handler throws.
class DeliveryDone {
public:
    DeliveryDone() = default;
    DeliveryDone(const DeliveryDone&) = delete;
    DeliveryDone& operator=(const DeliveryDone&) = delete;
    ~DeliveryDone() {
        Notifications& notifications = Notifications::Instance();
        ThreadResourceLock lock(notifications.queueLock);
        --notifications.delivering;
    }
};

// Takes out the entries that are to be delivered no more; a waiting thread looks at the queue again.
template <class Predicate>
void EraseQueued(Predicate erased) {
    Notifications& notifications = Notifications::Instance();
    ThreadResourceLock lock(notifications.notificationLock);
    ThreadResourceLock queueLock(notifications.queueLock);
    std::erase_if(notifications.queue, erased);
    notifications.drainedEvent.Set();
}

bool IsQueueEmpty() {
    Notifications& notifications = Notifications::Instance();
    ThreadResourceLock lock(notifications.queueLock);
    return notifications.queue.empty() && notifications.delivering == 0;
}

} // namespace

KSObserver::KSObserver() : m_owningThread(ThreadLocalGetCurrentThread()) {}

KSObserver::~KSObserver() {
    // The subject's attach lock is taken before the notification lock everywhere, so each subject
    // is detached without holding the notification lock.
    while (KSSubject* subject = FirstSubject())
        subject->Detach(this);
    EraseQueued([this](const QueuedNotification& entry) { return entry.observer == this; });
}

void KSObserver::AddSubject(KSSubject* subject) {
    ThreadResourceLock lock(Notifications::Instance().notificationLock);
    m_subjects.push_back(subject);
}

void KSObserver::RemoveSubject(KSSubject* subject) {
    ThreadResourceLock lock(Notifications::Instance().notificationLock);
    const auto entry = std::ranges::find(m_subjects, subject);
    if (entry != m_subjects.end())
        m_subjects.erase(entry);
}

void KSObserver::Deliver(std::int32_t code, void* data) {
    if (m_enabled)
        ReceiveNotification(code, data);
}

void KSObserver::Queue(const KSSubject& subject, std::int32_t code, void* data) {
    Notifications& notifications = Notifications::Instance();
    ThreadResourceLock lock(notifications.notificationLock);
    {
        ThreadResourceLock queueLock(notifications.queueLock);
        notifications.queue.push_back({&subject, this, m_owningThread, code, data});
    }
    KSSystem::WakeInterfaceThread();
}

bool KSObserver::DrainQueue(std::optional<std::chrono::steady_clock::time_point> deadline) {
    Thread* const caller = ThreadLocalGetCurrentThread();
    while (const std::optional<QueuedNotification> entry = TakeFirstQueuedFor(caller)) {
        {
            const DeliveryDone done;
            entry->observer->Deliver(entry->code, entry->data);
        }
        if (deadline && std::chrono::steady_clock::now() >= *deadline)
            return false;
    }
    return true;
}

bool KSObserver::WaitUntilQueueEmpty(std::uint32_t milliseconds) {
    if (IsQueueEmpty())
        return true;
    Notifications& notifications = Notifications::Instance();
    if (!notifications.drainedEvent.Wait(milliseconds) || !IsQueueEmpty())
        return false;
    // Lets another waiter pass as well.
    notifications.drainedEvent.Set();
    return true;
}

void KSObserver::ForgetQueuedFrom(const KSSubject* subject) {
    EraseQueued([subject](const QueuedNotification& entry) { return entry.subject == subject; });
}

KSSubject* KSObserver::FirstSubject() {
    ThreadResourceLock lock(Notifications::Instance().notificationLock);
    return m_subjects.empty() ? nullptr : m_subjects.front();
}
