#include "data/SearchOpenList.h"

#include <gtest/gtest.h>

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
