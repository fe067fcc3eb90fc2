#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// The queue of a path search: cells by a key, the cheapest taken first, as a radix heap. A key sits
// in the bucket of the highest bit in which it differs from the last key taken; taking from an
// empty first bucket spreads the lowest non-empty bucket over the buckets below it, in the order
// its entries were put there. Among equal keys the order is therefore fixed by the order of the
// pushes and pops alone. A key below the last one taken, which only an estimate that can shrink
// by more than a step costs gives, counts as that last key. The buckets keep their storage
// between uses.
class SearchRadixQueue {
public:
    struct Entry {
        uint32_t key;
        int32_t cell;
    };

    bool IsEmpty() const { return m_count == 0; }
    // Empties the queue and keeps its storage; the keys may start again from 0.
    void Clear() {
        for (std::vector<Entry>& bucket : m_buckets)
            bucket.clear();
        m_count = 0;
        m_last = 0;
    }
    void Push(uint32_t key, int32_t cell) {
        key = key < m_last ? m_last : key;
        m_buckets[BucketOf(key)].push_back({key, cell});
        ++m_count;
    }
    // The lowest key; the queue must not be empty.
    uint32_t GetLowestKey() {
        if (m_buckets[0].empty())
            Spread();
        return m_last;
    }
    // An entry of the lowest key; the queue must not be empty.
    Entry Pop() {
        if (m_buckets[0].empty())
            Spread();
        const Entry entry = m_buckets[0].back();
        m_buckets[0].pop_back();
        --m_count;
        return entry;
    }
    // Hands every entry to visit, in no particular order, and empties the queue.
    template <class Visit>
    void Drain(Visit visit) {
        for (std::vector<Entry>& bucket : m_buckets)
            for (const Entry& entry : bucket)
                visit(entry);
        Clear();
    }

private:
    size_t BucketOf(uint32_t key) const { return static_cast<size_t>(std::bit_width(key ^ m_last)); }

    void Spread() {
        size_t lowest = 1;
        while (m_buckets[lowest].empty())
            ++lowest;
        std::vector<Entry>& bucket = m_buckets[lowest];
        uint32_t last = bucket.front().key;
        for (const Entry& entry : bucket)
            last = entry.key < last ? entry.key : last;
        m_last = last;
        // Every entry differs from the new last key in a lower bit than before.
        for (const Entry& entry : bucket)
            m_buckets[static_cast<size_t>(std::bit_width(entry.key ^ last))].push_back(entry);
        bucket.clear();
    }

    std::array<std::vector<Entry>, 33> m_buckets;
    size_t m_count = 0;
    uint32_t m_last = 0;
};
