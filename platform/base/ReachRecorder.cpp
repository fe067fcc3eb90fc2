/*
 * Gathers ids in one set per kind, behind a mutex, while an atomic flag decides whether Record
 * reaches Add at all.
 */
#include "platform/base/ReachRecorder.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct ReachRecord {
    std::mutex lock;
    std::map<ReachRecorder::Kind, std::set<int>> ids;
};

ReachRecord& RecordedIds() {
    static ReachRecord record;
    return record;
}

} // namespace

std::atomic<bool> ReachRecorder::s_on{false};

void ReachRecorder::Start() {
    {
        const std::lock_guard guard(RecordedIds().lock);
        RecordedIds().ids.clear();
    }
    s_on.store(true, std::memory_order_relaxed);
}

void ReachRecorder::Stop() {
    s_on.store(false, std::memory_order_relaxed);
}

std::set<int> ReachRecorder::Recorded(Kind kind) {
    const std::lock_guard guard(RecordedIds().lock);
    // Looking up with find leaves the map unchanged when nothing of the kind was recorded.
    const auto found = RecordedIds().ids.find(kind);
    return found == RecordedIds().ids.end() ? std::set<int>{} : found->second;
}

// The flag is not tested again here, so an id whose Record passed the test just before a Stop is
// still kept.
void ReachRecorder::Add(Kind kind, int id) {
    const std::lock_guard guard(RecordedIds().lock);
    RecordedIds().ids[kind].insert(id);
}

} // namespace platform
