#include "data/route/SearchBucketQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {
TEST(SearchBucketQueueTest, TakesEveryEntryCheapestFirstAsCostsGrow) {
    SearchBucketQueue queue;
    std::mt19937 generator(11);
    std::vector<uint32_t> pushed;
    std::vector<uint32_t> taken;
    for (int round = 0; round < 2; ++round) {
        // After Clear the costs may start again from 0.
        queue.Clear();
        uint32_t last = 0;
        const auto take = [&] {
            const uint32_t key = queue.Pop().key;
            EXPECT_GE(key, last);
            last = key;
            taken.push_back(key);
        };
        for (int step = 0; step < 20000; ++step) {
            if (queue.IsEmpty() || std::uniform_int_distribution<int>(0, 2)(generator) != 0) {
                const uint32_t key = last + std::uniform_int_distribution<uint32_t>(0, 700)(generator);
                queue.Push(key, step);
                pushed.push_back(key);
            } else {
                take();
            }
        }
        while (!queue.IsEmpty())
            take();
    }
    std::sort(pushed.begin(), pushed.end());
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, pushed);
}
} // namespace
