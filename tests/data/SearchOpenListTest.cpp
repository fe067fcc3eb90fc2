#include "data/route/SearchOpenList.h"
#include "data/route/SearchRadixQueue.h"
#include "tests/data/ReferenceOpenList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {
struct Node {
    int f;
    char name;
};

// Pushes the nodes in order, then pops them all: their names in the order they come out.
std::string PopOrder(const std::vector<Node>& nodes) {
    SearchOpenList<Node> list;
    for (const Node& node : nodes)
        list.Push(node);
    std::string order;
    while (!list.IsEmpty())
        order += list.Pop().name;
    return order;
}

TEST(SearchOpenListTest, EqualValuesComeOutInTheHeapsOwnFixedOrder) {
    // A pop sends the hole down into the right child on a tie, so the third node overtakes the
    // second.
    EXPECT_EQ(PopOrder({{5, 'A'}, {5, 'B'}, {5, 'C'}}), "ABC");
    EXPECT_EQ(PopOrder({{5, 'A'}, {5, 'B'}, {5, 'C'}, {5, 'D'}}), "ACBD");
    EXPECT_EQ(PopOrder({{5, 'A'}, {5, 'B'}, {5, 'C'}, {5, 'D'}, {5, 'E'}, {5, 'F'}}), "ACFEBD");
}

TEST(SearchOpenListTest, ANodeRisesOnlyPastGreaterValues) {
    EXPECT_EQ(PopOrder({{7, 'A'}, {5, 'B'}, {5, 'C'}, {3, 'D'}, {5, 'E'}}), "DCEBA");
    EXPECT_EQ(PopOrder({{9, 'A'}, {1, 'B'}, {4, 'C'}, {1, 'D'}}), "BDCA");
}

// Long runs of pushes and pops with few distinct values, deep enough for the pop's several-level
// steps, come out in the same order as from the plain heap.
TEST(SearchOpenListTest, EqualValuesComeOutAsFromThePlainHeap) {
    struct Numbered {
        int f;
        int number;
    };
    std::mt19937 generator(7);
    for (const int values : {2, 5, 1000}) {
        SearchOpenList<Numbered> list;
        ReferenceOpenList<Numbered> reference;
        std::uniform_int_distribution<int> value(0, values - 1);
        std::vector<int> popped;
        std::vector<int> expected;
        for (int step = 0; step < 60000; ++step) {
            // Pushes outnumber pops early on, so that the heap grows to thousands, then it drains.
            const bool push = !list.IsEmpty() ? std::uniform_int_distribution<int>(0, 99)(generator) <
                                                    (step < 30000 ? 60 : 35)
                                              : true;
            if (push) {
                const Numbered node{value(generator), step};
                list.Push(node);
                reference.Push(node);
            } else {
                popped.push_back(list.Pop().number);
                expected.push_back(reference.Pop().number);
            }
        }
        EXPECT_EQ(popped, expected) << values << " values";
    }
}

TEST(SearchRadixQueueTest, TakesEveryEntryCheapestFirstAsCostsGrow) {
    SearchRadixQueue queue;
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

TEST(SearchOpenListTest, ClearingKeepsNothing) {
    SearchOpenList<Node> list;
    list.Push({1, 'A'});
    list.Push({2, 'B'});
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    list.Push({3, 'C'});
    EXPECT_EQ(list.GetSize(), 1u);
    EXPECT_EQ(list.Pop().name, 'C');
}
} // namespace
