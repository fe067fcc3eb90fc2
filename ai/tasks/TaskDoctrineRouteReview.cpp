/*
 * Decides when a task under way should get a new formation or a new route, and reports the
 * decision as a reassess verdict. The formation checks compare doctrine, contact, disorder and
 * fatigue with the present layout, while the route checks build another path and accept it only if
 * it passes their tests. Commander ratings, force ratios and random draws set the odds, so the
 * same situation can end differently. Whenever orders change, the task is also flagged to rebuild
 * its formation, and callers learn of it through the verdict. A task without a subject force or
 * group values is left as it is.
 */
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// Raw values count 4096 as 1, so these two bounds run from 0.5 to 1.5 and centre a commander's
// effect on 1.
constexpr CKepFloat kLeastResolve = CKepFloat::FromRaw(2048);
constexpr CKepFloat kMostResolve = CKepFloat::FromRaw(6144);
// An H-hour missed by this long or more is beyond saving by a new formation.
constexpr int32_t kHopelessLateness = 120;
// Chance of re-laying a stopped formation in contact, per minute of its echelon's orders time.
constexpr CKepFloat kRelayChance = CKepFloat::FromRaw(10240);
// A sub-group this much more tired than its group or its head asks for a new layout.
constexpr CKepFloat kFatigueMargin = CKepFloat::FromRaw(1352);
// A detour may take up to this much longer than the present route, more when the force is shaken.
constexpr CKepFloat kLeastDetourStretch = CKepFloat::FromRaw(5120);
// Twice the present time, the upper end for a force at full disorder; the lower end is 1.25 times.
constexpr CKepFloat kMostDetourStretch = CKepFloat(2);
// Base avoidance for building a detour; the disorder ratio is added to it, so a shaken force asks
// for a wider berth.
constexpr CKepFloat kDetourAvoidance = CKepFloat(2);
// How much of the detour's start must leave the present route.
constexpr CKepFloat kDetourShare = CKepFloat::FromRaw(1352);
// About a third of the route's length is compared with the detour, but no less than the floor
// below, so that a short route still gets a meaningful comparison.
constexpr CKepFloat kDetourStretchShare = CKepFloat::FromRaw(1352);
constexpr int32_t kLeastDetourCompare = 2000;
// A strong force takes an engaged unit's task to end sooner: above each ratio, the share of its time.
constexpr struct {
    // Entries must stay in falling order of ratio, because the lookup takes the first one that the
    // force ratio exceeds.
    CKepFloat ratio;
    CKepFloat share;
} kEngagedTimeShares[] = {{CKepFloat(10), CKepFloat::FromRaw(1024)},
                          {CKepFloat(7), CKepFloat::FromRaw(2048)},
                          {CKepFloat(5), CKepFloat::FromRaw(3072)}};

// A force without a commander rates 0, which puts the interpolations built on it at their low end
// instead of failing.
CKepFloat CommanderRating(const ScenRealForce& force, CKepFloat (ScenCommander::*rating)() const) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? (commander->*rating)() : CKepFloat();
}

// Whether a task with an H-hour can still make it with a new formation: hopeless at two hours
// late, otherwise a draw that fails the more often the later it would be.
bool CanMeetHHour(ScenTask& task, const ForceGroupValues& values, KSDuration echelon) {
    if (!task.HasHHourWindow())
        return true;
    const KSDateTime now = ScenScenario::NowOrStart();
    const KSDateTime hHour = task.GetObjectiveTime();
    // The extra minute counts the H-hour minute itself as usable, so one minute is left when the
    // H-hour is now. An H-hour already past leaves 0.
    const int32_t left = hHour >= now ? ((hHour + KSDuration(1)) - now).GetMinutes() : 0;
    // Travel is taken at the group's slowest normal rate, and the echelon's time is counted twice
    // on top of it.
    const int32_t need = task.GetRouteTravelTime(values.slowestMoveRate[kMoveRateNormal]).GetMinutes() +
                         2 * echelon.GetMinutes();
    if (need <= left)
        return true;
    const int32_t late = need - left;
    if (late >= kHopelessLateness)
        return false;
    // With 90 minutes needed and 30 left, the task would be 60 late and passes with a chance of
    // (120 - 60) / 120, or one half.
    return KSRandom::Next() <= CKepFloat(kHopelessLateness - late) / CKepFloat(kHopelessLateness);
}

// Without a doctrine for the task the value passed as current comes back unchanged, so what a
// caller passes there is also its fallback.
int32_t ChooseFormation(ScenTask& task, ScenForceSituation* situation, int32_t current) {
    const PlanDoctrine* doctrine = PlanDoctrine::ForTask(task);
    return doctrine ? doctrine->ChooseFormation(task, situation, current, CriterionValues{}) : current;
}

// Sets the rebuild flag and hands back the matching verdict together, so that a caller cannot
// report changed orders without the flag.
int32_t MarkFormationChanged(ScenTask& task) {
    task.SetRebuildFormation(true);
    return kReassessOrdersChanged;
}

// A force this close to its location, against its echelon's short distance and its own length,
// keeps its route.
bool IsTooCloseToChangeRoute(const ScenTask& task, const ScenRealForce& force,
                             const ForceGroupValues& values) {
    // Before a formation exists, the length is taken from the group's values instead of the
    // laid-out column.
    const ScenForceFormation* formation = task.GetFormation();
    const int32_t length = formation ? formation->GetColumnLength() : GetFormationExtent(values);
    const int32_t reach = GetEchelonDistanceShort(force, &values) + length;
    return (task.GetLocation() - force.GetLocation()).IsShorterThan(reach);
}

// Whether a plan may change its route at all: a draw against the chance, and not while it moves as
// part of its superior's formation.
bool MayChangeRoute(const ScenMissionPlan& plan, CKepFloat chance) {
    // The draw comes first, so it is spent even when the superior's formation then rules the
    // change out.
    return KSRandom::Next() <= chance && !plan.IsWithinSuperiorFormation(nullptr);
}

bool BuildDetour(ScenTask& task, ScenRealForce& force, const ForceGroupValues& values, CKepFloat disorder,
                 int32_t routeType, KSRouteOutput& detour) {
    const int32_t cover = routeType == kRouteCovered || routeType == kRouteSafest ? 1 : 0;
    const CKepVector<KSPoint<int32_t>>& points = task.GetPoints();
    const ScenRoute::WayPoints wayPoints(points.data(), points.size());
    // Tries the path builder's option 0 and then 1, and keeps the first path found. The output is
    // cleared before each try so that nothing of a failed attempt remains in the next.
    for (int32_t option = 0; option < 2; ++option) {
        detour.Clear();
        if (ScenRoute::BuildPath(&force, detour, kDetourAvoidance + disorder, cover, option,
                                 force.GetLocation(), wayPoints, &values))
            return true;
    }
    return false;
}

// Whether the detour leaves the present route enough over its first stretch, by a share the
// commander's steadiness and boldness set with a draw for its sign.
bool DivergesEnough(const ScenTask& task, const ScenRealForce& force, const KSRouteOutput& detour) {
    // A rating of 0 gives a spread of 0.1 and a rating of 1 gives none. With the coin flip for its
    // sign, the base share of 0.33 becomes about 0.43 or 0.23 before boldness multiplies it.
    CKepFloat spread = (CKepFloat(1) - CommanderRating(force, &ScenCommander::GetRating5)) / CKepFloat(10);
    if (KSRandom::Next() < kFixedHalf)
        spread = -spread;
    const CKepFloat boldness =
        FixedInterpolate(CommanderRating(force, &ScenCommander::GetRating2), kLeastResolve, kMostResolve);
    const CKepFloat share = (spread + kDetourShare) * boldness;
    // A route of length 3000 would give about 990 and is raised to 2000, while one of 10000 gives
    // about 3300.
    const int32_t stretch =
        std::max(ToInt(kDetourStretchShare * CKepFloat(task.GetRoutePathLength())), kLeastDetourCompare);
    return task.RouteDivergesFrom(detour, stretch, share);
}

// A ratio of 8 fails the test against 10 but passes the one against 7, so half the time remains.
// The comparison is strict: a ratio of exactly 5 keeps the full time.
KSDuration ScaleByStrength(KSDuration time, CKepFloat ratio) {
    for (const auto& entry : kEngagedTimeShares)
        if (ratio > entry.ratio)
            return time * entry.share;
    return time;
}

// Whether an engaged unit whose objective the detour passes near holds the force back.
bool EngagedUnitHoldsBack(const ScenTask& task, ScenRealForce& force, const ForceGroupValues& values,
                          const ScenForceSituation& situation, const KSRouteOutput& detour,
                          const ScenRealForce& unit) {
    // The objective is the mission task of the plan behind the unit's current task, not that task
    // itself. If any link is missing, the unit cannot hold the force back.
    const ScenTask* current = unit.GetCurrentTask();
    const ScenMissionPlan* unitPlan = current ? current->GetMissionPlan() : nullptr;
    const ScenTask* objective = unitPlan ? unitPlan->GetMissionTask() : nullptr;
    if (!objective)
        return false;
    // The short echelon distance applies when the task's H-hour lies after the start, otherwise
    // the ordinary one.
    const int32_t reach = situation.taskHHourAfterStart ? GetEchelonDistanceShort(force, &values)
                                                        : GetEchelonDistance(force, &values);
    const KSPoint<int32_t> target = objective->GetLocation();
    const CKepVector<KSPoint<int32_t>>& points = detour.GetWayPoints();
    // Only the detour's way points are measured, so a leg that passes the target between two
    // points does not count.
    if (std::none_of(points.begin(), points.end(),
                     [&](const KSPoint<int32_t>& point) { return (point - target).IsShorterThan(reach); }))
        return false;
    const ScenMissionPlan* plan = task.GetMissionPlan();
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    // The estimate rests on the values of the plan's mission task, not on those of the task being
    // rerouted.
    const ForceGroupValues* missionValues = mission ? mission->GetForceGroupValues(false) : nullptr;
    const KSDateTime now = ScenScenario::NowOrStart();
    const int32_t left = (objective->GetEndTime() - now).GetMinutes();
    const KSDuration estimate =
        missionValues ? EstimateTaskCompletionTime(force, *missionValues, CKepFloat(1), now, nullptr, true,
                                                   kNullLocation, kNullLocation, target)
                      : KSDuration(0);
    const int32_t completion = ScaleByStrength(estimate, situation.forceRatioA).GetMinutes();
    const CKepFloat share = CKepFloat(1) - CKepFloat(left) / CKepFloat(completion);
    return TaskDoctrine::DrawsToKeepCourse(force, share);
}
} // namespace

// Looks at the force's own mission as well as the tasks it serves under, so a unit supporting an
// attack or probe counts too.
bool TaskDoctrine::IsInOffensive(const ScenRealForce& force) {
    return force.IsMissionTaskType(kTaskAttack) || force.IsMissionTaskType(kTaskProbe) ||
           force.IsUnderTaskType(kTaskAttack, nullptr) || force.IsUnderTaskType(kTaskProbe, nullptr);
}

// Multiplies the share by two commander factors and draws against the product. Factors of 1 and
// 1.5 with a share of 0.5 give a chance of 0.75; a product of 1 or more makes the result certain,
// and a negative share rules it out.
bool TaskDoctrine::DrawsToKeepCourse(const ScenRealForce& force, CKepFloat share) {
    const CKepFloat boldness =
        FixedInterpolate(CommanderRating(force, &ScenCommander::GetRating2), kLeastResolve, kMostResolve);
    const int32_t mode = KSRandom::Next() < kFixedHalf ? 1 : 0;
    const CKepFloat steadiness = FixedInterpolate(CommanderRating(force, &ScenCommander::GetRating5),
                                                  kLeastResolve, kMostResolve, mode);
    return KSRandom::Next() <= boldness * steadiness * share;
}

// Works in stages: a route must exist or be planned, the H-hour must still be within reach, and
// then doctrine picks a formation. Only when doctrine keeps the present type can contact or
// disorder lead to laying the same type out again.
int32_t TaskDoctrine::ReviewFormation(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!force || !values)
        return kReassessContinue;
    const int32_t current = task.GetFormationType();
    if (!task.HasRoute())
        task.PlanRoute();
    if (!task.HasRoute())
        return kReassessContinue;
    const KSDuration echelon = EstimateEchelonDuration(*values, CKepFloat(1));
    // Leaving here also skips the release from a halt at the end, as do the earlier returns.
    if (!CanMeetHHour(task, *values, echelon))
        return kReassessContinue;
    int32_t verdict = kReassessContinue;
    const int32_t formation = ChooseFormation(task, nullptr, current);
    if (formation != current) {
        task.SetFormationType(formation);
        // Full depth goes with the road column only, so it has to be reset whenever the type
        // changes.
        task.SetFullDepth(formation == kFormationRoadColumn);
        verdict = MarkFormationChanged(task);
    } else {
        const ScenForceSituation& situation = task.GetSituation(false);
        const bool contact = situation.IsInContactHere() || situation.IsInContactAtObjective();
        // Disorder counts only when disordered units outnumber halted ones, and not during an
        // offensive. Contact asks for a new layout even then.
        const bool disordered = situation.disorderedCount > situation.haltedCount && !IsInOffensive(*force);
        // The chance is 2.5 divided by the echelon's minutes: 50 minutes give 0.05 per review, so
        // larger, slower groups are disturbed less often.
        if (!situation.subjectMovedRecently && (contact || disordered) &&
            KSRandom::Next() < kRelayChance / CKepFloat(echelon.GetMinutes()))
            verdict = MarkFormationChanged(task);
    }
    // Reached with either verdict, so a halted force resumes even if its formation stays as it
    // was.
    if (force->GetRoutStatus() == kRoutHalted)
        force->ResumeFromHalt();
    return verdict;
}

// Compares the head of each sub-group with the more tired of group and force, plus about 0.33.
// With 0.4 and 0.2 the limit is 0.73, and the first head above it settles the matter.
int32_t TaskDoctrine::CheckSubGroupFatigue(ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const ScenForceFormation* formation = task.GetFormation();
    if (!force || !values || !formation)
        return kReassessContinue;
    const CKepFloat limit =
        std::max(values->ratings[ForceGroupValues::kFatigue], force->GetFatigue()) + kFatigueMargin;
    for (const auto& entry : formation->GetSubGroups()) {
        const ScenFormationSubGroup* group = entry.Get();
        const ScenRealForce* head = group ? group->GetSubject() : nullptr;
        // The role test relies on the order of the role values: those after the right guard are
        // ignored, however tired.
        if (head && group->GetRole() <= kRoleRightGuard && head->GetFatigue() > limit)
            return MarkFormationChanged(task);
    }
    return kReassessContinue;
}

// Replaces the task's route with a freshly queried one if the force is in good order, the draw
// allows it and the location is not too near. The old route stays until the query has succeeded.
int32_t TaskDoctrine::RerouteTask(ScenMissionPlan& plan, ScenTask& task, CKepFloat chance,
                                  int32_t routeType) {
    ScenRealForce* force = task.GetSubjectForce();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!force || !values || !IsInGoodOrder(force->GetRoutStatus()))
        return kReassessContinue;
    if (!MayChangeRoute(plan, chance) || IsTooCloseToChangeRoute(task, *force, *values))
        return kReassessContinue;
    const CKepFloat draw = KSRandom::Next();
    // A route type given by the caller stands. Otherwise, with a force rating of 0.7, a draw of
    // 0.6 takes avoidance and one of 0.8 the safest route.
    if (routeType == kRouteUnspecified)
        routeType = draw <= task.GetSituation(false).forceRating ? kRouteAvoidance : kRouteSafest;
    KSRouteOutput route;
    if (!task.RouteQueryA(route, routeType, 0))
        return kReassessContinue;
    task.SetRoutePath(route);
    return MarkFormationChanged(task);
}

// Builds a detour aside and applies it only after it passes on time, on divergence and against
// each attacker. The task's route and formation stay untouched until then.
int32_t TaskDoctrine::TryDetour(ScenMissionPlan& plan, ScenTask& task, CKepFloat chance, int32_t routeType) {
    ScenRealForce* force = task.GetSubjectForce();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!MayChangeRoute(plan, chance) || !force || !values || IsTooCloseToChangeRoute(task, *force, *values))
        return kReassessContinue;
    ScenForceSituation& situation = task.GetSituation(false);
    KSRouteOutput present;
    task.GetRoutePathBeyond(present, 0);
    // One speed serves both routes, so their times differ by path alone. It is the group's slowest
    // rate, scaled for its personnel and present formation.
    const CKepFloat speed =
        values->slowestMoveRate[task.GetMoveRate() == kMoveRateMax ? kMoveRateMax : kMoveRateNormal] *
        GetEchelonScaledValue(values->personnel, task.GetFormationType());
    const KSDuration presentTime = present.GetDuration(speed);
    const KSDuration taskTime = EstimateTaskDuration(*force, *values, CKepFloat(1));
    const CKepFloat stretch =
        FixedInterpolate(situation.disorderRatio, kLeastDetourStretch, kMostDetourStretch);
    KSRouteOutput detour;
    if (!BuildDetour(task, *force, *values, situation.disorderRatio, routeType, detour))
        return kReassessContinue;
    // The task's own time is added on the detour's side only. With 100 minutes on the present
    // route, a stretch of 1.25 and 20 minutes for the task, the detour may take up to 105.
    if (detour.GetDuration(speed) + taskTime > presentTime * stretch)
        return kReassessContinue;
    // An empty attacker list ends the attempt too, so a detour is taken only with attackers on
    // record.
    if (!DivergesEnough(task, *force, detour) || situation.attackers.empty())
        return kReassessContinue;
    // One attacker that holds the force back is enough to drop the detour; null entries are passed
    // over.
    for (const CPtr<ScenRealForce>& unit : situation.attackers)
        if (unit && EngagedUnitHoldsBack(task, *force, *values, situation, detour, *unit))
            return kReassessContinue;
    task.SetRoutePath(detour);
    task.SetRebuildFormation(true);
    // Chosen after the new path is set, with the situation at hand. Passing the unspecified type
    // means the present formation is not offered as the fallback.
    task.SetFormationType(ChooseFormation(task, &situation, kFormationUnspecified));
    return kReassessOrdersChanged;
}
