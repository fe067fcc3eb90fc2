#include "foundation/ThreadResource.h"
#include "foundation/Win32ThreadResourceLock.h"
#include "tests/fixtures/FreeToAnotherThread.h"

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The holder takes it again at once; others wait until the holder has let go as often as it took it.
TEST(ThreadResourceTest, HolderMayLockAgain) {
    ThreadResource resource;
    {
        ThreadResourceLock outer(resource);
        ASSERT_TRUE(resource.TryLock(0)) << "the holder must not wait for itself";
        resource.Unlock();
        {
            ThreadResourceLock inner(resource);
            EXPECT_TRUE(inner.IsLocked());
        }
        EXPECT_FALSE(FreeToAnotherThread(resource));
    }
    EXPECT_TRUE(FreeToAnotherThread(resource));
}

TEST(ThreadResourceTest, ExcludesOtherThreads) {
    ThreadResource resource;
    int counter = 0;
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                ThreadResourceLock lock(resource);
                ++counter;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, kThreads * kRounds);
}

// The tried lock gives up after its time while another thread holds the resource, and the waiting one
// takes it once the holder lets go.
TEST(ThreadResourceTest, ATriedLockGivesUpAndAWaitingLockTakesItOnRelease) {
    ThreadResource resource;
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        ThreadResourceLock lock(resource);
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!held)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Win32ThreadResourceLock tried(resource, false);
    EXPECT_FALSE(tried.Lock(20));
    EXPECT_FALSE(tried.IsLocked());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    Win32ThreadResourceLock waiting(resource);
    EXPECT_TRUE(waiting.IsLocked());
    EXPECT_TRUE(tried.Lock(Win32ThreadResourceLock::kForever));
    releaser.join();
    holder.join();
}

} // namespace
