#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The open list as the path search's order of equal values is worded, in its plainest form, to
// hold the real one against: a min-heap on f from index 0, where a pushed node rises only past
// parents of strictly greater f, and a pop sends the hole from the root down to a leaf, into the
// left child only when its f is strictly smaller than the right one's, then lets the last node
// rise from there.
template <class Node>
class ReferenceOpenList {
public:
    bool IsEmpty() const { return m_nodes.empty(); }

    void Push(const Node& node) {
        m_nodes.push_back(node);
        Rise(m_nodes.size() - 1);
    }

    Node Pop() {
        const Node top = m_nodes.front();
        const Node last = m_nodes.back();
        m_nodes.pop_back();
        if (m_nodes.empty())
            return top;
        size_t hole = 0;
        for (;;) {
            const size_t left = 2 * hole + 1;
            if (left >= m_nodes.size())
                break;
            size_t child = left;
            if (left + 1 < m_nodes.size() && !(m_nodes[left].f < m_nodes[left + 1].f))
                child = left + 1;
            m_nodes[hole] = m_nodes[child];
            hole = child;
        }
        m_nodes[hole] = last;
        Rise(hole);
        return top;
    }

private:
    void Rise(size_t hole) {
        while (hole > 0 && m_nodes[(hole - 1) / 2].f > m_nodes[hole].f) {
            std::swap(m_nodes[(hole - 1) / 2], m_nodes[hole]);
            hole = (hole - 1) / 2;
        }
    }

    std::vector<Node> m_nodes;
};
