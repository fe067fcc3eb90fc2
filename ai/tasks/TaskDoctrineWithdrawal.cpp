/*
 * Chooses where a force falls back to and gives it the orders that take it there, in one of two
 * ways. Withdrawal from contact keeps the mission plan: a friendly-held objective is preferred,
 * else the side's intelligence picture is searched for a cell, and a withdraw task to that point
 * is created in the plan and started. Falling back along the route ends the mission instead and
 * has the force defend at a route point behind it. The force's reaction status and the objective's
 * formation change only once the withdraw task has started, so a failure before that leaves both
 * as they were.
 */
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/Map.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// An objective this near, held by friends and clear of the enemy, is where the force falls back.
constexpr int32_t kObjectiveFallBackReach = 3000;
constexpr int32_t kLeastFallBack = 1000;
constexpr int32_t kMostFallBack = 3000;
// About 0.33. At this share the fall-back distance is 1000 / 0.33, just over 3000 m, so the upper
// clamp takes over at about the same point.
constexpr CKepFloat kLeastFriendlyShare = FixedRaw(1352);
// Far above the 3000 m clamp, so that without a superior the fall-back distance alone sets the
// search radius.
constexpr int32_t kNoSuperiorDistance = 99999;
// Cover around the force stretches or shrinks the search.
constexpr int32_t kTerrainUseCover = 0;
constexpr int32_t kSearchLevel = 2;
constexpr CKepFloat kCasualtyAllowance = FixedRaw(819);
constexpr int32_t kAbandonNoRoute = 5;
constexpr int32_t kEndedToFallBack = 16;

// The whole depth of the force's present formation for the group's men.
int32_t GetGroupDepth(const ScenRealForce& force, const ForceGroupValues& values) {
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* effects =
        scenario ? scenario->GetFormationEffects(force.GetFormation()) : nullptr;
    // A depth of 0 is usable by the callers: the near limit then becomes two cells, and an assault
    // falls back just the distance to its route's start.
    return effects ? ToInt(effects->GetTotalDepth(values.personnel, false)) : 0;
}

// A friendly-held objective near the force and clear of the enemy; the null location otherwise.
KSPoint<int32_t> FindHeldObjective(const ScenRealForce& force, const ScenTask& objective) {
    if (objective.GetSubjectForce() == &force || IsFireSupport(objective.GetTaskType()))
        return kNullLocation;
    const int32_t distance = DistanceBetween(force.GetLocation(), objective.GetLocation());
    const ScenSideIntel* intel = force.GetSideIntel();
    const GridLoc cell(objective.GetLocation());
    // Closer than one cell the move would hardly take the force anywhere. Without the side's
    // intelligence neither the friendly hold nor the enemy's absence can be shown, so the
    // objective is refused.
    if (distance < GetGridCellSize() || distance >= kObjectiveFallBackReach || !intel ||
        intel->GetLayer4At(cell) == 0 || intel->GetLayer12At(cell) != 0)
        return kNullLocation;
    return objective.GetLocation();
}

// A fall-back point keeps a cell of the grid between it and the map's edge. The cell search prices
// the ground up to the edge like any other, and away from the enemy it is often the cheapest: a
// force that withdrew onto its own edge stayed there out of the battle, since a weak force, guns
// above all, seldom finds the odds to resume its mission.
void KeepOffMapEdge(KSPoint<int32_t>& point) {
    const ScenScenario* scenario = ScenScenario::Get();
    const Map* map = scenario ? scenario->GetMap() : nullptr;
    const int32_t margin = GetGridCellSize();
    // On a map no wider than two margins the clamp's lower bound would meet or pass its upper one,
    // and std::clamp is undefined when they cross.
    if (!map || map->GetSize().GetCX() <= 2 * margin || map->GetSize().GetCY() <= 2 * margin)
        return;
    // With a 500 m cell and a map 10000 m wide, an x of 9900 becomes 9500 and an x of 120 becomes
    // 500.
    point = {std::clamp(point.GetX(), margin, map->GetSize().GetCX() - margin),
             std::clamp(point.GetY(), margin, map->GetSize().GetCY() - margin)};
}

// Where the force falls back to: the best cell of the side's picture within the search radius,
// brought onto ground the force can cross.
KSPoint<int32_t> SearchFallBackPoint(const ScenTask& task, const ScenRealForce& force,
                                     const ForceGroupValues& values, int32_t depth, CKepFloat ratio) {
    const int32_t cell = GetGridCellSize();
    // Half the group's depth counts until the depth reaches two cells; from there the cap of three
    // cells holds.
    int32_t nearLimit = std::min(depth / 2 + 2 * cell, 3 * cell);
    const ScenRealForce* superior = force.GetSuperiorInCommand();
    const int32_t toSuperior =
        superior ? DistanceBetween(force.GetLocation(), superior->GetLocation()) : kNoSuperiorDistance;
    // The force does not search beyond its superior, but the near limit is the floor. With 500 m
    // cells and a depth of 600 m the near limit is 1300; a superior 900 m away and a fall-back
    // distance of 2000 give 900, raised to 1300.
    int32_t radius =
        std::max(nearLimit, std::min(toSuperior, TaskDoctrine::GetFallBackDistance(task, depth, ratio)));
    const ScenScenario* scenario = ScenScenario::Get();
    if (const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr) {
        const CKepFloat factor = table->GetAverageTerrainFactor(
            kTerrainUseCover, force.GetLocation(), kSearchLevel, kFormationAllRoundDefense, nearLimit);
        // Both limits take the same factor, so the radius does not drop below the near limit.
        radius = ToInt(CKepFloat(radius) * factor);
        nearLimit = ToInt(CKepFloat(nearLimit) * factor);
    }
    const ScenSide* side = force.GetSide();
    // The search starts from the force's own cell, which also stands as the result when the force
    // has no side.
    GridLoc chosen(force.GetLocation());
    if (side)
        side->GetPlannerIntel().ChooseCell(chosen, radius, force, &values, false, nearLimit, kNullLocation,
                                           true);
    KSPoint<int32_t> point = chosen.GetCentre();
    // The edge clamp comes before the move to passable ground. The other way round, the clamp
    // could push the point back onto ground the force cannot cross.
    KeepOffMapEdge(point);
    ScenRoute::MovePointToPassableCell(force.GetEstabForceType(), point);
    return point;
}

} // namespace

// An assault with a route goes back to the route's first point and half its depth beyond, without
// the clamp: 1800 m from the start with a depth of 600 m gives 2100. Otherwise the distance is
// 1000 m divided by a share drawn from the force ratio, so a share of 0.5 gives 2000 m.
int32_t TaskDoctrine::GetFallBackDistance(const ScenTask& task, int32_t groupDepth, CKepFloat ratio) {
    const ScenRealForce* force = task.GetSubjectForce();
    if (task.GetTaskType() == kTaskAssault && task.HasRoute() && force)
        return DistanceBetween(force->GetLocation(), task.GetRoutePath().front()) + groupDepth / 2;
    const CKepFloat share = FixedInterpolate(ratio, kLeastFriendlyShare, kFixedOne);
    return std::clamp(ToInt(CKepFloat(kLeastFallBack) / share), kLeastFallBack, kMostFallBack);
}

int32_t TaskDoctrine::WithdrawFromContact(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr;
    ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    ForceGroupValues* values = mission ? mission->GetForceGroupValues(false) : nullptr;
    if (!force || !objective || !values)
        return kReassessContinue;
    const int32_t depth = GetGroupDepth(*force, *values);
    KSPoint<int32_t> point = FindHeldObjective(*force, *objective);
    if (point == kNullLocation)
        point = SearchFallBackPoint(task, *force, *values, depth, mission->GetSituation(false).forceRatioA);
    // There is nowhere better to go, so no task is created and the force carries on where it
    // stands.
    if (point == force->GetLocation())
        return ResumeIfHalted(task);
    int32_t reason = 0;
    ScenTask* withdrawal = CreateWithdrawTask(*plan, point, reason, kMoveRateMax);
    // Any start result but 0 counts as failure and ends like having no withdraw task at all.
    if (!withdrawal || force->GetPlanScheduling().StartTask(plan, withdrawal, 1) != 0)
        return ResumeIfHalted(task);
    force->SetReactionStatus(kReactionWithdrawing);
    if (objective->GetFormationType() == kFormationInSitu)
        objective->SetFormationType(kFormationUnspecified);
    ReportWithdrawn(force);
    HastenSuperiorReassessment(*force, kSuperiorHaste);
    return kReassessReplan;
}

ScenTask* TaskDoctrine::CreateStandingTask(ScenMissionPlan& plan, int32_t taskType) {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    if (!force || !objective)
        return nullptr;
    ScenTask* task = force->GetPlanScheduling().CreateTask(force, taskType, &plan, ScenTask::kClassStanding);
    if (!task)
        return nullptr;
    // The core group is copied in before the start strength is recorded, so that the record is
    // taken with the task's men in place.
    if (const ScenForceGroup* core = plan.GetCoreForceGroup(); core && task->GetForceGroup())
        core->CopyTo(*task->GetForceGroup());
    RecordStartStrength(*task);
    task->SetPriority(objective->GetPriority());
    task->SetStartMinutes(StaffNow() + kStaffMinute);
    return task;
}

// Returns null when the standing task cannot be made or no route is found; only the second case
// sets the reason, so callers must initialise it.
ScenTask* TaskDoctrine::CreateWithdrawTask(ScenMissionPlan& plan, const KSPoint<int32_t>& point,
                                           int32_t& reason, int32_t moveRate) {
    ScenTask* task = CreateStandingTask(plan, kTaskWithdraw);
    if (!task)
        return nullptr;
    // Needs no null check, since CreateStandingTask has already returned null for a plan without
    // an objective.
    const ScenTask* objective = plan.GetObjectiveTask();
    task->SetLocation(point);
    task->CopyLimitsFrom(*objective);
    // The withdrawal tolerates 0.2 more casualties than the objective, up to 1.0: 0.4 becomes 0.6,
    // and 0.9 becomes 1.0. It is set after the limits are copied so that the raised level stands.
    task->SetCasualtyLevel(std::min(objective->GetCasualtyLevel() + kCasualtyAllowance, kFixedOne));
    task->SetMoveRate(moveRate);
    task->SetRouteType(kRouteAvoidance);
    KSRouteOutput route;
    if (!task->RouteQueryA(route, kRouteAvoidance, 0)) {
        reason = kAbandonNoRoute;
        // The task was created within the plan, so it is deleted here rather than left behind
        // without a route.
        task->Delete();
        return nullptr;
    }
    task->SetRoutePath(route);
    // However long the move would take, the withdrawal ends with its objective: a plan's tasks lie
    // within its objective, and a force still short of its fall-back point is taken on by the next
    // orders.
    task->SetEndMinutes(objective->GetEndTime());
    task->ShiftTimes(*objective);
    return task;
}

// The point is taken by value because FallBackAlongRoute passes an element of the task's own
// route, which need not outlast the end of the mission.
int32_t TaskDoctrine::AbandonMissionAndDefend(ScenTask& task, KSPoint<int32_t> point, bool skipPlayerCheck) {
    ScenRealForce* force = task.GetSubjectForce();
    ScenMissionPlan* plan = task.GetMissionPlan();
    if (!force || !plan)
        return kReassessContinue;
    if (!skipPlayerCheck) {
        // Preferences 2 and 3 keep the mission going, unless the caller skips the check.
        const int32_t preference = GetUnstaffedPreference(*force, &ScenHumanPlayer::GetPreferenceC);
        if (preference == 2 || preference == 3)
            return kReassessContinue;
    }
    // The total force group is copied before the mission ends, so the defence gets the group as it
    // stood whatever ending does to the plan.
    CPtr<ScenForceGroup> group = new ScenForceGroup;
    if (const ScenForceGroup* total = plan->GetTotalForceGroup())
        total->CopyTo(*group);
    ScenPlanScheduling& staff = force->GetPlanScheduling();
    const CPtr<ScenMissionPlan> ended = staff.EndMission(*plan, kEndedToFallBack);
    staff.FallBackToDefend(ended, group, point);
    return kReassessReplan;
}

int32_t TaskDoctrine::FallBackAlongRoute(ScenTask& task, int32_t highestRouteIndex) {
    const CKepVector<KSPoint<int32_t>>& points = task.GetRoute().GetPoints();
    const int32_t current = task.GetRoute().GetCurrentIndex();
    // The route serves only while the current index is a real point on it and not past the highest
    // index the caller allows; otherwise the mission goes on.
    if (points.empty() || current < 0 || current >= static_cast<int32_t>(points.size()) ||
        points[static_cast<size_t>(current)] == kNullLocation || current > highestRouteIndex)
        return kReassessContinue;
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t cell = table ? table->GetCellSize() : GetGridCellSize();
    // The mean of a straight step and a diagonal one, taken as 11/8 of a cell, is the expected
    // spacing of route points. The floor of 1 keeps the division below from dividing by zero.
    const int32_t step = std::max((cell + 11 * cell / 8) / 2, 1);
    // Rounds the depth up to whole steps and adds one, so the force clears its own depth. With 100
    // m cells the step is 118; a depth of 500 m needs 5 steps, 6 with the extra, so from index 10
    // the force goes back to index 4. Near the start it stops at the route's first point.
    const int32_t back = (task.GetDepth() + step - 1) / step + 1;
    const int32_t index = std::max(current - back, 0);
    return AbandonMissionAndDefend(task, points[static_cast<size_t>(index)], false);
}
