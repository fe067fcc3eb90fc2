#include "tools/run_scenario/RunReport.h"

#include "data/estab/EstabLoops.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/VictoryLevel.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"

#include <cstdio>

namespace {
const KSDuration kContactWindow(10);
constexpr int32_t kLossKinds = 3;

struct SideTally {
    int32_t contact = 0;
    int32_t routed = 0;
    int32_t destroyed = 0;
};

// How long ago, counted unsigned, so a stamp in the future counts as long ago.
bool IsInContact(const ScenRealForce& force, const KSDateTime& now) {
    return force.IsOnMap() && !(now - force.GetLastEngagedTime() > kContactWindow);
}

bool IsRouted(const ScenRealForce& force) {
    const int32_t status = force.GetRoutStatus();
    return status == kRoutRouting || status == kRoutRoutRecovery;
}

SideTally CountForces(const ScenScenario& scenario, const ScenSide& side) {
    SideTally tally;
    const KSDateTime now = scenario.GetCurrentTime();
    ForEachStored<ScenRealForce>(scenario.GetDatabase(), ScenRealForce::kClassID, [&](ScenRealForce& force) {
        if (force.GetSide() != &side)
            return;
        tally.contact += IsInContact(force, now) ? 1 : 0;
        tally.routed += IsRouted(force) ? 1 : 0;
        tally.destroyed += force.GetMapStatus() == kMapStatusDestroyed ? 1 : 0;
    });
    return tally;
}

template <class Visit>
void ForEachSide(const ScenScenario& scenario, Visit visit) {
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (const ScenSide* loaded = side.Get())
            visit(*loaded);
}
} // namespace

std::string FormatClock(const KSDateTime& time) {
    KSDateTimeParts parts;
    time.GetParts(parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", parts.year, parts.month, parts.day,
                  parts.hour, parts.minute);
    return text;
}

void PrintHourLine(std::ostream& out, const ScenScenario& scenario, int64_t eventsInHour) {
    out << FormatClock(scenario.GetCurrentTime());
    ForEachSide(scenario, [&](const ScenSide& side) {
        const SideTally tally = CountForces(scenario, side);
        out << ' ' << side.GetName() << ": contact " << tally.contact << " routed " << tally.routed
            << " destroyed " << tally.destroyed;
    });
    out << " events " << eventsInHour << '\n';
}

void PrintOutcomeLines(std::ostream& out, const ScenScenario& scenario) {
    ForEachSide(scenario, [&](const ScenSide& side) {
        EndGameResult result;
        side.FillEndGameResult(result);
        out << "Outcome: " << FormatOutcome(result) << '\n';
    });
}

void PrintLossLines(std::ostream& out, const ScenScenario& scenario) {
    ForEachSide(scenario, [&](const ScenSide& side) {
        out << "Losses: " << side.GetName() << ':';
        for (int32_t kind = 1; kind <= kLossKinds; ++kind)
            out << ' ' << side.GetLossCount(kind);
        out << '\n';
    });
}

void PrintFinishLine(std::ostream& out, const ScenScenario& scenario) {
    out << (scenario.IsEnded() ? "end " : "Stopped: ") << FormatClock(scenario.GetCurrentTime()) << '\n';
}

void PrintChecksumLine(std::ostream& out, const KSDateTime& time, uint64_t checksum) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
    out << "checksum " << FormatClock(time) << ' ' << hex << '\n';
}
