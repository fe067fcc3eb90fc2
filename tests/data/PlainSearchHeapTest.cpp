#include "data/route/PlainSearchHeap.h"

#include "data/route/SearchCostGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {
// Nodes of few distinct totals, so that most pops choose among ties, pushed and popped in a seeded
// mix: every pop must give the node the standard heap algorithms give under "a's total greater
// than b's", cell and step included.
TEST(PlainSearchHeapTest, GivesUpTiesInTheStandardHeapAlgorithmsOrder) {
    struct Node {
        int32_t total;
        int32_t cell;
        int32_t step;
    };
    const auto later = [](const Node& a, const Node& b) { return a.total > b.total; };
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int32_t> total(0, 6);
        std::uniform_int_distribution<int32_t> side(0, SearchCostGrid::kMaxSide);
        PlainSearchHeap heap;
        std::vector<Node> reference;
        int32_t serial = 0;
        heap.Restart(PlainSearchHeap::Pack(3, 0, 0));
        reference.push_back({3, 0, 0});
        for (int32_t round = 0; round < 2000 && !reference.empty(); ++round) {
            if (random() % 3 != 0) {
                const Node node{total(random) * 1000 + (seed == 1 ? 0x7fffffff - 6000 : 0),
                                SearchCostGrid::PackCell(side(random), side(random)), ++serial % 8};
                heap.Push(PlainSearchHeap::Pack(node.total, node.cell, node.step));
                reference.push_back(node);
                std::push_heap(reference.begin(), reference.end(), later);
                continue;
            }
            std::pop_heap(reference.begin(), reference.end(), later);
            const Node expected = reference.back();
            reference.pop_back();
            ASSERT_FALSE(heap.IsEmpty());
            const PlainSearchHeap::Node popped = heap.Pop();
            ASSERT_EQ(PlainSearchHeap::GetTotal(popped), expected.total) << seed << ' ' << round;
            ASSERT_EQ(PlainSearchHeap::GetCell(popped), expected.cell) << seed << ' ' << round;
            ASSERT_EQ(PlainSearchHeap::GetStep(popped), expected.step) << seed << ' ' << round;
        }
        EXPECT_EQ(heap.IsEmpty(), reference.empty());
    }
}
} // namespace
