#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// A priority queue for keys that never fall below the last key taken out (Dijkstra's costs): a
// radix heap. A key sits in the bucket of the highest bit in which it differs from the last key
// taken; taking from an empty first bucket spreads the lowest non-empty bucket over the buckets
// below it. Among equal keys the order is unspecified, so it serves only where the order of ties
// cannot be seen. The buckets keep their storage between uses.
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
    // The key must not be lower than the last one taken out.
    void Push(uint32_t key, int32_t cell) {
        m_buckets[BucketOf(key)].push_back({key, cell});
        ++m_count;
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

private:
    size_t BucketOf(uint32_t key) const { return static_cast<size_t>(std::bit_width(key ^ m_last)); }

    void Spread() {
        size_t lowest = 1;
        while (m_buckets[lowest].empty())
            ++lowest;
        std::vector<Entry>& bucket = m_buckets[lowest];
        m_last = bucket.front().key;
        for (const Entry& entry : bucket)
            m_last = entry.key < m_last ? entry.key : m_last;
        // Every entry differs from the new last key in a lower bit than before.
        for (const Entry& entry : bucket)
            m_buckets[BucketOf(entry.key)].push_back(entry);
        bucket.clear();
    }

    std::array<std::vector<Entry>, 33> m_buckets;
    size_t m_count = 0;
    uint32_t m_last = 0;
};
