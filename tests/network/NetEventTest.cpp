#include "foundation/InterfaceWakeHold.h"
#include "network/messages/NetException.h"
#include "platform/window/User.h"
#include "tests/network/NetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs its action; counts its deletion, run or not.
class ActionEvent : public NetEvent {
public:
    ActionEvent(std::function<void()> action, const void* concerned = nullptr, int* deleted = nullptr)
        : m_action(std::move(action)), m_concerned(concerned), m_deleted(deleted) {}
    ~ActionEvent() override {
        if (m_deleted)
            ++*m_deleted;
    }
    void Run() override {
        const std::function<void()> action = m_action;
        delete this;
        action();
    }
    bool Concerns(const void* object) const override { return object == m_concerned; }

private:
    std::function<void()> m_action;
    const void* m_concerned;
    int* m_deleted;
};

class NetEventTest : public ::testing::Test {
protected:
    NetEvent* Logging(const std::string& mark) {
        return new ActionEvent([this, mark] { log.push_back(mark); });
    }

    NetEventLoop loop;
    std::vector<std::string> log;
};

TEST_F(NetEventTest, EventsRunInPostingOrderAcrossThreads) {
    std::atomic<int> turn{0};
    const auto poster = [&](int first, int second) {
        for (const int mine : {first, second}) {
            while (turn != mine)
                std::this_thread::yield();
            PostNetEvent(Logging(std::to_string(mine)));
            ++turn;
        }
    };
    std::thread one(poster, 0, 2);
    std::thread two(poster, 1, 3);
    one.join();
    two.join();
    EXPECT_TRUE(log.empty());
    RunMainThreadCalls();
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(NetEventTest, APostWhileRunningRunsInTheSameDispatchAndANestedDispatchReturnsAtOnce) {
    PostNetEvent(new ActionEvent([this] {
        log.push_back("outer");
        PostNetEvent(Logging("posted inside"));
        RunMainThreadCalls();
        log.push_back("nested returned");
    }));
    PostNetEvent(Logging("second"));
    RunMainThreadCalls();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "nested returned", "second", "posted inside"}));
}

TEST_F(NetEventTest, DiscardedEventsAreDeletedUnrun) {
    int deleted = 0;
    const int connection = 0;
    PostNetEvent(new ActionEvent([this] { log.push_back("concerned"); }, &connection, &deleted));
    PostNetEvent(Logging("other"));
    PostNetEvent(new ActionEvent([this] { log.push_back("concerned too"); }, &connection, &deleted));
    DiscardNetEvents(&connection);
    EXPECT_EQ(deleted, 2);
    RunMainThreadCalls();
    EXPECT_EQ(log, std::vector<std::string>{"other"});
}

TEST_F(NetEventTest, AFailingHandlerNeitherEscapesNorStopsLaterDispatches) {
    PostNetEvent(new ActionEvent([] { throw NetDataErrorException(); }));
    PostNetEvent(new ActionEvent([] { throw std::runtime_error("broken"); }));
    PostNetEvent(Logging("after"));
    EXPECT_NO_THROW(RunMainThreadCalls());
    PostNetEvent(Logging("next dispatch"));
    RunMainThreadCalls();
    EXPECT_EQ(log, (std::vector<std::string>{"after", "next dispatch"}));
}

// What a piece of work posts under a hold wakes the interface thread once as the hold ends, and not
// at all when its events have been run meanwhile.
TEST_F(NetEventTest, EventsPostedUnderAWakeHoldWakeTheTargetOnceAsItEnds) {
    const auto countWakes = [] {
        int wakes = 0;
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            wakes += message.message == GetNetEventTarget().message ? 1 : 0;
        return wakes;
    };
    countWakes();
    {
        const InterfaceWakeHold hold;
        PostNetEvent(Logging("a"));
        PostNetEvent(Logging("b"));
        EXPECT_EQ(countWakes(), 0);
    }
    EXPECT_EQ(countWakes(), 1);
    RunMainThreadCalls();
    {
        const InterfaceWakeHold hold;
        PostNetEvent(Logging("c"));
        RunMainThreadCalls();
    }
    EXPECT_EQ(countWakes(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(NetEventTargetTest, SetOverwritesTheTopAndPushThenPopRestoresIt) {
    const auto window = [](intptr_t n) { return reinterpret_cast<HWND>(n); };
    EXPECT_FALSE(GetNetEventTarget().valid);
    SetNetEventTarget(window(1), 0x402);
    SetNetEventTarget(window(2), 0x402);
    PopNetEventTarget();
    // Overwritten, not pushed: one pop empties the stack.
    EXPECT_FALSE(GetNetEventTarget().valid);

    SetNetEventTarget(window(1), 0x402);
    PushNetEventTarget();
    EXPECT_EQ(GetNetEventTarget().window, window(1));
    SetNetEventTarget(window(3), 0x203);
    EXPECT_EQ(GetNetEventTarget().message, 0x203u);
    PopNetEventTarget();
    const NetEventTarget restored = GetNetEventTarget();
    EXPECT_TRUE(restored.valid);
    EXPECT_EQ(restored.window, window(1));
    EXPECT_EQ(restored.message, 0x402u);
    PopNetEventTarget();
    // With no target a post runs at once on the posting thread.
    bool ran = false;
    PostNetEvent(new ActionEvent([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

// Freed without being run, it ends the process with code 3.
class EndsTheProcessIfFreedUnrun : public NetEvent {
public:
    ~EndsTheProcessIfFreedUnrun() override {
        if (!m_ran)
            std::_Exit(3);
    }
    void Run() override {
        m_ran = true;
        delete this;
    }

private:
    bool m_ran = false;
};

// Made before the queue is first used, so the program ends it after the point where the queue's own
// end would come: as a connection thread that reports a closed socket while the program ends.
class PostsAtExit {
public:
    ~PostsAtExit() {
        PopNetEventTarget();
        PostNetEvent(new ActionEvent([] { std::fputs("the last event ran\n", stderr); }));
    }
};

// The queue lives as long as the process: an event still queued when the program ends is not freed
// with the program's own objects (a disconnect event would free its connection then, after the
// services it needs have gone), and an event posted while the program ends is run like any other.
TEST(NetEventQueueTest, TheQueueOutlivesTheProgramsOwnObjects) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static PostsAtExit poster;
            SetNetEventTarget(reinterpret_cast<HWND>(1), 0x402);
            PostNetEvent(new EndsTheProcessIfFreedUnrun);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the last event ran");
}

} // namespace
