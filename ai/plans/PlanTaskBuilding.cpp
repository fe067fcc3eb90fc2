/*
 * Builds the tasks that carry out a mission plan and supplies the odds, sight and distance tests
 * that planning relies on. The task builders share one path: check that the plan has what they
 * need, create a task for a force group, fill it from the plan's objective and mission tasks, then
 * hand it to StartPlanTask, whose result code goes back to the caller. A secondary task is the
 * exception, as it is only added to the plan. No state is kept between calls except in the plan
 * itself, so a task's place, times and limits must be set before it is started.
 */
#include "ai/plans/PlanDoctrine.h"

#include "ai/planning/FormationType.h"
#include "data/estab/EstabForce.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
// The plan task that a secondary task is placed nearer to when it lies nearer the group.
constexpr int32_t kNearerSequenceTask = 5;

// Ratios from the highest down, each with the chance it gives from that ratio up (20.12).
constexpr std::array<std::pair<int32_t, int32_t>, 11> kRatioChances{{{40961, 4096},
                                                                     {28673, 3686},
                                                                     {20481, 3277},
                                                                     {12289, 2867},
                                                                     {10241, 2458},
                                                                     {8193, 2048},
                                                                     {6145, 1229},
                                                                     {4097, 819},
                                                                     {2049, 410},
                                                                     {1353, 205},
                                                                     {1025, 102}}};
// In raw fixed-point units, where 4096 is 1.0, this is about 0.005, so even a hopeless ratio keeps
// a small chance.
constexpr int32_t kLeastChance = 20;
// The observer's and the target's extents of a look along a route.
constexpr int32_t kSightExtent = 150;
} // namespace

// Gives 0 when the plan has no core group or the group has no values, so callers that size a
// formation by it must cope with zero.
int32_t PlanDoctrine::GetCorePersonnel(const ScenMissionPlan& plan) {
    ScenForceGroup* core = plan.GetCoreForceGroup();
    const ForceGroupValues* values = core ? core->GetValues() : nullptr;
    return values ? values->personnel : 0;
}

int32_t PlanDoctrine::MoveFirst(ScenMissionPlan& plan) const {
    // Read before the move is started, so that it tells how the plan stood on entry. The current
    // task is then cleared whatever StartMoveTask returns, kNoPlan included.
    const bool wasCurrent = plan.GetMissionTask() && plan.GetCurrentTask() == plan.GetMissionTask();
    const int32_t result = StartMoveTask(plan);
    if (wasCurrent)
        plan.SetCurrentTask(nullptr);
    return result;
}

int32_t PlanDoctrine::StayOrMoveFirst(ScenMissionPlan& plan, StayRule rule) const {
    const ScenRealForce* force = plan.GetForce();
    const ScenTask* mission = plan.GetMissionTask();
    if (!force || !mission)
        return kNoPlan;
    // This test comes before the ones for staying, so with routeMovesFirst set even a static
    // force, or one already at the location, is given a move. A mission with no points counts as a
    // route here too, since only a count of exactly one falls through.
    if (rule.routeMovesFirst && mission->GetPointCount() != 1)
        return MoveFirst(plan);
    if ((rule.staticStays && force->IsStatic()) ||
        IsAtTaskLocation(*force, mission->GetLocation(), GetCorePersonnel(plan)))
        return PlanInPlace(plan, kMissionTaskType);
    return MoveFirst(plan);
}

// The mission is optional: without one the task is placed where the force stands. The task is
// returned unstarted, so a caller can still change its location or times before passing it to
// StartPlanTask. Null means that a part of the plan was missing or that no task could be created.
ScenTask* PlanDoctrine::CreateStandardTask(ScenMissionPlan& plan, int32_t taskType) {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !objective || !core)
        return nullptr;
    ScenTask* task = CreatePlanTask(plan, *force, taskType, ScenTask::kClassStanding, *core);
    if (!task)
        return nullptr;
    task->SetLocation(mission ? mission->GetLocation() : force->GetLocation());
    task->SetEndTime(objective->GetEndTime());
    task->ShiftTimes(*objective);
    task->CopyLimitsFrom(*objective);
    task->SetPriority(objective->GetPriority());
    task->SetFormationFrom(*objective, true, nullptr);
    return task;
}

int32_t PlanDoctrine::StartDefendTask(ScenMissionPlan& plan, ScenTask* given, const KSPoint<int32_t>& point,
                                      KSDuration duration) const {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !objective || !core)
        return kNoPlan;
    ScenTask* task = given;
    if (!task) {
        task = CreateStandardTask(plan, kTaskDefend);
        if (!task)
            return kNoPlan;
        // Replaces the mission's location set by CreateStandardTask, so a new task defends where
        // the force stands now. A given task keeps its own location unless a point is passed.
        task->SetLocation(force->GetLocation());
    }
    if (point != kNullLocation)
        task->SetLocation(point);
    // A zero duration means that none was asked for, and leaves the end time as it is.
    if (duration.GetMinutes() != 0)
        task->SetEndTime(KSDateTime::Later(task->GetStartTime() + duration, objective->GetEndTime()));
    return StartPlanTask(plan, *task);
}

int32_t PlanDoctrine::StartMoveTask(ScenMissionPlan& plan) const {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenTask* mission = plan.GetMissionTask();
    const ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!force || !objective || !mission || !core)
        return kNoPlan;
    ScenTask* task = CreatePlanTask(plan, *force, kTaskMove, ScenTask::kClassStanding, *core);
    if (!task)
        return kNoPlan;
    // The points and the route type have to be in place before the estimate below, which works on
    // this task. If no doctrine is found for a move, the task is started without that estimate.
    task->SetPoints(mission->GetPoints());
    task->CopyLimitsFrom(*objective);
    task->SetPriority(objective->GetPriority());
    task->SetFormationType(kFormationUnspecified);
    task->SetRouteType(objective->GetRouteType());
    // The doctrine's estimate plans the march's route, which the plan then follows. However long it
    // says the march would take, the march ends with its objective: a plan's tasks lie within its
    // objective, and a march it cannot finish in that time is taken on by the next orders.
    if (const PlanDoctrine* moving = ForEstabTaskType(kTaskMove, force->GetEstabForce()))
        moving->GetPhaseDurationB(*task, &plan, false, task->GetRouteType(), nullptr, CKepFloat(1), task);
    task->SetEndTime(objective->GetEndTime());
    task->ShiftTimes(*objective);
    return StartPlanTask(plan, *task);
}

// The end time is used as given and not checked against the objective, so the caller has to fit it
// first, as BuildMissionTasks does by capping it at the objective's end. The H-hour is set to the
// task's own start.
int32_t PlanDoctrine::StartGroupTask(ScenMissionPlan& plan, int32_t taskType, const KSPoint<int32_t>& point,
                                     const KSDateTime& end, bool maximumRate, const KSRouteOutput& route,
                                     const ScenForceGroup& group) const {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    if (!force || !objective)
        return kNoPlan;
    ScenTask* task = CreatePlanTask(plan, *force, taskType, ScenTask::kClassStanding, group);
    if (!task)
        return kNoPlan;
    task->SetLocation(point);
    task->SetEndTime(end);
    task->SetHHourMinutes(task->GetStartTime());
    task->CopyLimitsFrom(*objective);
    task->SetFullDepth(false);
    if (maximumRate)
        task->SetMoveRate(0);
    // An empty route means that the caller has none to impose, so the task's own route is left
    // alone.
    if (route.GetPointCount() > 0)
        task->GetRoute().SetPath(route);
    return StartPlanTask(plan, *task);
}

// Gives a group a task of the objective's type that ends with the mission. BuildMissionTasks uses
// it for the part of the core group left over when only some units attack.
void PlanDoctrine::AddSecondaryTask(ScenMissionPlan& plan, const ScenForceGroup& group) const {
    ScenRealForce* force = plan.GetForce();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenTask* mission = plan.GetMissionTask();
    if (!force || !objective || !mission)
        return;
    ScenTask* task =
        CreatePlanTask(plan, *force, objective->GetTaskType(), ScenTask::kClassOwnsFormation, group);
    if (!task)
        return;
    // The objective is the default place. The other task wins only when strictly nearer the
    // group's subject, so a tie, or a group without a subject, stays with the objective. Squared
    // distances are enough for this: 3 km against 5 km compares as 9 against 25.
    const ScenTask* placed = objective;
    const ScenRealForce* subject = group.GetSubject();
    if (const ScenTask* nearer = plan.GetTaskByPlanType(kNearerSequenceTask);
        nearer && subject &&
        SquaredDistanceBetween(nearer->GetLocation(), subject->GetLocation()) <
            SquaredDistanceBetween(objective->GetLocation(), subject->GetLocation()))
        placed = nearer;
    task->SetLocation(placed->GetLocation());
    task->SetEndTime(mission->GetEndTime());
    task->SetHHourMinutes(task->GetStartTime());
    // Limits come from the same task as the location, so that the two agree.
    task->CopyLimitsFrom(*placed);
    plan.AddSecondaryTask(task);
}

// Notes at construction whether the mission task is the current one, so it must be made before any
// step that may change the current task. It keeps a pointer to the plan and must not outlive it.
PlanDoctrine::MissionRelease::MissionRelease(ScenMissionPlan& plan)
    : m_plan(&plan), m_wasCurrent(plan.GetMissionTask() && plan.GetCurrentTask() == plan.GetMissionTask()) {}

// Passes the code through unchanged, so a planning method can release the mission and return its
// result in one statement.
int32_t PlanDoctrine::MissionRelease::operator()(int32_t code) const {
    if (m_wasCurrent)
        m_plan->SetCurrentTask(nullptr);
    return code;
}

// The mission's route is of use only if it begins exactly at the point. Otherwise the result is
// false and the caller's route is left untouched.
bool PlanDoctrine::CopyMissionRouteFrom(const ScenTask& mission, const KSPoint<int32_t>& point,
                                        KSRouteOutput& route) {
    const auto& missionRoute = mission.GetRoute().GetPoints();
    if (missionRoute.empty() || missionRoute[0] != point)
        return false;
    mission.GetRoute().CopyPath(route, false);
    return true;
}

bool PlanDoctrine::CanBuildDirectPath(const ScenTask& task, int32_t option, const KSPoint<int32_t>& point,
                                      KSRouteOutput* path) {
    // With no path passed, the route is built into a scratch object and only the yes or no
    // matters. A path that is passed is cleared first, so its old contents are lost even when the
    // result is false.
    KSRouteOutput scratch;
    KSRouteOutput& out = path ? *path : scratch;
    out.Clear();
    const ScenRealForce* subject = task.GetSubjectForce();
    if (!subject)
        return false;
    const auto& points = task.GetPoints();
    return ScenRoute::BuildDirectPath(subject, out, option, point, {points.data(), points.size()},
                                      task.GetForceGroupValues(false));
}

// Takes the first row whose threshold the ratio reaches, which works only while the rows run from
// highest to lowest. Thresholds lie one raw unit above round ratios, so a ratio must exceed them:
// exactly 3.0 is raw 12288, misses 12289 and gives 0.6, while anything above it up to 5.0 gives
// 0.7.
CKepFloat PlanDoctrine::RatioToChance(CKepFloat ratio) {
    for (const auto& [least, chance] : kRatioChances)
        if (ratio.GetRaw() >= least)
            return CKepFloat::FromRaw(chance);
    return CKepFloat::FromRaw(kLeastChance);
}

bool PlanDoctrine::IsRouteVisibleFrom(const KSPoint<int32_t>& point, const KSRouteOutput& route,
                                      int32_t distance) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    const int32_t step = ScenRoute::GetStepLength();
    if (!terrain || step <= 0)
        return false;
    const CKepFloat half = CKepFloat::FromRaw(CKepFloat::kOne / 2);
    // Looks are taken about one grid cell apart rather than at each way point. The minimum of 1
    // keeps the loop moving when a step is much longer than a cell.
    const int32_t stride = std::max(1, ToInt(CKepFloat(GetGridCellSize()) / CKepFloat(step) + half));
    const auto& points = route.GetWayPoints();
    int32_t covered = 0;
    for (size_t index = 0; index < points.size() && covered < distance;
         index += static_cast<size_t>(stride)) {
        if (terrain->CanSeeBetween(point, points[index], kSightExtent, kSightExtent))
            return true;
        // Counts way points as one step length apart. With a step of 100 and a stride of 5, a
        // distance of 1500 checks points 0, 5 and 10 and then stops.
        covered += step * stride;
    }
    return false;
}

// The strict comparison is what the standard sorts require, and it makes equally distant cells
// equivalent, so a stable sort keeps their given order.
bool CellNearerOrder::operator()(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b) const {
    return SquaredDistanceBetween(a, reference) < SquaredDistanceBetween(b, reference);
}

// Both pointers are dereferenced unchecked, so a list must hold no null forces when it is sorted
// with this.
bool ForceNearerOrder::operator()(const ScenRealForce* a, const ScenRealForce* b) const {
    return SquaredDistanceBetween(a->GetLocation(), reference) <
           SquaredDistanceBetween(b->GetLocation(), reference);
}
