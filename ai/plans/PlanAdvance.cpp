/*
 * Plans and times the move of a force. Planning first looks for a reason not to march, such as
 * being there already, a reorganisation or a hasty attack, and only then makes one task for the
 * whole force and splits it into route groups. The route comes from the mission where it can be
 * reused, else from a search that speeds the move up when it would arrive late. The choice of
 * formation weighs the threat along the route against a random draw, so it uses up random numbers
 * and can differ between calls.
 */
#include "ai/plans/PlanAdvance.h"

#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ForceRating.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "ai/planning/SupportTasks.h"
#include "ai/plans/GroupMoveTimes.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
// The threat of the ground by the control grid's state: own, empty, enemy seen now, enemy seen
// before, both.
constexpr std::array<CKepFloat, 5> kCellThreats{FixedRaw(0), FixedRaw(205), FixedRaw(8192), FixedRaw(819),
                                                FixedRaw(4096)};
// Route points looked at beyond the formation's half depth.
constexpr int32_t kThreatLookAhead = 20;
constexpr CKepFloat kSuperiorRatio = CKepFloat(3);
constexpr CKepFloat kSuperioritySpan = CKepFloat(10);
// The part of the threat that is ignored before the draw: 0.2 as a rule, and 1 for a task whose
// H-hour lies after its start.
constexpr CKepFloat kDeployThreshold = FixedRaw(819);
constexpr CKepFloat kWaitingDeployThreshold = CKepFloat(1);

// The mean threat of the ground over the first route points the formation will cover with some
// way ahead, or of the force's own ground without a route.
CKepFloat RouteThreat(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenSide* side = force ? force->GetSide() : nullptr;
    if (!side)
        return CKepFloat();
    const auto& points = task.GetRoute().GetPoints();
    const int32_t count = static_cast<int32_t>(points.size());
    if (count == 0)
        return PlanAdvance::GetCellThreat(side->GetCellState(force->GetLocation()));
    const ScenForceFormation* formation = task.GetFormation();
    const int32_t step = PlanDoctrine::GetRouteStep();
    const int32_t halfDepth = formation && step > 0 ? formation->GetColumnLength() / step : 0;
    // A column length of 1000 with a route step of 100 gives 10 points, and the look-ahead makes
    // it 30; a shorter route is looked at whole. The empty route has returned above, so the
    // division below has at least one point.
    const int32_t looked = std::min(count, halfDepth + kThreatLookAhead);
    int64_t sum = 0;
    for (int32_t index = 0; index < looked; ++index)
        sum += PlanAdvance::GetCellThreat(side->GetCellState(points[static_cast<size_t>(index)])).GetRaw();
    // The mean is taken on raw values, summed in 64 bits. Two points in own ground and one where
    // the enemy is seen now give (0 + 0 + 8192) / 3 = 2730, about 0.67.
    return CKepFloat::FromRaw(static_cast<int32_t>(sum / looked));
}

CKepFloat CommanderCaution(const ScenTask& task) {
    const ScenRealForce* force = task.GetSubjectForce();
    const ScenCommander* commander = force ? force->GetCommander() : nullptr;
    // The factor lies between 0.5 and 2; a force without a commander is treated as having a rating
    // of zero.
    return FixedInterpolate(commander ? commander->GetRating2() : CKepFloat(), FixedRaw(2048), FixedRaw(8192),
                            1);
}

// Well superior forces feel the threat less: by half from a ratio of 13.
CKepFloat SuperiorityFactor(CKepFloat ratio) {
    if (ratio <= kSuperiorRatio)
        return CKepFloat(1);
    // The excess is held to 1, so a ratio beyond 13 brings no further relief. A ratio of 8 gives
    // (8 - 3) / 10 = 0.5, halfway.
    const CKepFloat excess = std::min((ratio - kSuperiorRatio) / kSuperioritySpan, CKepFloat(1));
    return FixedInterpolate(excess, FixedRaw(2048), CKepFloat(1), 1);
}

// The time a force in retreat or rout needs before it can move.
KSDuration RecoveryTime(const ScenRealForce& force) {
    const int32_t status = force.GetRoutStatus();
    if (IsRetreatingStatus(status))
        return force.GetStrengthDuration();
    if (IsRoutedStatus(status))
        return force.GetStrengthDuration2();
    return KSDuration(0);
}

// The time orders take down a formation's chain, the slower the less effective its head.
KSDuration OrdersTime(const ScenRealForce& force, const ForceGroupValues& values, bool noOrdersDelay) {
    const ScenScenario* scenario = ScenScenario::Get();
    const CKepFloat factor = scenario ? scenario->GetOrdersDelay() : CKepFloat();
    // A single unit has no chain to pass orders down, and without a scenario the factor stays
    // zero, which also means no delay.
    if (values.unitCount <= 1 || factor <= CKepFloat() || noOrdersDelay)
        return KSDuration(0);
    const KSDuration chain = GetOrdersChainDelay(GetForceEchelon(force));
    const CKepFloat slowness = FixedInterpolate(force.GetEffectiveness(), FixedRaw(2048), FixedRaw(6144), 1);
    // A chain delay of 30 minutes with a slowness of 1.5 and a scenario factor of 1 makes 45
    // minutes.
    return KSDuration(ToInt(CKepFloat(chain.GetMinutes()) * (slowness * factor)));
}

// The minutes of the route for the group at the move rate: a formation at the group's slowest
// rate scaled by its size and formation, a single force at its template's rate.
int32_t TravelMinutes(const KSRouteOutput& route, const ScenRealForce& force, ScenForceGroup* group,
                      int32_t moveRate, int32_t formationType) {
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    const bool isFormation = group && !group->GetDirectSubUnits().empty();
    return route.GetDuration(GetGroupSpeed(force, values, isFormation, moveRate, formationType)).GetMinutes();
}

// A Quickest route in place of the route when one is found.
void TryQuickestRoute(const ScenTask& task, KSRouteOutput& route) {
    // The search fills a spare route, so that one that fails leaves the caller's route as it was.
    KSRouteOutput quickest;
    if (task.RouteQueryA(quickest, kRouteQuickest, 0))
        route = quickest;
}
} // namespace

CKepFloat PlanAdvance::GetCellThreat(int32_t cellState) {
    // A state outside the table counts as no threat instead of reading past its end.
    return cellState >= 0 && cellState < static_cast<int32_t>(kCellThreats.size())
               ? kCellThreats[static_cast<size_t>(cellState)]
               : CKepFloat();
}

int32_t PlanAdvance::ChooseFormation(ScenTask& task, ScenForceSituation* situation, int32_t currentFormation,
                                     const CriterionValues& multipliers,
                                     std::optional<CKepFloat> heading) const {
    // The threat is built up as a product: ground, commander, contact, then balance of forces. The
    // threshold comes off last, so the factors scale the whole threat and not just what exceeds
    // it.
    CKepFloat threat = RouteThreat(task) * CommanderCaution(task);
    const ScenForceSituation& seen = situation ? *situation : task.GetSituation(false);
    // Contact at least doubles the threat as long as the share is not negative: a weighted share
    // of 0.5 gives 2 * (1 + 0.5) = 3 times.
    if (seen.IsPressed())
        threat = threat * (CKepFloat(2) * (CKepFloat(1) + seen.GetWeightedShare()));
    threat = threat * SuperiorityFactor(seen.forceRatioA);
    CKepFloat threshold = kDeployThreshold;
    if (task.IsHHourAfterStart()) {
        threat = threat / CKepFloat(2);
        threshold = kWaitingDeployThreshold;
    }
    // A threat of 0.5 leaves 0.3 after the usual threshold, and a draw above 0.3 keeps the road
    // column. With the H-hour after the start the same threat is halved to 0.25, falls below 1 and
    // leaves zero.
    threat = std::max(threat - threshold, CKepFloat());
    if (KSRandom::Next() > threat)
        return kFormationRoadColumn;
    return PlanDoctrine::ChooseFormation(task, situation, currentFormation, multipliers, heading);
}

void PlanAdvance::GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const {
    SetFootprintWeights(task, weights, FixedRaw(1024), FixedRaw(2744), kFormationRoadColumn);
    // Set after the footprint weights, so this value stands whatever that call put in the slot.
    weights[1] = CKepFloat(1);
}

void PlanAdvance::InitProportions(FormationWeights& weights, int32_t, CKepFloat divisor) const {
    weights.eligibleA = 0;
    // A weight of 0.8 over a divisor of 1 gives a share of 0.8; the raised entries would be 1.2
    // and 1.6 and are both held to 1.0.
    const CKepFloat share = weights.weight / divisor;
    SetProportions(weights, {share, share, share, share, ScaledShare(share, FixedRaw(6144)),
                             ScaledShare(share, FixedRaw(8192)), share});
}

int32_t PlanAdvance::MakePlan(ScenMissionPlan& plan) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    ScenTask* objective = plan.GetObjectiveTask();
    ScenForceGroup* second = plan.GetForceGroup2();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !mission || !objective || !second || !core)
        return kNoPlan;
    // Made after the checks, so a plan turned away above is never handed to it.
    const MissionRelease finish(plan);
    const bool inFormation = plan.CheckCoreGroup();
    // The force counts as attacking through its own mission or through an attack or probe it is
    // under. Either way the hasty attack further down is skipped.
    const bool attacking = IsAttackOrProbe(mission->GetTaskType()) ||
                           force->IsUnderTaskType(kTaskAttack, nullptr) ||
                           force->IsUnderTaskType(kTaskProbe, nullptr);
    // Within a superior's formation, standing on the mission's location does not end the move,
    // since the route then follows the objective and not the mission.
    if (force->GetLocation() == mission->GetLocation() && !inFormation)
        return StartDefendTask(plan, nullptr, kNullLocation, KSDuration(0));
    // The reorganisation is only tried for a force that passes the capability check. When it asks
    // for a new plan, planning stops here before any route is sought.
    if (IsForceCapable(*mission) && TaskDoctrine::StartReorg(*mission) == kReassessReplan)
        return 0;
    KSRouteOutput route;
    if (!inFormation) {
        // The mission's own route from the present location is preferred, and a search is made
        // only when it cannot be copied. Zero minutes is how PlanMoveRoute reports that it found
        // none.
        if (!CopyMissionRouteFrom(*mission, force->GetLocation(), route) &&
            (PlanMoveRoute(route, plan, nullptr, nullptr) == 0 || route.GetPointCount() == 0))
            return finish(kAbandonNoValidRoute);
    }
    const ForceGroupValues* values = mission->GetForceGroupValues(false);
    if (values && values->canAssault && !attacking) {
        int32_t reason = 0;
        std::vector<SlipRecord> slips;
        TaskDoctrine::TryHastyAttack(plan, *mission, reason, route, slips, false, false);
        // A reason of 0 ends the planning with the hasty attack as its outcome. Finding no enemy
        // leaves the mission as it is, while any other refusal reroutes it before the move is
        // planned.
        if (reason == 0)
            return finish(0);
        if (reason != kAbandonNoEnemy)
            TaskDoctrine::RerouteTask(plan, *mission, CKepFloat(1), kRouteUnspecified);
    }
    if (PlansSupportForItsMove(*force, plan))
        PlanSupportTasks(plan, *second, nullptr);
    ScenTask* whole = MakeWholeForceTask(plan, kMissionTaskType);
    if (!whole)
        return finish(kNoPlan);
    // In formation the whole-force task gets no points or path here; MakeRouteGroups works from
    // the objective's route.
    if (!inFormation) {
        whole->SetPoints(mission->GetPoints());
        whole->GetRoute().SetPath(route);
    }
    // An unspecified type is not copied, so it cannot overwrite the one the new task already has.
    if (mission->GetRouteType() != kRouteUnspecified)
        whole->SetRouteType(mission->GetRouteType());
    if (!whole->GetForceGroup()->GetDirectSubUnits().empty())
        MakeRouteGroups(plan, *whole, inFormation);
    return finish(0);
}

void PlanAdvance::MakeRouteGroups(ScenMissionPlan& plan, ScenTask& whole, bool inFormation) const {
    ScenTask* mission = plan.GetMissionTask();
    ScenTask* objective = plan.GetObjectiveTask();
    RouteGroupList groups;
    bool planned = false;
    if (inFormation) {
        ForceGroupValues* values = objective->GetForceGroupValues(false);
        KSRouteOutput objectiveRoute;
        objective->GetRoute().CopyPath(objectiveRoute, false);
        // In formation both the group values and the route are the objective's, so the groups are
        // laid out along the superior's path. Missing values leave the force with its undivided
        // whole-force task.
        planned = values && PlanRoute(plan, whole, *values, groups, &objectiveRoute);
    } else {
        ForceGroupValues* values = mission->GetForceGroupValues(false);
        planned = values && PlanRoute(plan, whole, *values, groups, nullptr);
    }
    if (!planned)
        return;
    // The objective's type decides, not the mission's: under an attack or probe the groups get
    // plain moves tied to the mission.
    if (IsAttackOrProbe(objective->GetTaskType()))
        MakeRouteGroupTasks(plan, groups, kTaskMove, KSDateTime(), mission);
    else
        MakeRouteGroupTasks(plan, groups, kMissionTaskType, KSDateTime(), nullptr);
}

KSDuration PlanAdvance::GetPhaseDurationA(const ScenTask& task, const ScenMissionPlan* plan,
                                          bool noOrdersDelay, int32_t routeType,
                                          ForceGroupValues* groupValues, const ScenTask* reference) const {
    const ScenRealForce* subject = task.GetSubjectForce();
    const ForceGroupValues* values = groupValues ? groupValues : task.GetForceGroupValues(false);
    if (!subject || !values)
        return KSDuration(0);
    KSPoint<int32_t> start = subject->GetLocation();
    // A task counts as starting later only when it begins more than a minute from now: at 10:00 a
    // start at 10:01 still uses the force's location, one at 10:02 the task's start point if it
    // has one. This place only decides whether there is any move; the travel time comes from the
    // task's route.
    if (task.GetStartTime() > GetNow() + KSDuration(1)) {
        const KSPoint<int32_t> approach = task.GetStartPoint();
        if (approach != kNullLocation)
            start = approach;
    }
    if (start == task.GetLocation())
        return KSDuration(0);
    // A time found here replaces the whole sum below, recovery and orders included.
    if (plan && plan->CheckCoreGroup())
        if (const auto inFormation = GetMoveTimeInFormation(*this, *plan, noOrdersDelay, reference))
            return *inFormation;
    const CKepFloat speed = values->slowestMoveRate[GetTaskMoveRate(task)] *
                            GetEchelonScaledValue(values->personnel, task.GetFormationType());
    // The three parts follow one another: 20 minutes to recover, 90 on the route and 15 for orders
    // make 125.
    return RecoveryTime(*subject) + GetTaskRouteTime(task, routeType, speed) +
           OrdersTime(*subject, *values, noOrdersDelay);
}

KSDuration PlanAdvance::GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan,
                                          bool noOrdersDelay, int32_t routeType,
                                          ForceGroupValues* groupValues, CKepFloat,
                                          const ScenTask* reference) const {
    // The values are looked up once and passed on, so the move and the preparation are timed for
    // the same group.
    ForceGroupValues* values = groupValues ? groupValues : task.GetForceGroupValues(false);
    const KSDuration move = GetPhaseDurationA(task, plan, noOrdersDelay, routeType, values, reference);
    return WithPreparation(task, values, move, CKepFloat(1));
}

int32_t PlanAdvance::PlanForceMoveRoute(KSRouteOutput& route, ScenMissionPlan& plan, const ScenTask* task) {
    const ScenRealForce* force = plan.GetForce();
    // The cast gives null both for no doctrine and for one of another kind, so either case answers
    // 0.
    const auto* advance = dynamic_cast<const PlanAdvance*>(
        ForEstabTaskType(kTaskMove, force ? force->GetEstabForce() : nullptr));
    return advance ? advance->PlanMoveRoute(route, plan, task, nullptr) : 0;
}

int32_t PlanAdvance::PlanMoveRoute(KSRouteOutput& route, ScenMissionPlan& plan, const ScenTask* task,
                                   ScenForceGroup* group) const {
    if (!task)
        task = plan.GetMissionTask();
    if (!group)
        group = plan.GetForceGroup2();
    const ScenRealForce* force = group && group->GetSubject() ? group->GetSubject() : plan.GetForce();
    if (!task || !force)
        return 0;
    const int32_t routeType = task->GetRouteType();
    // The second query, with a last argument of 1, runs only when the first finds nothing.
    if (!task->RouteQueryA(route, routeType, 0) && !task->RouteQueryA(route, routeType, 1))
        return 0;
    const int32_t formationType = task->GetFormationType();
    // The route is captured by reference, so a call after TryQuickestRoute measures the replaced
    // route.
    const auto travelAt = [&](int32_t moveRate) {
        return TravelMinutes(route, *force, group, moveRate, formationType);
    };
    const KSDateTime start = GetNow() + KSDuration(1);
    // Arriving exactly at the end is in time. At 10:00, with the end at 11:00, a move of 59
    // minutes counted from 10:01 is not late, one of 60 is.
    const auto isLate = [&](int32_t minutes) { return start + KSDuration(minutes) > task->GetEndTime(); };
    const int32_t moveRate = GetTaskMoveRate(*task);
    int32_t travel = travelAt(moveRate);
    if (!isLate(travel))
        return travel;
    // The steps go from the mildest change to the strongest: the same route at Max, then a
    // Quickest route at Normal, then that route at Max. With 100 minutes left, a route of 150 at
    // Normal and 120 at Max gives way to a Quickest one of 90 at Normal.
    if (moveRate != kMoveRateMax) {
        travel = travelAt(kMoveRateMax);
        if (isLate(travel) && routeType != kRouteQuickest) {
            TryQuickestRoute(*task, route);
            travel = travelAt(kMoveRateNormal);
            if (isLate(travel))
                travel = travelAt(kMoveRateMax);
        }
    } else if (routeType != kRouteQuickest) {
        TryQuickestRoute(*task, route);
        travel = travelAt(kMoveRateMax);
    }
    // The answer may still be late. Lateness is no failure here, so a caller that cares must
    // compare the time with the task's end itself.
    return travel;
}
