/*
 * Tracks which game minutes every user has reported. Start opens the minute after now, AddReport
 * files reports in order and DropConfirmed discards complete minutes from the front, which moves
 * m_firstOpen on. MayStepAhead measures the allowed minute against that mark, so Start must come
 * first.
 */
#include "network/multiplayer/GNMinuteTally.h"

#include "scenario/core/ScenScenario.h"

namespace {

KSDateTime MinutesAfter(const KSDateTime& time, int32_t minutes) {
    return KSDateTime::FromMinutes(time.GetMinutes() + minutes);
}

} // namespace

void GNMinuteTally::Start(const std::vector<int32_t>& userKeys, const KSDateTime& now) {
    m_allowed = now;
    m_firstOpen = MinutesAfter(now, 1);
    m_open.clear();
    m_nextMinute.clear();
    for (const int32_t key : userKeys)
        m_nextMinute[key] = m_firstOpen;
}

void GNMinuteTally::Start(const std::vector<int32_t>& userKeys, const ScenScenario& scenario) {
    Start(userKeys, scenario.GetCurrentTime());
}

GNMinuteTally::Result GNMinuteTally::AddReport(int32_t userKey, const KSDateTime& minute,
                                               const GNMinuteReport& report) {
    const auto next = m_nextMinute.find(userKey);
    if (next == m_nextMinute.end() || minute != next->second || minute > m_allowed)
        return kRefused;
    // A user reports his minutes in order from the first open one, so his entry exists already or
    // is the first one without.
    const auto index = static_cast<size_t>(minute.GetMinutes() - m_firstOpen.GetMinutes());
    if (index == m_open.size())
        m_open.push_back(Entry{report, {}});
    Entry& entry = m_open[index];
    // On a difference the first report stays and the user's next minute does not move on.
    if (!(entry.report == report))
        return kDiffers;
    entry.reporters.insert(userKey);
    next->second = MinutesAfter(minute, 1);
    DropConfirmed();
    return kAccepted;
}

void GNMinuteTally::DropConfirmed() {
    while (!m_open.empty() && m_open.front().reporters.size() == m_nextMinute.size()) {
        m_open.pop_front();
        m_firstOpen = MinutesAfter(m_firstOpen, 1);
    }
}

// For a start at minute 100, the first open minute is 101 and the allowed one climbs to 104, so
// four calls return true and the fifth false. Each confirmed minute then permits one more.
bool GNMinuteTally::MayStepAhead() {
    if (MinutesAfter(m_firstOpen, kMinutesAhead) <= m_allowed)
        return false;
    m_allowed = MinutesAfter(m_allowed, 1);
    return true;
}
