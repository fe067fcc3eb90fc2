/*
 * Does the queue's rarer work: emptying it, finding the next occupied bucket, and keeping the heap
 * of keys beyond the window. Pop weighs the lowest bucket key against the heap's top to choose
 * between them.
 */
#include "data/route/SearchBucketQueue.h"

#include <algorithm>
#include <functional>

void SearchBucketQueue::Clear() {
    for (size_t word = 0; word < m_occupied.size(); ++word)
        for (uint64_t bits = m_occupied[word]; bits != 0; bits &= bits - 1)
            m_heads[word * 64 + static_cast<size_t>(std::countr_zero(bits))] = kNone;
    m_occupied.fill(0);
    m_links.clear();
    m_free = kNone;
    m_windowCount = 0;
    m_beyond.clear();
    m_beyondPushes = 0;
    m_lowest = 0;
}

uint32_t SearchBucketQueue::FindLowestBucketKey() const {
    // The buckets from m_lowest's round the window and back to it, a word of them at a time.
    const uint32_t first = m_lowest & kWindowMask;
    // The first word is read twice, at the start for the bits from first up and after a full round
    // for those below it. An empty window would never end the loop.
    for (uint32_t scanned = 0, word = first / 64;; scanned += 64, word = (word + 1) % m_occupied.size()) {
        uint64_t bits = m_occupied[word];
        if (scanned == 0)
            bits &= ~uint64_t{0} << (first % 64);
        else if (scanned >= kWindow)
            bits &= ~(~uint64_t{0} << (first % 64));
        if (bits != 0) {
            const uint32_t bucket = word * 64 + static_cast<uint32_t>(std::countr_zero(bits));
            // With m_lowest 4100, first is 4; bucket 2 lies 4094 further round, so its key is
            // 8194.
            return m_lowest + ((bucket - first) & kWindowMask);
        }
    }
}

void SearchBucketQueue::PushBeyond(uint32_t key, int32_t cell) {
    m_beyond.push_back({key, m_beyondPushes++, cell});
    std::push_heap(m_beyond.begin(), m_beyond.end(), std::greater<Waiting>());
}

SearchBucketQueue::Entry SearchBucketQueue::PopBeyond() {
    std::pop_heap(m_beyond.begin(), m_beyond.end(), std::greater<Waiting>());
    const Waiting waiting = m_beyond.back();
    m_beyond.pop_back();
    // Pop may just have raised m_lowest to a higher bucket key; this brings it back to the key
    // taken, so that later pushes between the two keep their own keys.
    m_lowest = waiting.key;
    return {waiting.key, waiting.cell};
}
