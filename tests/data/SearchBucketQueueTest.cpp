#include "data/route/SearchBucketQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {
// The queue's order in its plainest form: the lowest key first; of equal keys, those pushed less
// than a window (4096) above the last key taken come first, the last pushed first, then the others,
// the first pushed first; a key below the last key taken counts as that key.
class ReferenceQueue {
public:
    bool IsEmpty() const { return m_entries.empty(); }
    void Push(uint32_t key, int32_t cell) {
        key = std::max(key, m_last);
        m_entries.push_back({key, key - m_last >= 4096, m_pushes++, cell});
    }
    SearchBucketQueue::Entry Pop() {
        const auto first =
            std::min_element(m_entries.begin(), m_entries.end(), [](const Held& a, const Held& b) {
                if (a.key != b.key)
                    return a.key < b.key;
                if (a.beyond != b.beyond)
                    return !a.beyond;
                return a.beyond ? a.push < b.push : a.push > b.push;
            });
        const SearchBucketQueue::Entry entry{first->key, first->cell};
        m_entries.erase(first);
        m_last = entry.key;
        return entry;
    }

private:
    struct Held {
        uint32_t key;
        bool beyond;
        uint32_t push;
        int32_t cell;
    };

    std::vector<Held> m_entries;
    uint32_t m_last = 0;
    uint32_t m_pushes = 0;
};

// Keys that mostly grow by less than a step, often repeat, now and then jump far beyond the window
// or fall below the last key taken. The cell read ahead is always the one taken next.
TEST(SearchBucketQueueTest, EntriesComeOutInTheQueuesOrder) {
    SearchBucketQueue queue;
    ReferenceQueue reference;
    std::mt19937 generator(11);
    const auto draw = [&generator](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(generator);
    };
    uint32_t last = 0;
    std::vector<std::pair<uint32_t, int32_t>> taken;
    std::vector<std::pair<uint32_t, int32_t>> expected;
    int32_t peeksAmiss = 0;
    for (int32_t step = 0; step < 30000; ++step) {
        if (queue.IsEmpty() || draw(0, 2) != 0) {
            const int32_t kind = draw(0, 19);
            const uint32_t key = kind == 0 ? last + static_cast<uint32_t>(draw(4096, 200000))
                                 : kind == 1
                                     ? last - std::min<uint32_t>(last, static_cast<uint32_t>(draw(1, 50)))
                                 : kind < 6 ? last
                                            : last + static_cast<uint32_t>(draw(0, 700));
            queue.Push(key, step);
            reference.Push(key, step);
        } else {
            const int32_t peeked = queue.PeekCell();
            const SearchBucketQueue::Entry entry = queue.Pop();
            peeksAmiss += peeked != entry.cell;
            const SearchBucketQueue::Entry model = reference.Pop();
            taken.emplace_back(entry.key, entry.cell);
            expected.emplace_back(model.key, model.cell);
            last = entry.key;
        }
    }
    EXPECT_EQ(taken, expected);
    EXPECT_GT(taken.size(), 9000u);
    EXPECT_EQ(peeksAmiss, 0);
    while (!queue.IsEmpty())
        queue.Pop();
    EXPECT_EQ(queue.PeekCell(), SearchBucketQueue::kNone);
}

TEST(SearchBucketQueueTest, DrainingHandsOverEveryEntryAndEmptiesTheQueue) {
    SearchBucketQueue queue;
    const std::vector<std::pair<uint32_t, int32_t>> entries = {{5, 1}, {9000, 2}, {5, 3}, {4000, 4}, {70, 5}};
    for (const auto& [key, cell] : entries)
        queue.Push(key, cell);
    EXPECT_EQ(queue.Pop().cell, 3);
    std::vector<std::pair<uint32_t, int32_t>> drained;
    queue.Drain(
        [&drained](const SearchBucketQueue::Entry& entry) { drained.emplace_back(entry.key, entry.cell); });
    std::sort(drained.begin(), drained.end());
    EXPECT_EQ(drained, (std::vector<std::pair<uint32_t, int32_t>>{{5, 1}, {70, 5}, {4000, 4}, {9000, 2}}));
    EXPECT_TRUE(queue.IsEmpty());
    // The keys start again from 0.
    queue.Push(2, 6);
    queue.Push(1, 7);
    EXPECT_EQ(queue.Pop().cell, 7);
    EXPECT_EQ(queue.Pop().cell, 6);
}
} // namespace
