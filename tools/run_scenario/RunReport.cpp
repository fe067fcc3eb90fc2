/*
 * Turns the state of a scenario into the text lines of a run. The hourly lines first walk the
 * stored forces into a tally for one side and then print it, while the lines on outcome, losses
 * and objectives ask the side directly. Nothing is kept between calls, so each line shows the
 * scenario as it stands at that moment, and counts over an hour, such as events, are handed in by
 * the caller. Most lines go through ForEachSide, which fixes their order.
 */
#include "tools/run_scenario/RunReport.h"

#include "ai/planning/ScenForceFormation.h"
#include "data/estab/EstabLoops.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/core/VictoryLevel.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>

#include <cstdio>

namespace {
const KSDuration kContactWindow(10);
constexpr int32_t kLossKinds = 3;

// The three counts are independent tests on the same force, so one that is both engaged and routed
// adds to two of them; they do not sum to a number of forces.
struct SideTally {
    int32_t contact = 0;
    int32_t routed = 0;
    int32_t destroyed = 0;
};

// Walks all stored forces and keeps those whose side is this very object, compared by address. The
// walk is repeated for each side, and the time is read once so that the forces of one tally are
// measured against the same moment.
SideTally CountForces(const ScenScenario& scenario, const ScenSide& side) {
    SideTally tally;
    const KSDateTime now = scenario.GetCurrentTime();
    ForEachStored<ScenRealForce>(scenario.GetDatabase(), ScenRealForce::kClassID, [&](ScenRealForce& force) {
        if (force.GetSide() != &side)
            return;
        tally.contact += IsInContact(force, now) ? 1 : 0;
        tally.routed += IsRouted(force) ? 1 : 0;
        // Unlike the two counts above, this one goes by the map status alone and does not ask
        // whether the force is on the map.
        tally.destroyed += force.GetMapStatus() == kMapStatusDestroyed ? 1 : 0;
    });
    return tally;
}

// Tasks are indexed by task type, and the braces start all of them at 0. The tally is filled by
// CountStaff over the forces of one side.
struct StaffTally {
    int32_t current = 0;
    int32_t future = 0;
    int32_t abandoned = 0;
    int32_t formations = 0;
    std::array<int32_t, kTaskTypeCount> tasks{};
    int32_t moved = 0;
};

// The event kinds of the staff line, by the names it gives them.
const std::pair<const char*, int32_t> kStaffEventKinds[] = {
    {"orders", ScenEvent::kTypeReceiveOrders},
    {"reassess", ScenEvent::kTypeReassessTask},
    {"move", ScenEvent::kTypeMove},
    {"defend", ScenEvent::kTypeDefend},
    {"facing", ScenEvent::kTypeChangeFacing},
    {"fire", ScenEvent::kTypeFire},
    {"bombard", ScenEvent::kTypeBombard},
    {"rout", ScenEvent::kTypeRoutRecovery},
};

// Adds to the tally rather than setting it, since it is called once for each force. A force
// without an op plan adds nothing, and a plan in another status than the three is left out.
void CountPlans(const ScenRealForce& force, StaffTally& tally) {
    const ScenOpPlan* opPlan = force.GetOpPlan();
    if (!opPlan)
        return;
    for (const CKepIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans()) {
        const ScenMissionPlan* plan = entry.Get();
        // An empty entry takes the status -1 instead of ending the loop, so the plans after it are
        // still counted.
        const int32_t status = plan ? plan->GetStatus() : -1;
        tally.current += status == ScenMissionPlan::kCurrent ? 1 : 0;
        tally.future += status == ScenMissionPlan::kFuture ? 1 : 0;
        tally.abandoned += status == ScenMissionPlan::kAbandoned ? 1 : 0;
    }
}

void CountCurrentTask(const ScenRealForce& force, StaffTally& tally) {
    const ScenTask* task = force.GetCurrentTask();
    if (!task)
        return;
    const ScenForceFormation* formation = task->GetFormation();
    // A formation counts once it has subgroups. This is not limited to forces on the map, as the
    // task count below is, so the two figures need not agree.
    tally.formations += formation && !formation->GetSubGroups().empty() ? 1 : 0;
    const int32_t type = task->GetTaskType();
    // The range test guards the array index: a type below 0 or from kTaskTypeCount up is left out
    // of the tally.
    if (force.IsOnMap() && type >= 0 && type < kTaskTypeCount)
        ++tally.tasks[static_cast<size_t>(type)];
}

StaffTally CountStaff(const ScenScenario& scenario, const ScenSide& side) {
    StaffTally tally;
    // The comparison below is strict: at 14:00 a move stamped 13:01 counts and one stamped 13:00
    // does not, so a move on the hour is not counted again an hour later.
    const KSDateTime hourAgo = scenario.GetCurrentTime() - KSDuration(kMinutesPerHour);
    ForEachStored<ScenRealForce>(scenario.GetDatabase(), ScenRealForce::kClassID, [&](ScenRealForce& force) {
        if (force.GetSide() != &side)
            return;
        CountPlans(force, tally);
        CountCurrentTask(force, tally);
        tally.moved += force.GetTimeStamp(ScenRealForce::kLastMove) > hourAgo ? 1 : 0;
    });
    return tally;
}

// Works on its own copy. The report separates fields by blanks, so a name of two words would
// otherwise read as two fields.
std::string WithoutBlanks(std::string name) {
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

// Whether a plan of the side's forces is on the crossing's list of plans that would deny it.
bool IsDeniedBy(const ScenCrossingPoint& crossing, const ScenSide& side) {
    // Follows each plan to its op plan, its force and that force's side. A gap anywhere in the
    // chain skips the plan, and the first match settles the answer.
    for (const CKepIDPtr<ScenMissionPlan>& plan : crossing.GetMissionPlans(ScenCrossingPoint::kDenyPlans)) {
        const ScenOpPlan* opPlan = plan.Get() ? plan->GetOpPlan() : nullptr;
        const ScenRealForce* force = opPlan ? opPlan->GetForce() : nullptr;
        if (force && force->GetSide() == &side)
            return true;
    }
    return false;
}

void PrintDeniedCrossings(std::ostream& out, const ScenScenario& scenario, const ScenSide& side) {
    // Holds the heading until a crossing is printed and is emptied after it. Two crossings A and B
    // come out as "; denied A=1/30 B=2/40", and with none the line gets no heading at all.
    const char* lead = "; denied";
    ForEachStored<ScenCrossingPoint>(
        scenario.GetDatabase(), ScenCrossingPoint::kClassID, [&](ScenCrossingPoint& crossing) {
            if (!IsDeniedBy(crossing, side))
                return;
            out << lead << ' ' << WithoutBlanks(kCrossingKindNames[crossing.GetKind()]) << '='
                << crossing.GetPreparation() << '/' << crossing.GetDemolitionWork();
            lead = "";
        });
}

// Skips entries that hold no side, so the visitors can take a reference and need no null test.
template <class Visit>
void ForEachSide(const ScenScenario& scenario, Visit visit) {
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (const ScenSide* loaded = side.Get())
            visit(*loaded);
}
} // namespace

// How long ago, counted unsigned, so a stamp in the future counts as long ago.
bool IsInContact(const ScenRealForce& force, const KSDateTime& now) {
    // The window includes its end: at 14:00 a force last engaged at 13:50 is in contact, one last
    // engaged at 13:49 is not.
    return force.IsOnMap() && !(now - force.GetLastEngagedTime() > kContactWindow);
}

// A force destroyed while routed keeps its status, but it is out of the battle, no longer routed.
bool IsRouted(const ScenRealForce& force) {
    const int32_t status = force.GetRoutStatus();
    return force.IsOnMap() && (status == kRoutRouting || status == kRoutRoutRecovery);
}

std::string FormatClock(const KSDateTime& time) {
    KSDateTimeParts parts;
    time.GetParts(parts);
    // The usual text takes 16 characters and a terminator. The widths in the format are minimums,
    // so the rest is room for longer numbers, and snprintf cuts the text off rather than run past
    // the buffer.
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
    out << " events run in the hour " << eventsInHour << '\n';
}

void PrintStaffLines(std::ostream& out, const ScenScenario& scenario,
                     const GameStepper::EventCounts& eventsInHour) {
    ForEachSide(scenario, [&](const ScenSide& side) {
        const StaffTally tally = CountStaff(scenario, side);
        out << "staff " << side.GetName() << ": plans current=" << tally.current << " future=" << tally.future
            << " abandoned=" << tally.abandoned << " formations=" << tally.formations << "; tasks";
        // Types with a count of 0 are dropped here, while the event kinds below are printed even
        // at 0.
        for (int32_t type = 0; type < kTaskTypeCount; ++type)
            if (const int32_t count = tally.tasks[static_cast<size_t>(type)])
                out << ' ' << WithoutBlanks(kTaskTypeNames[type]) << '=' << count;
        out << "; events";
        for (const auto& [name, type] : kStaffEventKinds) {
            // The counts are keyed by the side's object ID and the event type. A missing key means
            // that no such event was counted, and find leaves the map unchanged.
            const auto found = eventsInHour.find({side.GetObjectID(), type});
            out << ' ' << name << '=' << (found == eventsInHour.end() ? 0 : found->second);
        }
        out << "; moved=" << tally.moved;
        PrintDeniedCrossings(out, scenario, side);
        out << '\n';
    });
}

// Each assault handed in must have its clearedAt set, because it is dereferenced without a test.
void PrintTakenAssaults(std::ostream& out, const std::vector<AssaultWatch::Taken>& taken) {
    for (const AssaultWatch::Taken& assault : taken)
        out << "assault " << assault.side << ' ' << assault.force << ": from " << assault.closedFrom
            << " m, contested " << assault.contestedMinutes << " min, fighting " << assault.fightingMinutes
            << " min, men " << assault.menAtStart << " -> " << assault.men << ", on it clear "
            << FormatClock(*assault.clearedAt) << ", ended " << FormatClock(assault.endedAt) << '\n';
}

void PrintOutcomeLines(std::ostream& out, const ScenScenario& scenario) {
    ForEachSide(scenario, [&](const ScenSide& side) {
        EndGameResult result;
        side.FillEndGameResult(result);
        out << "Outcome: " << FormatOutcome(result) << '\n';
    });
}

void PrintLossLines(std::ostream& out, const ScenScenario& scenario) {
    // Each side's tally counts what it inflicted: what it lost is its enemy's.
    const auto counts = [&out](const ScenSide* side) {
        const char* const names[kLossKinds] = {" men, ", " vehicles, ", " guns"};
        // Loss kinds are numbered from 1 and the names from 0, hence kind - 1. Counts of 12, 3 and
        // 2 read "12 men, 3 vehicles, 2 guns"; a null side prints zeros, which covers a side
        // without an enemy.
        for (int32_t kind = 1; kind <= kLossKinds; ++kind)
            out << (side ? side->GetLossCount(kind) : 0) << names[kind - 1];
    };
    ForEachSide(scenario, [&](const ScenSide& side) {
        out << "Losses: " << side.GetName() << ": lost ";
        counts(side.GetEnemySide());
        out << "; inflicted ";
        counts(&side);
        out << '\n';
    });
}

void PrintObjectiveLines(std::ostream& out, const ScenScenario& scenario) {
    ForEachSide(scenario, [&](const ScenSide& side) {
        out << "Objectives: " << side.GetName() << ':';
        // Starts as a blank and becomes a comma after the first objective, so empty entries leave
        // no stray separator. A side without objectives ends at its colon.
        const char* separator = " ";
        for (const CKepIDPtr<ScenVictoryCondition>& entry : side.GetVictoryConditions())
            if (const ScenVictoryCondition* condition = entry.Get()) {
                out << separator << condition->GetName() << (condition->IsHeldNow() ? " held" : " not held")
                    << " (" << condition->GetMinutesHeld().GetMinutes() << " min held in all)";
                separator = ", ";
            }
        out << '\n';
    });
}

void PrintFinishLine(std::ostream& out, const ScenScenario& scenario, const std::string& stopMessage) {
    // The opening word follows the scenario's own state, not the message: an ended game reads
    // "end" even when a message is given.
    out << (scenario.IsEnded() ? "end " : "Stopped: ") << FormatClock(scenario.GetCurrentTime());
    if (!stopMessage.empty())
        out << ' ' << stopMessage;
    out << '\n';
}

void PrintChecksumLine(std::ostream& out, const KSDateTime& time, uint64_t checksum) {
    // Sixteen digits and the terminator fit in 20. Zero padding gives checksums one width, so 255
    // ends in "ff" after fourteen zeros; the cast matches the argument to %llx wherever uint64_t
    // is another type.
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
    out << "checksum " << FormatClock(time) << ' ' << hex << '\n';
}
