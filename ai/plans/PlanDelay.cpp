/*
 * Decides whether a delaying force holds its present delay position or falls back a bound, and
 * builds the one task for it. MakePlan takes the route from the objective, or searches one, cuts
 * it at the chosen position and asks the delay task doctrine about that remainder. The answer
 * leads to PlanNextBound or HoldFinalPosition. The objective's route is the state carried between
 * plans: it is rewritten to what still lies ahead, so each step that moves the position must also
 * update or clear it.
 */
#include "ai/plans/PlanDelay.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/planning/Positions.h"
#include "ai/planning/RouteRequests.h"
#include "ai/plans/PlanAdvance.h"
#include "ai/tasks/TaskDelay.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int32_t kShortestBound = 1500;
constexpr CKepFloat kRatioMargin = CKepFloat::FromRaw(410); // 0.1
// Without enemy this near, a force falls back by a plain move.
constexpr int32_t kEnemyNearRange = 2000;
// The terrain the bound's ground is averaged over: use 0, level 2, formation 9.
constexpr int32_t kDelayTerrainUse = 0;
constexpr int32_t kTerrainLevel = 2;
constexpr int32_t kTerrainFormation = 9;

// A route for the task's move on a Quickest search, the task then set to avoid the enemy: its
// travel minutes, 0 when there is none.
int32_t PlanQuickestRoute(ScenMissionPlan& plan, ScenTask& task, KSRouteOutput& route) {
    // The route type is switched only for the search and then left at avoidance, whatever it was
    // before. Success is judged by the points found, not by the travel time.
    task.SetRouteType(kRouteQuickest);
    const int32_t travel = PlanAdvance::PlanForceMoveRoute(route, plan, &task);
    task.SetRouteType(kRouteAvoidance);
    return route.GetPointCount() == 0 ? 0 : travel;
}

// The metres of ground a bound D away covers where the force stands: the bound and half the depth
// of the group in a Vee, weighed by how the ground lets it move.
int32_t BoundGround(const ScenTask& task, const ScenRealForce& force, int32_t distance) {
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    const int32_t depth = vee ? ToInt(vee->GetTotalDepth(task.GetPersonnel(), true)) : 0;
    // A bound of 1500 m with a Vee 400 m deep gives 1500 + 200 = 1700 m, which the average terrain
    // factor then scales. Without a scenario the depth counts as 0, and without a terrain table
    // the radius is returned unscaled.
    const int32_t radius = distance + depth / 2;
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return radius;
    return ToInt(CKepFloat(radius) * terrain->GetAverageTerrainFactor(kDelayTerrainUse, force.GetLocation(),
                                                                      kTerrainLevel, kTerrainFormation,
                                                                      radius));
}

bool IsEnemyNear(const ScenRealForce& force) {
    const ScenSide* side = force.GetSide();
    // A force without a side has no intel to ask, so no enemy counts as near.
    if (!side)
        return false;
    std::vector<GridLoc> cells;
    side->GetIntelCellSummary(GridLoc(force.GetLocation()), kEnemyNearRange, cells);
    return !cells.empty();
}

// Whether the delaying force must fall back from the position, asked of the mission task with the
// route ahead given it for the question's length.
bool MustFallBack(ScenTask& mission, const KSPoint<int32_t>& position, const KSRouteOutput& ahead,
                  KSPoint<int32_t>& fallBack) {
    const TaskDoctrine* doctrine = TaskDoctrine::ForTaskType(kTaskDelay);
    const auto* delay = dynamic_cast<const TaskDelay*>(doctrine);
    if (!delay)
        return false;
    // The mission's own route must be copied before SetPath overwrites it. Afterwards it is put
    // back, or cleared if there was none, so that the question leaves no trace on the mission.
    const bool hadRoute = mission.HasRoute();
    KSRouteOutput saved;
    if (hadRoute)
        mission.GetRoute().CopyPath(saved, false);
    mission.GetRoute().SetPath(ahead);
    const bool must = delay->ShouldFallBack(position, mission, ahead, fallBack);
    if (hadRoute)
        mission.GetRoute().SetPath(saved);
    else
        mission.ClearRoute();
    return must;
}
} // namespace

void PlanDelay::InitProportions(FormationWeights& weights, int32_t, CKepFloat divisor) const {
    weights.eligibleA = 0;
    // A share of 0.25 puts about 0.2875 on keys 2 and 5; a share of 0.9 would come to 1.035 there
    // and is held to 1.0.
    const CKepFloat share = weights.weight / divisor;
    SetProportions(weights,
                   {share, share, RaisedShare(share), CKepFloat(), share, RaisedShare(share), share});
}

int32_t PlanDelay::MakePlan(ScenMissionPlan& plan) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* mission = plan.GetMissionTask();
    ScenTask* objective = plan.GetObjectiveTask();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !mission || !objective || !core)
        return kNoPlan;
    const MissionRelease finish(plan);
    // The task begins as a defence, which suits a position that is held; PlanNextBound changes its
    // type when the force is to fall back.
    ScenTask* task = CreateStandardTask(plan, kTaskDefend);
    if (!task)
        return finish(kNoPlan);
    KSRouteOutput route;
    const bool routed = objective->HasRoute();
    KSPoint<int32_t> position = force->GetLocation();
    if (routed) {
        objective->GetRoute().CopyPath(route, false);
        // The first waypoint replaces the force's own location as the place to delay from; an
        // unrouted objective leaves the force's location in use.
        position = route.GetWayPoints()[0];
    }
    // The delay route begins where the force is to delay: it defends there.
    if (IsWithinArrivalTolerance(mission->GetLocation(), position, GetCorePersonnel(plan)))
        return StartDefendTask(plan, task, kNullLocation, KSDuration(0));
    // The arrival test above looks at the raw start of the route; only from here on does the
    // chosen ground near it count.
    position = ChoosePositionNear(position, *core, 0, true);
    if (!routed && PlanQuickestRoute(plan, *task, route) == 0)
        return finish(kAbandonNoValidRoute);
    KSRouteOutput ahead;
    TrimRouteFrom(*task, route, ahead, position);
    // Set before the decision because HoldFinalPosition leaves this route on the objective when
    // the defence starts at once; PlanNextBound puts a shorter one in its place or clears it.
    objective->GetRoute().SetPath(ahead);
    KSPoint<int32_t> fallBack = kNullLocation;
    if (MustFallBack(*mission, position, ahead, fallBack))
        return finish(PlanNextBound(plan, *task, route, fallBack));
    return finish(HoldFinalPosition(plan, *task, position, route));
}

bool PlanDelay::TrimRouteFrom(const ScenTask& task, const KSRouteOutput& route, KSRouteOutput& out,
                              const KSPoint<int32_t>& position) {
    const int32_t last = route.GetPointCount() - 1;
    // With five points and the position nearest the last, index 4, the cut steps back to 3 and
    // keeps points 3 and 4, so there is still a leg to measure. A cut at index 0, or below it for
    // a one-point route, takes the whole route.
    int32_t first = route.NearestPointIndex(position.GetX(), position.GetY());
    if (first == last)
        --first;
    if (first > 0)
        route.CopySection(out, first, last);
    else
        out = route;
    const ScenRealForce* force = task.GetSubjectForce();
    if (!force || out.GetPointCount() == 0)
        return false;
    // The copied section is measured afresh between its own end points, for the strength of the
    // task's group.
    KSRouteInput request;
    const auto& points = out.GetWayPoints();
    PrepareRouteSearch(request, *force, points.front(), points.back(), task.GetForceGroupValues(false),
                       CKepFloat(1), CKepFloat(1), 0, 0, nullptr);
    return out.Evaluate(request);
}

int32_t PlanDelay::HoldFinalPosition(ScenMissionPlan& plan, ScenTask& task, const KSPoint<int32_t>& position,
                                     const KSRouteOutput& route) const {
    task.SetLocation(position);
    task.SetRouteType(kRouteAvoidance);
    // A result of 0 means that the defence has started; any other result leads to the second
    // attempt, where the force stands. MakePlan has already checked that the plan has a force and
    // an objective.
    if (StartDefendTask(plan, &task, kNullLocation, KSDuration(0)) == 0)
        return 0;
    const ScenRealForce* force = plan.GetForce();
    ScenTask* objective = plan.GetObjectiveTask();
    task.SetLocation(force->GetLocation());
    // The given route serves only if it starts exactly at the force's location; otherwise a new
    // one is searched, and without one the plan is abandoned.
    if (route.GetPointCount() > 0 && route.GetWayPoints()[0] == force->GetLocation()) {
        objective->GetRoute().SetPath(route);
    } else {
        KSRouteOutput back;
        if (PlanQuickestRoute(plan, task, back) == 0)
            return kAbandonNoValidRoute;
        objective->GetRoute().SetPath(back);
    }
    return StartDefendTask(plan, &task, kNullLocation, KSDuration(0));
}

int32_t PlanDelay::PlanNextBound(ScenMissionPlan& plan, ScenTask& task, const KSRouteOutput& route,
                                 const KSPoint<int32_t>& fallBack) const {
    ScenRealForce* force = plan.GetForce();
    ScenTask* objective = plan.GetObjectiveTask();
    ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !objective || !core)
        return kNoPlan;
    const int32_t count = route.GetPointCount();
    if (count > 0)
        task.GetRoute().SetPath(route);
    task.SetTaskType(kTaskWithdraw);
    // The weaker the force, the longer the bound. A bound of 1500 m over 1700 m of ground at a
    // route step of 118 m makes about 14.4 steps, so 14 or 15 are drawn and the index is 13 or 14.
    const int32_t distance = GetBoundDistance(task.GetSituation(false).forceRatioA);
    int32_t bound = count > 0 ? DrawBoundIndex(BoundGround(task, *force, distance), GetRouteStep()) : 0;
    // The drawn index counts from the start of the route, so the place the force falls back from
    // is added: index 3 drawn and a fall back point nearest index 2 give index 5.
    if (count > 0 && fallBack != kNullLocation)
        bound += route.NearestPointIndex(fallBack.GetX(), fallBack.GetY());
    KSPoint<int32_t> location = objective->GetLocation();
    KSRouteOutput remaining;
    // A bound that reaches the last point or passes it, or a plan without a route, leaves the
    // objective's own location as the goal.
    if (count > 0 && bound < count - 1) {
        route.CopySection(remaining, bound, count - 1);
        location = ChoosePositionNear(remaining.GetWayPoints()[0], *core, 0, true);
    }
    // At the objective nothing of the delay route remains. Short of it, the rest is cut again at
    // the chosen location, which may lie off the bound's own waypoint.
    if (location == objective->GetLocation()) {
        objective->ClearRoute();
    } else {
        KSRouteOutput beyond;
        TrimRouteFrom(task, remaining, beyond, location);
        objective->GetRoute().SetPath(beyond);
    }
    task.SetLocation(location);
    if (IsWithinArrivalTolerance(force->GetLocation(), location, task.GetPersonnel()))
        return StartDefendTask(plan, &task, kNullLocation, KSDuration(0));
    // The type has to be settled before the route is planned, because PlanForceMoveRoute is given
    // this task.
    if (!IsEnemyNear(*force))
        task.SetTaskType(kTaskMove);
    KSRouteOutput move;
    const int32_t travel = PlanAdvance::PlanForceMoveRoute(move, plan, &task);
    if (travel == 0)
        return kAbandonNoValidRoute;
    task.GetRoute().SetPath(move);
    if (const ForceGroupValues* values = task.GetForceGroupValues(false)) {
        // A start at 10:00 with 20 minutes for the task, 10 for the echelon and 61 of travel gives
        // 10:00 + 20 + 10 + 60 = 11:30. The estimate can only bring the end time forward, never
        // push it back, and an objective time later than the arrival is drawn in with it.
        const KSDateTime arrival = task.GetStartTime() + EstimateTaskDuration(*force, *values, CKepFloat(1)) +
                                   EstimateEchelonDuration(*values, CKepFloat(1)) + KSDuration(travel - 1);
        if (arrival < task.GetEndTime()) {
            task.SetEndTime(arrival);
            if (task.GetObjectiveTime() > arrival)
                task.SetHHour(arrival);
        }
    }
    return StartPlanTask(plan, task);
}

int32_t PlanDelay::GetBoundDistance(CKepFloat forceRatio) {
    // From a ratio of 1.0 up the interpolation is skipped and the factor is 1, or 1500 m. Below
    // that the ratio less 0.1 is interpolated between the factors 1 and 3, so the longest bound is
    // 3 x 1500 = 4500 m.
    const CKepFloat factor = forceRatio >= CKepFloat(1)
                                 ? CKepFloat(1)
                                 : FixedInterpolate(forceRatio - kRatioMargin, CKepFloat(1), CKepFloat(3), 1);
    return ToInt(CKepFloat(kShortestBound) * factor);
}

int32_t PlanDelay::DrawBoundIndex(int32_t metres, int32_t step) {
    // The fraction is rounded at random, so equal bounds do not always end at the same point: 2400
    // m at a step of 1000 m is 2.4 steps, drawn as 2 or 3, which gives index 1 or 2. A step of 0,
    // as GetRouteStep returns without a terrain table, gives index 0.
    const int32_t steps = RandomRound(step > 0 ? CKepFloat(metres) / CKepFloat(step) : CKepFloat());
    return std::max(steps - 1, 0);
}
