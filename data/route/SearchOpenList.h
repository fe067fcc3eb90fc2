#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

// The open list of a path search: a binary min-heap on f, whose storage outlives the searches.
// Equal f values have no second key, so their order is the heap's own and is part of the route a
// search finds. It is fixed here rather than left to a library heap whose tie order may change: a
// pushed node rises only past parents of strictly greater f; a pop moves the hole at the root
// down to a leaf, always into the smaller child (the left one only when its f is strictly smaller
// than the right one's), and then lets the last node rise from there.
//
// The nodes are kept from slot 1 of a cache-line-aligned buffer, so that the two children of a
// node share a line (the search's nodes are 8 bytes).
template <class Node>
class SearchOpenList {
    static_assert(std::is_trivially_copyable_v<Node>);

public:
    bool IsEmpty() const { return m_count == 0; }
    size_t GetSize() const { return m_count; }
    // Empties the list and keeps its storage.
    void Clear() { m_count = 0; }
    // Hands every node to visit, in no particular order, and empties the list.
    template <class Visit>
    void Drain(Visit visit) {
        for (size_t slot = 1; slot <= m_count; ++slot)
            visit(m_slots[slot]);
        m_count = 0;
    }

    void Push(const Node& node) {
        if (m_count + 1 >= m_capacity)
            Grow();
        ++m_count;
        Rise(m_count, node);
    }

    // The node of the smallest f; the list must not be empty.
    Node Pop() {
        Node* const slots = m_slots.get();
        const Node top = slots[1];
        const Node last = slots[m_count];
        const size_t count = --m_count;
        if (count == 0)
            return top;
        size_t hole = 1;
        while (2 * hole + 1 <= count) {
            const size_t child = SmallerOf(slots, 2 * hole);
            slots[hole] = slots[child];
            hole = child;
        }
        // A lone left child at the end.
        if (2 * hole == count) {
            slots[hole] = slots[count];
            hole = count;
        }
        Rise(hole, last);
        return top;
    }

private:
    static constexpr std::align_val_t kLineSize{64};
    static constexpr size_t kFirstCapacity = 1024;

    struct Release {
        void operator()(Node* slots) const { ::operator delete(slots, kLineSize); }
    };

    // Of the siblings at left and left + 1, the one the hole moves into: the left one only when its
    // f is strictly smaller. Arithmetic rather than a branch, which would guess wrong every other
    // time.
    static size_t SmallerOf(const Node* slots, size_t left) {
        return left + static_cast<size_t>(!(slots[left + 1].f > slots[left].f));
    }

    void Rise(size_t hole, const Node& node) {
        Node* const slots = m_slots.get();
        while (hole > 1 && slots[hole / 2].f > node.f) {
            slots[hole] = slots[hole / 2];
            hole /= 2;
        }
        slots[hole] = node;
    }

    void Grow() {
        const size_t capacity = std::max(kFirstCapacity, 2 * m_capacity);
        std::unique_ptr<Node[], Release> slots(
            static_cast<Node*>(::operator new(capacity * sizeof(Node), kLineSize)));
        if (m_slots)
            std::copy(m_slots.get(), m_slots.get() + m_count + 1, slots.get());
        m_slots = std::move(slots);
        m_capacity = capacity;
    }

    std::unique_ptr<Node[], Release> m_slots;
    size_t m_capacity = 0;
    size_t m_count = 0;
};
