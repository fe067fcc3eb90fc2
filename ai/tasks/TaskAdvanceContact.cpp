/*
 * Decides what an advancing force does when contact, engaged units or a stop interrupt its march,
 * and where a long-range support force halts. The contact decision is a ladder of waiting, detour,
 * hasty attack, reroute, facing the threat, fatigue and resuming; a step that reaches its own
 * verdict ends it, so the order sets the priority. It relies on the schedule status that the
 * reassessment stored in the situation beforehand. Random draws happen along the way, so moving a
 * step also changes which number later draws get.
 */
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/FormationType.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskAdvance.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
// An attack mission counts its strength higher; a timed task more so the later it runs.
constexpr CKepFloat kOffensiveBoost = CKepFloat::FromRaw(4915);
// Applied to timed tasks only; the later the force runs, the larger the boost and the sooner it
// reaches an attack threshold.
constexpr CKepFloat kAheadBoost = CKepFloat::FromRaw(4506);
constexpr CKepFloat kOnTimeBoost = CKepFloat::FromRaw(5325);
constexpr CKepFloat kBehindBoost = CKepFloat::FromRaw(6144);
// A support force stops this far short of the objective, beside its own extent.
constexpr int32_t kStopShortMargin = 1000;

// Whether the force keeps advancing and leaves its engaged units to finish: the likelier the
// sooner they end against the time its own task would take.
bool WaitsForEngagedUnits(const ScenTask& task, const ScenRealForce& force,
                          const ScenForceSituation& situation) {
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ForceGroupValues* values = mission ? mission->GetForceGroupValues(false) : nullptr;
    CKepFloat share;
    if (scenario && values) {
        const KSDateTime now = scenario->GetCurrentTime();
        // With 15 minutes to wait and 60 for the task, the share is 1 - 15/60 = 0.75. Without a
        // scenario or group values the share keeps its default, and the draw is still made.
        const int32_t wait = (situation.latestAttackEnd - now).GetMinutes();
        const int32_t estimate = EstimateTaskCompletionTime(force, *values, CKepFloat(1), now, nullptr,
                                                            situation.taskHHourAfterStart, kNullLocation,
                                                            kNullLocation, kNullLocation)
                                     .GetMinutes();
        share = CKepFloat(1) - CKepFloat(wait) / CKepFloat(estimate);
    }
    return TaskDoctrine::DrawsToKeepCourse(force, share);
}

CKepFloat ScheduleBoost(int32_t status) {
    switch (status) {
    case TaskAdvance::kAheadOfSchedule:
        return kAheadBoost;
    case TaskAdvance::kOnTime:
        return kOnTimeBoost;
    // Behind schedule is the default, so an unknown status would also get the largest boost.
    default:
        return kBehindBoost;
    }
}

// The strongest hasty attack the ratio allows, from a full attack down to a probe.
int32_t TryHastyAttacks(ScenMissionPlan& plan, ScenTask& task, SlipRecords& records, CKepFloat ratio,
                        const TaskAdvance::ContactThresholds& thresholds) {
    struct Variant {
        CKepFloat threshold;
        bool full;
        bool probe;
    };
    // Ordered from the strongest attack to the weakest, which the loop depends on: it takes the
    // first threshold the ratio meets. With the on-time set, a ratio of 3 misses 4 and becomes a
    // local attack.
    const Variant variants[] = {{thresholds.hastyAttack, true, false},
                                {thresholds.localAttack, false, false},
                                {thresholds.probe, false, true}};
    for (const Variant& variant : variants) {
        if (ratio < variant.threshold)
            continue;
        int32_t reason = 0;
        // Only this one variant is tried. If it comes to nothing, its verdict goes back as it is
        // and no weaker attack follows.
        return TaskDoctrine::TryHastyAttack(plan, task, reason, KSRouteOutput(), records, variant.full,
                                            variant.probe);
    }
    return kReassessContinue;
}

// The force's own extent along its route.
int32_t GetMarchExtent(const ScenRealForce& force) {
    // In whole metres: a column 900 deep gives 300, and any other formation with a frontage of 400
    // and a depth of 200 gives 150.
    return force.GetFormation() == kFormationRoadColumn ? force.GetDepth() / 3
                                                        : (force.GetFrontage() + force.GetDepth()) / 4;
}

} // namespace

int32_t TaskAdvance::DecideUnderContact(ScenTask& task, SlipRecords& records,
                                        const ContactThresholds& thresholds) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    if (!force || !mission)
        return kReassessContinue;
    const ScenForceSituation& situation = task.GetSituation(false);
    // Drawn whether or not units are attacking, so each decision that gets this far uses one
    // number here.
    const CKepFloat first = KSRandom::Next();
    // The more disordered the group, the less likely the draw lets it wait. A single attacker is
    // then waited for without further question; with several, a second draw weighs how soon they
    // finish.
    if (situation.attackerCount > 0 && !situation.attackerReacting && first >= situation.disorderRatio &&
        (situation.attackerCount == 1 || WaitsForEngagedUnits(task, *force, situation)))
        return kReassessContinue;
    const bool offensive = IsInOffensive(*force);
    CKepFloat ratio = situation.forceRatioA;
    // This boost and the schedule's multiply, so a late timed task under an attack mission gets
    // both before the thresholds are compared.
    if (mission->GetTaskType() == kTaskAttack || mission->GetTaskType() == kTaskProbe)
        ratio = ratio * kOffensiveBoost;
    const bool timed = situation.taskHHourAfterStart;
    if (timed) {
        // Timed tasks look for another way here, ahead of any attack; untimed ones do so only
        // after the hasty attacks, and only from the reroute threshold up.
        if (TryDetour(*plan, task, CKepFloat(1), kRouteUnspecified) == kReassessOrdersChanged)
            return kReassessOrdersChanged;
        ratio = ratio * ScheduleBoost(situation.scheduleStatus);
    }
    if (!offensive)
        if (const int32_t verdict = TryHastyAttacks(*plan, task, records, ratio, thresholds);
            verdict != kReassessContinue)
            return verdict;
    // No new route while an attack is underway.
    if (!timed && ratio >= thresholds.reroute && !situation.attackUnderway)
        if (const int32_t verdict = RerouteTask(*plan, task, situation.forceRating, kRouteUnspecified);
            verdict != kReassessContinue)
            return verdict;
    // Contact here or at the objective is enough by itself; otherwise the disordered units must
    // outnumber the halted ones and the force must not be in an offensive.
    if (situation.IsInContactHere() || situation.IsInContactAtObjective() ||
        (situation.disorderedCount > situation.haltedCount && !offensive)) {
        // A formation change comes first and ends the look; facing the threat and the earlier next
        // look are for a force whose formation stands.
        if (const int32_t verdict = ReviewFormation(task); verdict != kReassessContinue)
            return verdict;
        FaceThreat(task, false, CKepFloat());
        HastenSuperiorReassessment(*force, kFixedHalf);
        return kReassessSoon;
    }
    if (!situation.subjectMovedRecently)
        if (const int32_t verdict = CheckSubGroupFatigue(task); verdict != kReassessContinue)
            return verdict;
    ResumeIfHalted(task);
    HastenSuperiorReassessment(*force, kFixedHalf);
    return kReassessContinue;
}

int32_t TaskAdvance::HaltSupportForceShort(ScenTask& task, const KSRouteOutput& routeAhead) {
    ScenRealForce* force = task.GetSubjectForce();
    const CKepVector<KSPoint<int32_t>>& points = routeAhead.GetWayPoints();
    const int32_t step = ScenRoute::GetStepLength();
    // Besides guarding the division by the step length below, this leaves a force that reports to
    // a player where its orders put it.
    if (!force || points.empty() || step <= 0 || force->ReportsToPlayer())
        return kReassessContinue;
    const int32_t current = static_cast<int32_t>(points.size()) - 1;
    // Counts back from the last point by the extent plus the margin, rounded up to whole steps:
    // with a step of 100 and an extent of 250, 1250 metres make 13 steps, so from index 20 the
    // stop is index 7.
    const int32_t stop = current - (step + GetMarchExtent(*force) + kStopShortMargin - 1) / step;
    if (stop < 0) {
        WithdrawFromContact(task);
        return kReassessReplan;
    }
    const CKepFloat range(GetSupportReach(*force));
    const int32_t half = ToInt(range * kFixedHalf);
    const int32_t threeQuarters = ToInt(range * kFixedThreeQuarters);
    const KSPoint<int32_t> target = task.GetLocation();
    KSPoint<int32_t> halt = force->GetLocation();
    // A force already closer than three quarters of its reach halts where it stands: with a reach
    // of 10000, that is anywhere under 7500 metres.
    if (!(halt - target).IsShorterThan(threeQuarters)) {
        const KSPoint<int32_t>& stopPoint = points[static_cast<size_t>(stop)];
        const int32_t distance = DistanceBetween(stopPoint, target);
        // A stop point within half the reach is too close, so the halt moves back by as many steps
        // as it lies from the target: index 70 at 1500 metres with a step of 100 becomes 55. The
        // first point is the limit.
        const int32_t pulledBack = stop - distance / step;
        halt = distance > half ? stopPoint : points[static_cast<size_t>(pulledBack > 0 ? pulledBack : 0)];
    }
    AbandonMissionAndDefend(task, halt, true);
    return kReassessReplan;
}
