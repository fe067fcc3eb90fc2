#include "foundation/ThreadResource.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(ThreadResourceTest, HolderMayLockAgain) {
    ThreadResource resource;
    ThreadResourceLock outer(resource);
    ThreadResourceLock inner(resource);
    SUCCEED();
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

} // namespace
