#pragma once

#include "data/route/SearchCostGrid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The plain search's open list: a binary heap on the total alone that gives up nodes of equal
// totals in the order of the standard library's push_heap and pop_heap with the predicate "a's
// total greater than b's": a pushed node rises only past parents of strictly greater totals; taking
// the top moves the last node into a hole sifted down to a leaf, taking the left child only when its
// total is strictly smaller than the right child's, and lets it rise from there. The search's
// routes depend on that order, so it is kept exactly; the heap is its own so that a node is one
// word: the total in the top 31 bits, the cell's row and column in 15 bits each, the number of the
// step that reached the cell in the lowest 3.
class PlainSearchHeap {
public:
    using Node = uint64_t;

    // A total from 0 to the largest int32_t, a cell of a grid whose sides are at most
    // SearchCostGrid::kMaxSide.
    static Node Pack(int32_t total, int32_t cell, int32_t step) {
        return static_cast<uint64_t>(total) << kTotalShift |
               static_cast<uint64_t>(SearchCostGrid::GetRow(cell)) << kRowShift |
               static_cast<uint64_t>(SearchCostGrid::GetColumn(cell)) << kColumnShift |
               static_cast<uint64_t>(step);
    }
    static int32_t GetTotal(Node node) { return static_cast<int32_t>(node >> kTotalShift); }
    static int32_t GetCell(Node node) {
        return SearchCostGrid::PackCell(static_cast<int32_t>(node >> kColumnShift & kSideMask),
                                        static_cast<int32_t>(node >> kRowShift & kSideMask));
    }
    static int32_t GetStep(Node node) { return static_cast<int32_t>(node & kStepMask); }

    // Empties the heap, then pushes the node; the storage is kept.
    void Restart(Node node) { m_nodes.assign(1, node); }
    bool IsEmpty() const { return m_nodes.empty(); }
    void Push(Node node) {
        m_nodes.push_back(node);
        Rise(m_nodes.data(), m_nodes.size() - 1, node);
    }
    // Takes the node of the smallest total. Not on an empty heap.
    Node Pop() {
        const Node top = m_nodes.front();
        const Node last = m_nodes.back();
        m_nodes.pop_back();
        if (!m_nodes.empty())
            SiftDown(last);
        return top;
    }

private:
    static constexpr int kTotalShift = 33;
    static constexpr int kRowShift = 18;
    static constexpr int kColumnShift = 3;
    static constexpr uint64_t kSideMask = 0x7fff;
    static constexpr uint64_t kStepMask = 7;

    static void Prefetch(const Node* nodes, size_t first, size_t count) {
        if (first < count)
            __builtin_prefetch(nodes + first);
    }
    static bool IsAfter(Node a, Node b) { return a >> kTotalShift > b >> kTotalShift; }

    static void Rise(Node* nodes, size_t hole, Node node) {
        while (hole > 0) {
            const size_t parent = (hole - 1) / 2;
            if (!IsAfter(nodes[parent], node))
                break;
            nodes[hole] = nodes[parent];
            hole = parent;
        }
        nodes[hole] = node;
    }
    // The hole left at the top goes down to a leaf by the smaller child, the left one only when
    // strictly smaller; the node then rises from there.
    void SiftDown(Node node) {
        Node* const nodes = m_nodes.data();
        const size_t count = m_nodes.size();
        size_t hole = 0;
        size_t child = 0;
        while (child < (count - 1) / 2) {
            // The way down is a chain of loads, each waiting for the comparison before it: the
            // descendants two and three levels below are asked for early, all of them, since the
            // comparisons are not yet known.
            Prefetch(nodes, 8 * child + 7, count);
            Prefetch(nodes, 16 * child + 15, count);
            Prefetch(nodes, 16 * child + 23, count);
            child = 2 * (child + 1);
            child -= IsAfter(nodes[child], nodes[child - 1]);
            nodes[hole] = nodes[child];
            hole = child;
        }
        if ((count & 1) == 0 && child == (count - 2) / 2) {
            child = 2 * (child + 1) - 1;
            nodes[hole] = nodes[child];
            hole = child;
        }
        Rise(nodes, hole, node);
    }

    std::vector<Node> m_nodes;
};
