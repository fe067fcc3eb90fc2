#pragma once

#include "foundation/KSDateTime.h"
#include "network/messages/GNGameMessages.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

class ScenScenario;

// The host's record of the minute reports of a game for two: it collects each machine's report per
// minute, finds a difference between the machines, and says how far they may run ahead of the last
// minute every machine has confirmed.
class GNMinuteTally {
public:
    // How many minutes beyond the first unconfirmed one the machines may be allowed to start.
    static constexpr int32_t kMinutesAhead = 3;

    enum Result {
        kAccepted = 0,
        // The report differs from another machine's for the same minute: the games have diverged.
        kDiffers = 1,
        // Not this user's next minute, beyond the allowed one, or from a user outside the game: the
        // peer breaks the protocol.
        kRefused = 2,
    };

    // The users whose reports make a minute confirmed; the game stands at now.
    void Start(const std::vector<int32_t>& userKeys, const KSDateTime& now);
    void Start(const std::vector<int32_t>& userKeys, const ScenScenario& scenario);
    Result AddReport(int32_t userKey, const KSDateTime& minute, const GNMinuteReport& report);
    // True, with the allowed minute moved on by one, while the machines may start one more minute.
    bool MayStepAhead();

    const KSDateTime& GetAllowed() const { return m_allowed; }
    const KSDateTime& GetFirstOpen() const { return m_firstOpen; }
    size_t GetOpenCount() const { return m_open.size(); }
    int32_t GetUserCount() const { return static_cast<int32_t>(m_nextMinute.size()); }

private:
    struct Entry {
        GNMinuteReport report;
        std::set<int32_t> reporters;
    };

    void DropConfirmed();

    KSDateTime m_allowed;
    KSDateTime m_firstOpen;
    // Entry i belongs to the minute m_firstOpen + i.
    std::deque<Entry> m_open;
    // The minute each user reports next.
    std::map<int32_t, KSDateTime> m_nextMinute;
};
