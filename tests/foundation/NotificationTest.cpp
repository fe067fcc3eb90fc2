#include "foundation/InterfaceWakeHold.h"
#include "foundation/KSObserver.h"
#include "foundation/KSSubject.h"
#include "foundation/KSSystem.h"
#include "foundation/Thread.h"
#include "foundation/ThreadEvent.h"
#include "platform/window/User.h"
#include "tests/fixtures/FunctionThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT kWakeMessage = 1025;

struct Received {
    std::string observer;
    std::int32_t code;
    void* data;
    std::thread::id thread;

    bool operator==(const Received&) const = default;
};

class Log {
public:
    void Add(Received received) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(std::move(received));
    }
    std::vector<Received> Entries() {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::vector<Received> m_entries;
};

class RecordingObserver : public KSObserver {
public:
    RecordingObserver(std::string name, Log& log, std::function<void()> onReceive = {})
        : m_name(std::move(name)), m_log(log), m_onReceive(std::move(onReceive)) {}

    void ReceiveNotification(std::int32_t code, void* data) override {
        m_log.Add({m_name, code, data, std::this_thread::get_id()});
        if (m_onReceive)
            m_onReceive();
    }

private:
    std::string m_name;
    Log& m_log;
    std::function<void()> m_onReceive;
};

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The interface thread's message queue must exist before a wake can be posted to it.
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        KSSystem::OnIdle();
    }

    // Waits for the wake on the interface thread and runs its idle processing.
    void AwaitWakeAndIdle() {
        MSG message;
        ASSERT_TRUE(GetMessage(&message, nullptr, 0, 0));
        EXPECT_EQ(message.message, kWakeMessage);
        EXPECT_EQ(message.hwnd, nullptr);
        KSSystem::OnIdle();
    }

    const std::thread::id m_interfaceThread = std::this_thread::get_id();
    Log m_log;
    int m_payload = 0;
};

TEST_F(NotificationTest, SameThreadNotificationIsDirect) {
    KSSubject subject;
    RecordingObserver observer("a", m_log);
    subject.Attach(&observer);
    subject.Notify(7, &m_payload);
    EXPECT_EQ(m_log.Entries(), (std::vector<Received>{{"a", 7, &m_payload, m_interfaceThread}}));
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
}

// The worker's notifications reach the interface observers only through the queue, in attach order
// per notification, and the worker's wait for the queue returns once the interface has handled them.
TEST_F(NotificationTest, WorkerNotificationIsQueuedForTheInterfaceThread) {
    KSSubject subject;
    RecordingObserver first("a", m_log);
    RecordingObserver second("b", m_log);
    subject.Attach(&first);
    subject.Attach(&second);
    std::atomic<bool> queueEmptied{false};
    FunctionThread worker([&] {
        subject.Notify(1, &m_payload);
        subject.Notify(2, nullptr);
        while (!KSObserver::WaitUntilQueueEmpty(100)) {
        }
        queueEmptied = true;
    });
    worker.Resume();
    // The interface thread's loop: every wake is followed by idle processing.
    while (!queueEmptied) {
        MSG message;
        if (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
            EXPECT_EQ(message.message, kWakeMessage);
        }
        KSSystem::OnIdle();
    }
    worker.Stop();
    EXPECT_EQ(m_log.Entries(), (std::vector<Received>{{"a", 1, &m_payload, m_interfaceThread},
                                                      {"b", 1, &m_payload, m_interfaceThread},
                                                      {"a", 2, nullptr, m_interfaceThread},
                                                      {"b", 2, nullptr, m_interfaceThread}}));
}

// An observer that takes only code 2 from other threads is not queued for code 1: a worker sending 1
// finds the queue empty at once, without waiting for the interface thread; code 2 still comes.
TEST_F(NotificationTest, ACodeTheObserverDeclinesIsNotQueued) {
    class Choosy : public RecordingObserver {
    public:
        using RecordingObserver::RecordingObserver;
        bool TakesQueued(std::int32_t code) const override { return code == 2; }
    };
    KSSubject subject;
    Choosy observer("a", m_log);
    subject.Attach(&observer);
    bool emptyAfterDeclined = false;
    bool emptyAfterTaken = true;
    FunctionThread worker([&] {
        subject.Notify(1, nullptr);
        emptyAfterDeclined = KSObserver::WaitUntilQueueEmpty(0);
        subject.Notify(2, nullptr);
        emptyAfterTaken = KSObserver::WaitUntilQueueEmpty(0);
    });
    worker.Resume();
    worker.Stop();
    EXPECT_TRUE(emptyAfterDeclined);
    EXPECT_FALSE(emptyAfterTaken);
    AwaitWakeAndIdle();
    EXPECT_EQ(m_log.Entries(), (std::vector<Received>{{"a", 2, nullptr, m_interfaceThread}}));
}

TEST_F(NotificationTest, QueueStaysFullUntilDrained) {
    KSSubject subject;
    RecordingObserver observer("a", m_log);
    subject.Attach(&observer);
    std::thread([&] { subject.Notify(3, nullptr); }).join();
    // A plain thread shares the interface thread's identity, so it is delivered directly.
    ASSERT_EQ(m_log.Entries().size(), 1u);

    std::atomic<bool> waitAnswer{true};
    FunctionThread worker([&] {
        subject.Notify(4, nullptr);
        waitAnswer = KSObserver::WaitUntilQueueEmpty(50);
    });
    worker.Resume();
    worker.Stop();
    EXPECT_FALSE(waitAnswer);
    EXPECT_EQ(m_log.Entries().size(), 1u);
    AwaitWakeAndIdle();
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
    EXPECT_EQ(m_log.Entries().back().code, 4);
}

// The worker may run on only once the interface has finished handling its notification, not as
// soon as the entry has left the queue.
TEST_F(NotificationTest, TheQueueIsNotEmptyWhileItsLastEntryIsBeingHandled) {
    KSSubject subject;
    std::atomic<bool> answerWhileHandling{true};
    RecordingObserver observer("a", m_log, [&] { answerWhileHandling = KSObserver::WaitUntilQueueEmpty(0); });
    subject.Attach(&observer);
    FunctionThread worker([&] { subject.Notify(5, nullptr); });
    worker.Resume();
    worker.Stop();
    AwaitWakeAndIdle();
    EXPECT_FALSE(answerWhileHandling);
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
}

TEST_F(NotificationTest, DestroyingAnObserverDropsItsQueuedEntries) {
    KSSubject subject;
    auto observer = std::make_unique<RecordingObserver>("a", m_log);
    subject.Attach(observer.get());
    FunctionThread worker([&] { subject.Notify(5, nullptr); });
    worker.Resume();
    worker.Stop();
    EXPECT_FALSE(KSObserver::WaitUntilQueueEmpty(0));
    observer.reset();
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
    AwaitWakeAndIdle();
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(NotificationTest, ObserverOfAWorkerIsNeverCalledFromTheInterfaceThread) {
    KSSubject subject;
    std::unique_ptr<RecordingObserver> observer;
    FunctionThread owner([&] { observer = std::make_unique<RecordingObserver>("a", m_log); });
    owner.Resume();
    owner.Stop();
    subject.Attach(observer.get());
    subject.Notify(6, nullptr);
    AwaitWakeAndIdle();
    EXPECT_TRUE(m_log.Entries().empty());
    EXPECT_FALSE(KSObserver::WaitUntilQueueEmpty(0));
    observer.reset();
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
}

TEST_F(NotificationTest, ObserverDetachedOrDestroyedDuringTheWalkIsSkipped) {
    KSSubject subject;
    auto detached = std::make_unique<RecordingObserver>("detached", m_log);
    auto destroyed = std::make_unique<RecordingObserver>("destroyed", m_log);
    RecordingObserver first("first", m_log, [&] {
        subject.Detach(detached.get());
        destroyed.reset();
    });
    RecordingObserver last("last", m_log);
    for (KSObserver* observer : std::vector<KSObserver*>{&first, detached.get(), destroyed.get(), &last})
        subject.Attach(observer);
    subject.Notify(8, nullptr);
    const std::vector<Received> entries = m_log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].observer, "first");
    EXPECT_EQ(entries[1].observer, "last");
}

TEST_F(NotificationTest, ObserverAttachedTwiceHearsTwiceUntilDetached) {
    KSSubject subject;
    RecordingObserver observer("a", m_log);
    subject.Attach(&observer);
    subject.Attach(&observer);
    subject.Notify(9, nullptr);
    EXPECT_EQ(m_log.Entries().size(), 2u);
    subject.Detach(&observer);
    subject.Notify(9, nullptr);
    EXPECT_EQ(m_log.Entries().size(), 3u);
    // Going away first, the observer must leave no entry behind in the subject.
}

class SelfDeletingObserver : public RecordingObserver {
public:
    SelfDeletingObserver(Log& log, bool& deleted) : RecordingObserver("self", log), m_deleted(deleted) {}
    ~SelfDeletingObserver() override { m_deleted = true; }
    bool DeleteWhenDetached() const override { return true; }

private:
    bool& m_deleted;
};

TEST_F(NotificationTest, SubjectGoingAwaySends1000AndDetachesEveryone) {
    RecordingObserver kept("kept", m_log);
    bool deleted = false;
    auto subject = std::make_unique<KSSubject>();
    KSSubject* const address = subject.get();
    subject->Attach(&kept);
    subject->Attach(new SelfDeletingObserver(m_log, deleted));
    subject.reset();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(m_log.Entries(), (std::vector<Received>{{"kept", 1000, address, m_interfaceThread},
                                                      {"self", 1000, address, m_interfaceThread}}));
}

// What a worker told and the interface thread has not handled yet is about a subject that is gone
// once it goes away: only its going-away notice is heard.
TEST_F(NotificationTest, ASubjectGoingAwayDropsWhatItsWorkerQueued) {
    RecordingObserver observer("a", m_log);
    auto subject = std::make_unique<KSSubject>();
    void* const address = subject.get();
    subject->Attach(&observer);
    FunctionThread worker([&] { subject->Notify(5, nullptr); });
    worker.Resume();
    worker.Stop();
    subject.reset();
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
    AwaitWakeAndIdle();
    EXPECT_EQ(m_log.Entries(), (std::vector<Received>{{"a", 1000, address, m_interfaceThread}}));
}

// A burst of notifications from a worker wakes the interface thread once, and that one drain
// delivers them all.
TEST_F(NotificationTest, ABurstOfWorkerNotificationsWakesTheInterfaceThreadOnce) {
    KSSubject subject;
    RecordingObserver observer("a", m_log);
    subject.Attach(&observer);
    constexpr int kBurst = 50;
    FunctionThread worker([&] {
        for (int code = 0; code < kBurst; ++code)
            subject.Notify(code, nullptr);
    });
    worker.Resume();
    worker.Stop();
    int wakes = 0;
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        wakes += message.message == kWakeMessage ? 1 : 0;
    EXPECT_EQ(wakes, 1);
    KSSystem::OnIdle();
    EXPECT_EQ(m_log.Entries().size(), static_cast<std::size_t>(kBurst));
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
}

// A worker's piece of work under a hold (nested or not) wakes the interface thread once, as the
// outermost hold ends.
TEST_F(NotificationTest, NotificationsToldUnderAWakeHoldWakeTheInterfaceThreadOnceAsItEnds) {
    KSSubject subject;
    RecordingObserver observer("a", m_log);
    subject.Attach(&observer);
    const auto countWakes = [] {
        int wakes = 0;
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            wakes += message.message == kWakeMessage ? 1 : 0;
        return wakes;
    };
    ThreadEvent told;
    ThreadEvent goOn;
    FunctionThread worker([&] {
        const InterfaceWakeHold hold;
        {
            const InterfaceWakeHold inner;
            subject.Notify(1, nullptr);
        }
        told.Set();
        goOn.Wait(5000);
        subject.Notify(2, nullptr);
    });
    worker.Resume();
    ASSERT_TRUE(told.Wait(5000));
    // Drained between the two notifications, as the interface thread would be if woken at once.
    EXPECT_EQ(countWakes(), 0);
    KSObserver::DrainQueue();
    goOn.Set();
    worker.Stop();
    EXPECT_EQ(countWakes(), 1);
    KSObserver::DrainQueue();
    EXPECT_EQ(m_log.Entries().size(), 2u);
}

TEST_F(NotificationTest, SubjectGoingAwayOnAWorkerIsHeardThroughTheQueue) {
    RecordingObserver observer("a", m_log);
    void* address = nullptr;
    FunctionThread worker([&] {
        KSSubject subject;
        address = &subject;
        subject.Attach(&observer);
    });
    worker.Resume();
    worker.Stop();
    EXPECT_TRUE(m_log.Entries().empty());
    AwaitWakeAndIdle();
    EXPECT_EQ(m_log.Entries(), (std::vector<Received>{{"a", 1000, address, m_interfaceThread}}));
}

// A worker attaches and detaches its own observers while the interface thread notifies; run under the
// thread sanitizer this shows that the walk and the bookkeeping share no unguarded state, and that the
// worker's observers, queued for and never drained, leave nothing behind.
TEST_F(NotificationTest, AttachAndDetachFromAnotherThreadDuringNotifies) {
    KSSubject subject;
    RecordingObserver steady("steady", m_log);
    subject.Attach(&steady);
    std::atomic<bool> done{false};
    FunctionThread churn([&] {
        while (!done) {
            RecordingObserver passing("passing", m_log);
            subject.Attach(&passing);
            subject.Detach(&passing);
        }
    });
    churn.Resume();
    constexpr int kNotifies = 500;
    for (int i = 0; i < kNotifies; ++i)
        subject.Notify(10, nullptr);
    done = true;
    churn.Stop();
    EXPECT_EQ(m_log.Entries(), std::vector<Received>(kNotifies, {"steady", 10, nullptr, m_interfaceThread}));
    EXPECT_TRUE(KSObserver::WaitUntilQueueEmpty(0));
}

} // namespace
