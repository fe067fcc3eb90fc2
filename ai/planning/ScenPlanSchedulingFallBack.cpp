/*
 * Judges whether a force can carry out a mission's objective, and picks where and for how long it
 * defends when it falls back. The first half weighs the task's force ratio against a threshold
 * that depends on the enemy seen at the objective, and leaves a moderate shortfall to chance. The
 * second half tries a point on the way to the objective, then a cell from the side's planner
 * intelligence, then the ground the force stands on, and assigns a standing defence there. Both
 * halves may create a temporary mission task, which must be deleted before they return.
 */
#include "ai/planning/DeploymentState.h"
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/Positions.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "ai/planning/StaffBasics.h"
#include "ai/planning/TaskAllocation.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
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
#include <span>

namespace {
// A fallback defence lasts three times the echelon's duration estimate at most.
constexpr CKepFloat kFallBackEchelonDurations = CKepFloat(3);
// Within this of the force, the objective's ground counts by the group's class.
constexpr int32_t kNearObjective = 500;
// The enemy at the objective may be at most a tenth of the force, scaled by its rating.
constexpr CKepFloat kStrengthBar = CKepFloat::FromRaw(410);
// These ends scale kStrengthBar. With 4096 raw as one they are 0.5 and 1.5, so the bar runs
// between about 0.05 and 0.15.
constexpr CKepFloat kLowRatingBar = CKepFloat::FromRaw(CKepFloat::kOne / 2);
constexpr CKepFloat kHighRatingBar = CKepFloat::FromRaw(6144);
// A force reaching no more than a quarter of the ratio its task asks for never tries.
constexpr CKepFloat kHopelessShare = CKepFloat::FromRaw(1024);
// A fallback on the way back stands this far beyond the group's own footprint from the objective.
constexpr int32_t kWayBackMargin = 1500;

// The mean of a straight and a diagonal step of the terrain grid, in whole metres.
int32_t StepLength() {
    // A diagonal step is taken as 11/8 of a straight one, in integers. A cell of 100 gives (100 +
    // 137) / 2 = 118.
    const int32_t cell = ScenRoute::GetCellSize();
    return (cell + 11 * cell / 8) / 2;
}

// The share of the enemy's weight that ground next to the force takes off, by the group's class.
CKepFloat NearGroundFactor(int32_t combatClass) {
    // The caller multiplies the enemy ratio by this factor, so it is the share of the enemy's
    // weight that remains: 1352 raw leaves about a third, 819 about a fifth, and a class not
    // listed leaves it whole.
    switch (combatClass) {
    case kCombatLine:
    case kCombatLineSupport:
    case kCombatSupport:
        return CKepFloat::FromRaw(CKepFloat::kOne / 2);
    case kCombatHQ:
        return CKepFloat::FromRaw(1352);
    case kCombatBase:
        return CKepFloat::FromRaw(CKepFloat::kOne / 4);
    case kCombatStatic:
        return CKepFloat::FromRaw(819);
    default:
        return CKepFloat(1);
    }
}

// The enemy at the objective against the group's own measure: armour against armour for a
// mechanised group, men against men otherwise. With no measure of its own (or no values) the group
// is outweighed by any enemy at all.
bool WeighsEnemyAt(const GridLoc& cell, const ScenSideIntel& intel, const ForceGroupValues* values,
                   CKepFloat& ratio) {
    // Null values end up with own at 0 below, the same path as a group whose measure is zero.
    const bool mechanised = values && values->GetRatioClass() == 1;
    const int32_t enemy = mechanised ? intel.GetLayer14At(cell) : intel.GetLayer13At(cell);
    const int32_t own = values ? (mechanised ? values->afvHeld : values->personnel) : 0;
    // A zero measure must not reach the division. The ratio then stays at its default and the
    // return value alone tells the caller whether an enemy is there. With 30 enemy men against 600
    // of its own the ratio is 0.05.
    ratio = own == 0 ? CKepFloat() : CKepFloat(enemy) / CKepFloat(own);
    return own != 0 || enemy == 0;
}

// Averages the terrain around the point over a radius that is the mean of the group's frontage and
// depth in vee: 400 by 200 gives 300. Without a scenario or terrain table the factor is 1, which
// leaves the ratio unchanged.
CKepFloat MeanGroundFactor(const KSPoint<int32_t>& point, const ForceGroupValues& values) {
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!terrain)
        return CKepFloat(1);
    int32_t frontage = 0;
    int32_t depth = 0;
    GetFormationFootprint(frontage, depth, kFormationVee, values.personnel, kNullLocation, true);
    return terrain->GetAverageTerrainFactor(0, point, kDeploymentUndeployed, kFormationUnspecified,
                                            (frontage + depth) / 2);
}
} // namespace

// Tests the ratio on the plan's mission task, or on a temporary one if the plan has none. The
// score is written only when the ratio test is reached: the early returns leave it untouched, so a
// caller has to initialise it.
bool ScenPlanScheduling::CheckMissionFeasible(ScenMissionPlan& plan, ScenRealForce& force, CKepFloat* score,
                                              const ScenForceGroup* group) {
    if (force.ReportsToPlayer())
        return true;
    ScenTask* objective = plan.GetObjectiveTask();
    if (!objective)
        return false;
    const int32_t objectiveType = objective->GetTaskType();
    const ScenMissionPlan* orderPlan = objective->GetMissionPlan();
    const ScenTask* order = orderPlan ? orderPlan->GetMissionTask() : nullptr;
    // An order settles the question without a ratio test when it is addressed to another force, is
    // itself an attack or probe, or asks for the same type of task at the same place as the
    // objective.
    if (order &&
        (order->GetSubjectForce() != &force || IsAttackOrProbe(order->GetTaskType()) ||
         (order->GetTaskType() == objectiveType && order->GetLocation() == objective->GetLocation())))
        return true;
    ScenTask* task = plan.GetMissionTask();
    const bool temporary = !task;
    if (temporary) {
        task = CreateMissionTask(plan);
        if (!task)
            return false;
        // From here on the plan refers to the temporary task, so any new exit has to go through
        // the clean-up below.
        plan.SetMissionTask(task);
    }
    ScenForceGroup& taskGroup = *task->GetForceGroup();
    if (group)
        taskGroup.Remove(*group);
    // Remembered because the appended route must be in place while the situation is estimated and
    // be cleared afterwards.
    const bool routeAppended = objective->HasRoute();
    if (routeAppended)
        AppendObjectiveRoute(*task, *objective);
    // A delay order sets the threshold in place of the objective's own type, except when the
    // objective is a withdrawal.
    const bool delaying = order && order->GetTaskType() == kTaskDelay && objectiveType != kTaskWithdraw;
    const int32_t type = delaying ? kTaskDelay : objectiveType;
    const ScenForceSituation& situation = task->GetSituation(true);
    const bool strong = IsStrongEnoughAt(objective->GetLocation(), taskGroup, situation.forceRating);
    const CKepFloat bar = GetTaskRatioThreshold(type, strong);
    CKepFloat share(1);
    bool feasible = true;
    // A shortfall becomes a chance. A ratio of 1.5 against a bar of 2 gives a share of 0.75, and
    // the draw must exceed 0.25. At a share of 0.25 or less the first test fails and nothing is
    // drawn.
    if (situation.forceRatioA < bar) {
        share = situation.forceRatioA / bar;
        feasible = share > kHopelessShare && KSRandom::Next() > CKepFloat(1) - share;
    }
    if (routeAppended)
        task->ClearRoute();
    if (temporary) {
        if (group)
            taskGroup.Merge(*group);
        // The plan lets go of the task before it is deleted, so it is not left pointing at a dead
        // one.
        plan.SetMissionTask(nullptr);
        task->Delete();
        objective->SetThirdPoint(kNullLocation);
    }
    if (score)
        *score = share;
    return feasible;
}

// Without side intelligence the force counts as strong enough. Otherwise the enemy ratio at the
// point, weighted by the ground, must not exceed a bar that follows the force rating. The answer
// selects the threshold in CheckMissionFeasible and is not a verdict by itself.
bool ScenPlanScheduling::IsStrongEnoughAt(const KSPoint<int32_t>& point, ScenForceGroup& group,
                                          CKepFloat rating) const {
    const ScenSideIntel* intel = m_force->GetSideIntel();
    if (!intel)
        return true;
    const GridLoc cell(point);
    const ForceGroupValues* values = group.GetSubject() ? group.GetValues() : nullptr;
    CKepFloat ratio;
    if (!WeighsEnemyAt(cell, *intel, values, ratio))
        return false;
    // This combination of layers rules the point out whatever the ratio says.
    if (intel->GetLayer4At(cell) == 0 && intel->GetLayer12At(cell) != 0)
        return false;
    CKepFloat ground(1);
    if ((point - m_force->GetLocation()).GetLength() < kNearObjective)
        ground = NearGroundFactor(GetHeadCombatClass(group));
    if (values)
        ground = ground * MeanGroundFactor(point, *values);
    // The comparison is strict, so meeting the bar is enough. With a rating scale of 1 and a
    // terrain factor of 1, a ratio of 0.2 near a line unit is halved to 409 raw, just under the
    // bar of 410.
    const CKepFloat bar = kStrengthBar * FixedInterpolate(rating, kLowRatingBar, kHighRatingBar);
    return !(ground * ratio > bar);
}

// Copies the task's path, adds the objective's way points at its end and writes the whole back, so
// the estimate covers the way there and the objective's own route. The task's route is changed,
// and the caller has to clear it.
void ScenPlanScheduling::AppendObjectiveRoute(ScenTask& task, ScenTask& objective) {
    KSRouteOutput route;
    task.GetRoute().CopyPath(route, true);
    const KSRouteOutput& added = objective.GetRouteOutput(true);
    for (const KSPoint<int32_t>& point : added.GetWayPoints())
        route.GetWayPoints().push_back(point);
    task.GetRoute().SetPath(route);
}

// Plan and group may both be null, and kNullLocation asks for a position to be chosen. A given
// point is still moved to passable ground. The result is 0 on every path.
int32_t ScenPlanScheduling::FallBackToDefend(ScenMissionPlan* plan, ScenForceGroup* group,
                                             KSPoint<int32_t> point) {
    ScenRealForce& force = *m_force;
    if (point == kNullLocation)
        point = ChooseDefendPosition(plan);
    else
        ScenRoute::MovePointToPassableCell(force.GetEstabForceType(), point);
    const ScenOpPlan* opPlan = force.GetOpPlan();
    if (!group && opPlan)
        group = opPlan->GetForceGroup();
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    // An estimate of two hours allows a defence of up to six. Without group values the duration is
    // empty and the end falls on the present staff time.
    const KSDuration duration =
        values ? EstimateEchelonDuration(*values, CKepFloat(1)) * kFallBackEchelonDurations : KSDuration();
    KSDateTime end = StaffNow() + duration;
    if (ScenTask* objective = plan ? plan->GetObjectiveTask() : nullptr) {
        // The defence may not outlast the objective it stands in for, so the earlier end wins.
        end = KSDateTime::Earlier(end, objective->GetEndTime());
        if (objective->GetFormationType() == kFormationInSitu)
            objective->SetFormationType(kFormationUnspecified);
    }
    AssignStandingTask(group, end, kTaskDefend, point);
    force.SetReactionStatus(kReactionBunkeringDown);
    if (force.ReportsToPlayer()) {
        ReportBunkeredDown(&force);
        return 0;
    }
    TaskDoctrine::HastenSuperiorReassessment(force, kHastenedReassessment);
    return 0;
}

// Goes from the most specific choice to the plainest, with kNullLocation meaning that a step found
// nothing. The first two steps need the values of the operation plan's group; without them the
// force defends where it stands.
KSPoint<int32_t> ScenPlanScheduling::ChooseDefendPosition(ScenMissionPlan* plan) {
    ScenRealForce& force = *m_force;
    const ScenOpPlan* opPlan = force.GetOpPlan();
    ScenForceGroup* group = opPlan ? opPlan->GetForceGroup() : nullptr;
    const ForceGroupValues* values = group ? group->GetValues() : nullptr;
    KSPoint<int32_t> answer = plan && values ? ChoosePointOnWayBack(*plan, *values) : kNullLocation;
    if (answer == kNullLocation && values)
        answer = ChooseFallBackCell(*values);
    if (answer == kNullLocation)
        answer = force.GetLocation();
    ScenRoute::MovePointToPassableCell(force.GetEstabForceType(), answer);
    return answer;
}

// Lays a route between the force and the objective and lets PickPointOnWayBack choose a point on
// it. Returns kNullLocation when the task type, the distance or the lack of a task rules this out.
KSPoint<int32_t> ScenPlanScheduling::ChoosePointOnWayBack(ScenMissionPlan& plan,
                                                          const ForceGroupValues& values) {
    const ScenTask* objective = plan.GetObjectiveTask();
    // A plan without an objective is given the bombard type. The code below dereferences the
    // objective unchecked, so it relies on IsFireSupport turning that type away.
    const int32_t type = objective ? objective->GetTaskType() : kTaskBombard;
    if (IsFireSupport(type))
        return kNullLocation;
    const KSPoint<int32_t> here = m_force->GetLocation();
    const bool delaying = type == kTaskDelay;
    // A delay runs from the objective back to the force, other tasks from the force to the
    // objective. Swapping the ends changes which end the spacing is applied from.
    const KSPoint<int32_t> from = delaying ? objective->GetLocation() : here;
    const KSPoint<int32_t> to = delaying ? here : objective->GetLocation();
    const int32_t spacing =
        GetFormationFootprintAt(values.personnel, kNullLocation, kFormationVee, true) + kWayBackMargin;
    // Too short a way has no room for the spacing. With a footprint of 600 it is 2100, so an
    // objective 2000 away yields no point.
    if (from == to || (to - from).GetLength() < spacing)
        return kNullLocation;
    ScenTask* task = CreateMissionTask(plan);
    if (!task)
        return kNullLocation;
    KSRouteOutput route;
    const auto& points = task->GetPoints();
    const std::span<const KSPoint<int32_t>> wayPoints(points.data(), points.size());
    // The second attempt differs in one argument and runs when the first fails or yields no
    // points. Its result is not tested, so the path handed on may be empty.
    if (!task->BuildRouteFromPoint(route, kRouteAvoidance, 0, from, wayPoints) || route.GetPointCount() == 0)
        task->BuildRouteFromPoint(route, kRouteAvoidance, 1, from, wayPoints);
    const auto& path = route.GetWayPoints();
    const KSPoint<int32_t> answer =
        PickPointOnWayBack(std::span(path.data(), path.size()), from, spacing, StepLength());
    // The temporary task was not attached to the plan here, so deleting it is all the clean-up
    // needed. The answer is a copy and outlives it.
    task->Delete();
    return answer;
}

// Searches around the force with a radius of half its depth in vee, scaled by the terrain it
// stands on. Needs the vee formation data and a side, else returns kNullLocation.
KSPoint<int32_t> ScenPlanScheduling::ChooseFallBackCell(const ForceGroupValues& values) const {
    ScenRealForce& force = *m_force;
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    const ScenSide* side = force.GetSide();
    if (!vee || !side)
        return kNullLocation;
    const int32_t reach = ToInt(vee->GetTotalDepth(values.personnel, false)) / 2;
    const MapTerrainTable* terrain = scenario->GetTerrainTable();
    const CKepFloat ground =
        terrain ? terrain->GetAverageTerrainFactor(0, force.GetLocation(), kDeploymentUndeployed,
                                                   kFormationUnspecified, reach)
                : CKepFloat(1);
    const int32_t cell = GetGridCellSize();
    // The radius is held between one and two cells. With cells of 500, a reach of 400 on ground of
    // 0.5 gives 200 and is raised to 500, while 3000 on ground of 1 is cut to 1000.
    const int32_t radius = std::clamp(ToInt(CKepFloat(reach) * ground), cell, 2 * cell);
    GridLoc chosen;
    side->GetPlannerIntel().ChooseCell(chosen, radius, force, &values, false, 0, kNullLocation, true);
    return chosen.GetCentre();
}
