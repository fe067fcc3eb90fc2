#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// The queue of a path search: cells by a whole-number key, the lowest key first, for keys that
// never fall below the last key taken (a key below it counts as that key). A key less than a
// window above the last key taken goes into the bucket of its key, a stack: of equal keys the last
// pushed comes first. A key beyond the window waits in a heap ordered by key and then by the order
// of pushing, and comes after the buckets' entries of the same key. A search's keys seldom jump by
// more than its dearest step, so nearly every entry goes into a bucket, where pushing and taking
// cost a few instructions. The storage is kept between uses.
class SearchBucketQueue {
public:
    static constexpr int32_t kNone = -1;

    struct Entry {
        uint32_t key;
        int32_t cell;
    };

    SearchBucketQueue() { m_heads.fill(kNone); }

    bool IsEmpty() const { return m_windowCount == 0 && m_beyond.empty(); }
    // Empties the queue and keeps its storage; the keys may start again from 0.
    void Clear();
    void Push(uint32_t key, int32_t cell) {
        key = key < m_lowest ? m_lowest : key;
        if (key - m_lowest >= kWindow) {
            PushBeyond(key, cell);
            return;
        }
        const uint32_t bucket = key & kWindowMask;
        int32_t& head = m_heads[bucket];
        m_occupied[bucket / 64] |= uint64_t{1} << (bucket % 64);
        int32_t link = m_free;
        if (link != kNone) {
            m_free = m_links[static_cast<size_t>(link)].next;
            m_links[static_cast<size_t>(link)] = {cell, head};
        } else {
            link = static_cast<int32_t>(m_links.size());
            m_links.push_back({cell, head});
        }
        head = link;
        ++m_windowCount;
    }
    // An entry of the lowest key; the queue must not be empty.
    Entry Pop() {
        if (m_windowCount > 0 && m_heads[m_lowest & kWindowMask] == kNone)
            m_lowest = FindLowestBucketKey();
        if (m_windowCount > 0 && (m_beyond.empty() || m_beyond.front().key >= m_lowest))
            return {m_lowest, TakeFromBucket(m_lowest & kWindowMask)};
        return PopBeyond();
    }
    // The cell that Pop would take now, or kNone for an empty queue: a search reads ahead to it.
    int32_t PeekCell() const {
        if (m_windowCount > 0) {
            const int32_t lowestHead = m_heads[m_lowest & kWindowMask];
            const uint32_t key = lowestHead == kNone ? FindLowestBucketKey() : m_lowest;
            if (m_beyond.empty() || m_beyond.front().key >= key)
                return m_links[static_cast<size_t>(m_heads[key & kWindowMask])].cell;
        }
        return m_beyond.empty() ? kNone : m_beyond.front().cell;
    }
    // Hands every entry to visit, in no particular order, and empties the queue.
    template <class Visit>
    void Drain(Visit visit) {
        while (m_windowCount > 0) {
            const uint32_t key = FindLowestBucketKey();
            int32_t& head = m_heads[key & kWindowMask];
            for (; head != kNone; head = m_links[static_cast<size_t>(head)].next) {
                visit(Entry{key, m_links[static_cast<size_t>(head)].cell});
                --m_windowCount;
            }
            m_occupied[(key & kWindowMask) / 64] &= ~(uint64_t{1} << (key % 64));
        }
        for (const Waiting& waiting : m_beyond)
            visit(Entry{waiting.key, waiting.cell});
        Clear();
    }

private:
    static constexpr uint32_t kWindow = 4096;
    static constexpr uint32_t kWindowMask = kWindow - 1;

    // An entry beyond the window; number counts the pushes beyond it.
    struct Waiting {
        uint32_t key;
        uint32_t number;
        int32_t cell;

        // The heap's order: the greater comes out later.
        bool operator>(const Waiting& other) const {
            return key != other.key ? key > other.key : number > other.number;
        }
    };

    // The key of the lowest bucket that holds an entry; the window must not be empty.
    uint32_t FindLowestBucketKey() const;
    void PushBeyond(uint32_t key, int32_t cell);
    // The window's entries, if any, lie above the key taken, and within a window of it.
    Entry PopBeyond();
    // The cell on top of a bucket that holds entries, taken off it.
    int32_t TakeFromBucket(uint32_t bucket) {
        int32_t& head = m_heads[bucket];
        const int32_t link = head;
        Link& taken = m_links[static_cast<size_t>(link)];
        head = taken.next;
        if (head == kNone)
            m_occupied[bucket / 64] &= ~(uint64_t{1} << (bucket % 64));
        taken.next = m_free;
        m_free = link;
        --m_windowCount;
        return taken.cell;
    }

    // A bucket's entries, each naming the next one down its stack; taken entries are reused.
    struct Link {
        int32_t cell;
        int32_t next;
    };

    // The top link of every bucket, whose entries have the key m_lowest + ((index - m_lowest) mod
    // kWindow).
    std::array<int32_t, kWindow> m_heads;
    // A bit per bucket, set while the bucket holds entries.
    std::array<uint64_t, kWindow / 64> m_occupied{};
    std::vector<Link> m_links;
    int32_t m_free = kNone;
    size_t m_windowCount = 0;
    uint32_t m_lowest = 0;
    // A min-heap on the Waiting order.
    std::vector<Waiting> m_beyond;
    uint32_t m_beyondPushes = 0;
};
