#include "foundation/Thread.h"
#include "foundation/ThreadClaimResource.h"
#include "foundation/ThreadEvent.h"
#include "foundation/ThreadResource.h"
#include "tests/fixtures/FreeToAnotherThread.h"
#include "tests/fixtures/FunctionThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// Generous bound for "at once": far below the sleeps under test, far above any scheduling delay.
constexpr std::uint32_t kPromptly = 2000;

TEST(ThreadTest, RunsOnlyOnceResumedAndKnowsItself) {
    ThreadEvent ran;
    std::atomic<Thread*> seenAsCurrent{nullptr};
    FunctionThread thread([&] {
        seenAsCurrent = ThreadLocalGetCurrentThread();
        ran.Set();
    });
    EXPECT_FALSE(ran.Wait(50));
    EXPECT_TRUE(thread.IsRunning());
    thread.Resume();
    ASSERT_TRUE(ran.Wait(kPromptly));
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(seenAsCurrent, &thread);
    EXPECT_EQ(ThreadLocalGetCurrentThread(), nullptr);
}

TEST(ThreadTest, StopOfAThreadNeverResumedEndsItWithoutRunning) {
    std::atomic<bool> ran{false};
    FunctionThread thread([&] { ran = true; });
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(ran);
}

// A stop request turns the next sleep slice into the termination exception, which ends Run quietly;
// an endless sleep is therefore still stoppable, and so is a loop of zero-length sleeps.
TEST(ThreadTest, StopEndsSleepsQuietly) {
    for (const std::uint32_t sleep : {kWaitForever, 0u}) {
        std::atomic<bool> sleeping{false};
        FunctionThread thread([&] {
            sleeping = true;
            for (;;)
                Thread::Sleep(sleep);
        });
        thread.Resume();
        while (!sleeping)
            std::this_thread::yield();
        thread.Stop();
        EXPECT_FALSE(thread.IsRunning()) << sleep;
    }
}

TEST(ThreadTest, WakeEndsALongSleepAtOnceAndIsKeptWhenNobodySleeps) {
    ThreadEvent woken;
    ThreadEvent go;
    FunctionThread thread([&] {
        Thread::Sleep(5000);
        woken.Set();
        go.Wait(kWaitForever);
        Thread::Sleep(5000);
        woken.Set();
    });
    thread.Resume();
    thread.Wake();
    EXPECT_TRUE(woken.Wait(kPromptly));
    // This wake comes before the second sleep begins: the event keeps it.
    thread.Wake();
    go.Set();
    EXPECT_TRUE(woken.Wait(kPromptly));
}

// Outside a Thread there is nothing to wake or stop the sleep: it lasts at least its time, and a wake
// meant for a thread does not reach it.
TEST(ThreadTest, SleepOutsideAThreadIsPlain) {
    ASSERT_EQ(ThreadLocalGetCurrentThread(), nullptr);
    EXPECT_NO_THROW(Thread::Sleep(0));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NO_THROW(Thread::Sleep(20));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

TEST(ThreadTest, ExceptionFilterDecidesAboutEscapingExceptions) {
    static std::atomic<int> offered{0};
    const ThreadExceptionFilter previous = SetThreadExceptionFilter([](const std::exception_ptr& exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::runtime_error&) {
            ++offered;
        }
        return 1;
    });
    FunctionThread thread([] { throw std::runtime_error("lost"); });
    thread.Resume();
    thread.Stop();
    EXPECT_EQ(offered, 1);
    SetThreadExceptionFilter(previous);
}

TEST(ThreadEventTest, IsAutoReset) {
    ThreadEvent event;
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_FALSE(event.Wait(10));
}

TEST(ThreadResourceLockTest, UnlocksAndLocksAgain) {
    ThreadResource resource;
    ThreadResourceLock lock(resource);
    lock.Unlock();
    EXPECT_FALSE(lock.IsLocked());
    std::thread([&] { ThreadResourceLock other(resource); }).join();
    lock.Lock();
    EXPECT_TRUE(lock.IsLocked());
}

// Without resources the lock holds nothing; with them it holds every one until it ends.
TEST(ThreadMultiResourceLockTest, WithoutResourcesLocksAtOnce) {
    ThreadResource first;
    ThreadResource second;
    {
        ThreadMultiResourceLock empty;
        empty.Lock();
        EXPECT_TRUE(FreeToAnotherThread(first));
        ThreadMultiResourceLock both;
        both.Add(second);
        both.Add(first);
        both.Lock();
        EXPECT_FALSE(FreeToAnotherThread(first));
        EXPECT_FALSE(FreeToAnotherThread(second));
    }
    EXPECT_TRUE(FreeToAnotherThread(first));
    EXPECT_TRUE(FreeToAnotherThread(second));
}

// Two threads that add the same resources in opposite orders would wait for each other forever if
// each took them in its own order.
TEST(ThreadMultiResourceLockTest, OppositeOrdersNeverWaitForEachOther) {
    ThreadResource first;
    ThreadResource second;
    int counter = 0;
    constexpr int kRounds = 20000;
    const auto lockBoth = [&](ThreadResource& a, ThreadResource& b) {
        for (int round = 0; round < kRounds; ++round) {
            ThreadMultiResourceLock lock;
            lock.Add(a);
            lock.Add(b);
            lock.Lock();
            ++counter;
        }
    };
    std::thread forward(lockBoth, std::ref(first), std::ref(second));
    std::thread backward(lockBoth, std::ref(second), std::ref(first));
    forward.join();
    backward.join();
    EXPECT_EQ(counter, 2 * kRounds);
}

TEST(ThreadClaimLockTest, SecondClaimWaitsForTheFirstRelease) {
    ThreadClaimResource resource;
    ThreadClaimLock first(resource);
    EXPECT_FALSE(resource.TryClaim());
    std::atomic<bool> claimed{false};
    std::thread other([&] {
        ThreadClaimLock second(resource);
        claimed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(claimed);
    first.Release();
    other.join();
    EXPECT_TRUE(claimed);
    EXPECT_TRUE(resource.TryClaim());
}

} // namespace
