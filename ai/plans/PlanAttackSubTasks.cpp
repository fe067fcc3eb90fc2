/*
 * Creates the sub-tasks of an attack under a mission plan (reorganisation, fire base and the move
 * to it, form-up, approach, attacks on an axis) and gives them place, group, facing and route.
 * They all come from CreateAttackSubTask, whose start time is replaced where a timetable is laid
 * later. Order counts: ScheduleFireBase reads the reorganisation's start, and SetFormUpFacing and
 * PlanApproachMove copy the assault's force group, so those must be settled first. A null task or
 * kNullLocation tells the caller that something needed was absent.
 */
#include "ai/planning/DeploymentState.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/Positions.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "ai/plans/PlanReorg.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>

namespace {
// What an attack needs beyond its reorganisation.
const KSDuration kAttackMargin(15);
// The reorganisation starts no sooner than this after now.
const KSDuration kReorgLead(2);

// Fire-base priority: by the force ratio from 3.0 on (over 10.0), the aggression and the
// commander.
constexpr CKepFloat kFireBaseRatioBase = CKepFloat(3);
constexpr CKepFloat kFireBaseRatioSpan = CKepFloat(10);
// The most weight is three times the least (6144 against 2048 raw), so the force ratio alone can
// triple a priority.
constexpr CKepFloat kLeastRatioWeight = CKepFloat::FromRaw(2048);
constexpr CKepFloat kMostRatioWeight = CKepFloat::FromRaw(6144);
constexpr CKepFloat kLeastAggressionWeight = CKepFloat::FromRaw(614);
constexpr CKepFloat kMostAggressionWeight = CKepFloat::FromRaw(5120);
constexpr CKepFloat kLeastCommanderWeight = CKepFloat::FromRaw(3072);
constexpr CKepFloat kMostCommanderWeight = CKepFloat::FromRaw(5079);

// Fire-base placing.
constexpr CKepFloat kFireBaseDepthShare = CKepFloat::FromRaw(1229);
constexpr CKepFloat kReachShare = CKepFloat::FromRaw(2867);
constexpr CKepFloat kLeastTerrainWeight = CKepFloat::FromRaw(1638);
constexpr int32_t kSubTaskTerrainUse = 2;
// Applied before the terrain weight, so the stand-off that results can still be smaller than this.
constexpr int32_t kLeastStandOff = 1000;
constexpr int32_t kLeastReachBeyondStandOff = 600;
constexpr int32_t kLeastSearchRadius = 300;
constexpr int32_t kMostSearchRadius = 1000;
constexpr int32_t kLeastCloseSearchRadius = 500;
constexpr int32_t kFootMovement = 1;

// The move to the fire base keeps clear of other attacks on moves longer than this, by this margin.
constexpr int32_t kShortestAvoidingMove = 500;
constexpr int32_t kAttackClearance = 300;

// A sub-task of the attack for the force under the plan, in the plan's task list, in the role,
// starting a minute from now with the mission's limits.
ScenTask* CreateAttackSubTask(ScenMissionPlan& plan, ScenRealForce& force, int32_t taskType,
                              int32_t planTaskType) {
    ScenTask* task =
        force.GetPlanScheduling().CreateTask(&force, taskType, &plan, ScenTask::kClassOwnsFormation);
    // No task may come back; the null is handed up, and the creating methods test it before they
    // set anything more.
    if (!task)
        return nullptr;
    task->SetPlanTaskType(planTaskType);
    task->SetStartTime(PlanDoctrine::GetNow() + kOneMinute);
    if (const ScenTask* mission = plan.GetMissionTask())
        task->CopyLimitsFrom(*mission);
    return task;
}

// A sub-task of the attack for the HQ at the point.
ScenTask* CreateHqSubTask(ScenMissionPlan& plan, int32_t taskType, int32_t planTaskType,
                          const KSPoint<int32_t>& location) {
    ScenRealForce* hq = plan.GetForce();
    // A headquarters sub-task needs a mission. CreateAttackSubTask would go on without one and
    // merely skip the limits, so the test is made here.
    ScenTask* task =
        hq && plan.GetMissionTask() ? CreateAttackSubTask(plan, *hq, taskType, planTaskType) : nullptr;
    if (task)
        task->SetLocation(location);
    return task;
}

// The time the reorganisation doctrine of the HQ's template gives the task, at the mission's
// move rate.
KSDuration EstimateReorganisation(const ScenMissionPlan& plan, const ScenTask& task) {
    const ScenRealForce* hq = plan.GetForce();
    // Without a headquarters the lookup gets a null template; when it yields no doctrine, the
    // general reorganisation plan stands in, so there is a duration in either case.
    const PlanDoctrine* doctrine =
        PlanDoctrine::ForEstabTaskType(kTaskReorg, hq ? hq->GetEstabForce() : nullptr);
    if (!doctrine)
        doctrine = PlanReorg::Instance();
    const ScenTask* mission = plan.GetMissionTask();
    const int32_t routeOption = mission && mission->GetMoveRate() == kMoveRateMax ? 1 : 2;
    return doctrine->GetPhaseDurationB(task, &plan, true, routeOption, nullptr, CKepFloat(1), nullptr);
}

// A route that winds round the objective comes within reach of it from the far side, and a cell
// chosen around a headquarters already close may lie past it: a fire base there stands in the
// enemy's depth, and the headquarters would march round the objective to reach it. It is laid off
// on the headquarters' side instead, as far out as the route would have stopped.
KSPoint<int32_t> KeepShortOfObjective(KSPoint<int32_t> point, const KSPoint<int32_t>& objective,
                                      const KSPoint<int32_t>& position, int32_t distance) {
    // Points on the near side pass through unchanged; the distance matters only for a point that
    // has to be laid off again.
    if (!IsBeyondObjective(point, objective, position))
        return point;
    point = PlaceShortOf(objective, position, distance);
    ScenRoute::CheckSegment(kFootMovement, objective, point, true);
    return point;
}

// Auto facing goes off so that the bearing set here stands. The two points should differ, as there
// is no direction between equal ones; SetAssaultFacing tests for that before it calls.
void FaceTowards(ScenTask& task, const KSPoint<int32_t>& from, const KSPoint<int32_t>& to) {
    task.SetFacing(from.BearingTo(to));
    task.SetAutoFacing(false);
}

// The task takes the facing of the subject force of the other task's group, turning as it goes.
void TakeSubjectFacing(ScenTask& task, const ScenTask& other) {
    // With no subject force the facing stays as it was, and only the automatic turning is switched
    // on.
    if (const ScenRealForce* subject = other.GetSubjectForce())
        task.SetFacing(subject->GetFacing());
    task.SetAutoFacing(true);
}

// The route of the force from where it stands to the point, round the other attacks of its side.
KSRouteOutput FindRouteAvoidingAttacks(const ScenRealForce& force, const KSPoint<int32_t>& to,
                                       const ForceGroupValues* values) {
    const KSPoint<int32_t> from = force.GetLocation();
    const int32_t distance = (to - from).GetLength();
    std::vector<KSRouteCircle> circles;
    const ScenSide* side = force.GetSide();
    // A move of 500 or less, or a force without a side, leaves the list of circles empty, and the
    // route request below then has nothing to keep clear of.
    if (side && distance > kShortestAvoidingMove) {
        side->FindMarkedTaskNear(to, kShortestAvoidingMove, distance, circles, from);
        for (KSRouteCircle& circle : circles)
            circle.radius += kAttackClearance;
    }
    KSRouteOutput route;
    RequestExclusionRoute(route, force, from, to, values, CKepFloat(1), CKepFloat(1), 0, 0, &circles);
    // The circles may leave no way through. The plain path is then built without them, so that a
    // route past another attack is preferred to no route at all.
    if (route.GetWayPoints().empty()) {
        const std::array<KSPoint<int32_t>, 1> end{to};
        ScenRoute::BuildPath(&force, route, CKepFloat(1), 0, 0, from, end, values);
    }
    return route;
}
} // namespace

ScenTask* PlanAttack::CreateReorgTask(ScenMissionPlan& plan) const {
    const ScenTask* mission = plan.GetMissionTask();
    const ScenForceGroup* available = plan.GetForceGroup2();
    if (!mission || !available)
        return nullptr;
    ScenTask* task = CreateHqSubTask(plan, kTaskReorg, kReorgTask, mission->GetLocation());
    if (!task)
        return nullptr;
    // The group and the depth setting go in before the estimate below, which is handed this very
    // task.
    available->CopyTo(*task->GetForceGroup());
    task->SetFullDepth(false);
    const KSDuration reorganisation = EstimateReorganisation(plan, *task);
    const KSDateTime end = mission->GetEndTime();
    // The reorganisation is laid back from the mission's end. With the end at 12:00 and an
    // estimate of 30 minutes it starts at 11:29; with an estimate of 150 minutes that would be
    // 9:29, so at 10:00 the start is held at 10:02 and the phase comes out shorter than estimated.
    SetAttackTaskTimes(*task, KSDateTime::Later(GetNow() + kReorgLead, end - (reorganisation + kOneMinute)),
                       end);
    // An automatic facing of the mission is not copied, as it is no direction that was chosen for
    // the task.
    if (!mission->GetAutoFacing())
        task->SetFacing(mission->GetFacing());
    return task;
}

// Estimates on the mission task itself, so it can be asked before any sub-task exists. A
// reorganisation of 40 minutes gives 55; without a mission only the margin of 15 is left.
KSDuration PlanAttack::EstimateMinimumTime(const ScenMissionPlan& plan) const {
    const ScenTask* mission = plan.GetMissionTask();
    return (mission ? EstimateReorganisation(plan, *mission) : KSDuration()) + kAttackMargin;
}

// The priority is a product of three weights, for force ratio, aggression and commander, doubled
// for a fire base near the objective. A low weight therefore scales the others down instead of
// being outvoted by them.
ScenTask* PlanAttack::CreateFireBaseTask(ScenMissionPlan& plan, bool nearObjective) const {
    ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenRealForce* hq = plan.GetForce();
    if (!mission || !objective || !hq)
        return nullptr;
    ScenTask* task = CreateHqSubTask(plan, kTaskDefend, kFireBaseTask,
                                     nearObjective ? objective->GetLocation() : hq->GetLocation());
    if (!task)
        return nullptr;
    // A force ratio of 3 or less gives 0, a ratio of 8 gives (8 - 3) / 10 = 0.5, and 13 or more
    // gives 1.
    const CKepFloat advantage =
        std::clamp((mission->GetSituation(false).forceRatioA - kFireBaseRatioBase) / kFireBaseRatioSpan,
                   CKepFloat(), CKepFloat(1));
    CKepFloat priority =
        FixedInterpolate(advantage, kLeastRatioWeight, kMostRatioWeight, 0) *
        FixedInterpolate(mission->GetAggression(), kLeastAggressionWeight, kMostAggressionWeight, 1);
    if (nearObjective)
        priority = priority * CKepFloat(2);
    // A headquarters without a commander is weighed as one with a rating of zero.
    const ScenCommander* commander = hq->GetCommander();
    priority = priority * FixedInterpolate(commander ? commander->GetRating2() : CKepFloat(),
                                           kLeastCommanderWeight, kMostCommanderWeight, 1);
    task->SetPriority(priority);
    task->SetFullDepth(true);
    return task;
}

// Works out a band of distances from the objective, between a stand-off and a reach, and fits the
// fire base to it. A headquarters inside the band starts from its own position, one beyond the
// reach is taken forward along its route, and one nearer than the stand-off searches around itself
// with a wider radius. The point may then be refined to a cell and is finally kept on the near
// side of the objective. Returns kNullLocation when an input is absent or the route gives no
// point.
KSPoint<int32_t> PlanAttack::PlaceFireBase(const ScenMissionPlan& plan,
                                           ScenForceGroup& manoeuvreGroup) const {
    const ScenRealForce* hq = plan.GetForce();
    const ScenTask* mission = plan.GetMissionTask();
    const ScenTask* objectiveTask = plan.GetObjectiveTask();
    const ForceGroupValues* values = mission ? mission->GetForceGroupValues(false) : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!hq || !objectiveTask || !values || !terrain)
        return kNullLocation;
    const KSPoint<int32_t> position = hq->GetLocation();
    const KSPoint<int32_t> objective = objectiveTask->GetLocation();
    const int32_t distance = (objective - position).GetLength();
    const int32_t men = values->personnel;
    // The floor of 1 keeps the strength above zero when the group has few men or none.
    const int32_t bodyDepth =
        GetBodyDepth(ToInt(std::max(CKepFloat(men) * kFireBaseDepthShare, CKepFloat(1))));
    // The formation serves only to find the depth, which in turn counts only when the group's
    // weapons give no usable reach.
    const int32_t formation =
        IsWithinArrivalTolerance(position, objective, men) ? kFormationVee : kFormationRoadColumn;
    const EstabFormationEffects* effects = scenario->GetFormationEffects(formation);
    const int32_t depth = effects ? ToInt(effects->GetTotalDepth(men, false)) : 0;
    // A group without a subject force is not asked for values; its reach stays 0 and the fallback
    // below takes over.
    const ForceGroupValues* groupValues = manoeuvreGroup.GetSubject() ? manoeuvreGroup.GetValues() : nullptr;
    int32_t reach = groupValues ? ToInt(CKepFloat(groupValues->minBombardRange) * kReachShare) : 0;
    // Runs from the least terrain weight up to 1, so the ground can shorten the stand-off and the
    // search radius but never lengthen them.
    const CKepFloat ground =
        FixedInterpolate(terrain->GetTerrainFactor(kSubTaskTerrainUse, objective, 0, kFormationVee),
                         kLeastTerrainWeight, CKepFloat(1), 0);
    int32_t standOff =
        ToInt(CKepFloat(std::max(GetDeploymentDistance(*values, CKepFloat(1)), kLeastStandOff)) * ground);
    // Weapons that do not reach past the stand-off leave no band to stand in. With a stand-off of
    // 800, a depth of 3000 and a body depth of 600 the reach becomes the larger of 1600 and 1800,
    // so 1800.
    if (reach == 0 || reach <= standOff)
        reach = std::max(2 * standOff, depth / 2 + bodyDepth / 2);
    // Keeps the band at least 600 wide by giving up stand-off, not by adding reach. A reach of
    // 1500 with a stand-off of 1200 lowers the stand-off to 900; a reach below 600 lowers it to 0,
    // not under.
    if (reach - standOff < kLeastReachBeyondStandOff)
        standOff = std::max(reach - kLeastReachBeyondStandOff, 0);
    int32_t radius =
        std::clamp(ToInt(CKepFloat(bodyDepth / 2) * ground), kLeastSearchRadius, kMostSearchRadius);

    KSPoint<int32_t> point = position;
    // Too close: the point stays at the headquarters, but the search must be wide enough to find
    // ground farther out. With a stand-off of 900, a distance of 500 gives a radius of 800, while
    // a distance of 800 gives 200, raised to 500.
    if (distance < standOff) {
        radius = std::max(2 * (standOff - distance), kLeastCloseSearchRadius);
    } else if (distance > reach) {
        if (position == objective)
            return kNullLocation;
        KSRouteOutput route;
        const std::array<KSPoint<int32_t>, 1> end{objective};
        ScenRoute::BuildPath(hq, route, CKepFloat(1), 0, 0, position, end, values);
        // Half the body's depth is taken off the reach, so that the depth of the body around the
        // point is allowed for.
        point = route.FirstPointWithin(objective.GetX(), objective.GetY(), reach - bodyDepth / 2);
        // No point of the route near enough: there is no fire base to refine.
        if (point == kNullLocation)
            return kNullLocation;
    }
    const ScenSideIntel* intel = hq->GetSideIntel();
    // A deployed headquarters whose point is still its own position is not sent to another cell,
    // whatever the radius. One that has moved its point, or is not yet deployed, takes the cell
    // its side's intelligence chooses.
    if (intel && (point != position || hq->GetDeployment() < kDeploymentDeployed)) {
        GridLoc cell;
        intel->ChooseCell(cell, radius, *hq, values, false, 0, point, true);
        point = cell.GetCentre();
        ScenRoute::CheckSegment(kFootMovement, objective, point, true);
    }
    // The same distance at which the route stops, but never inside the stand-off: a reach of 1500,
    // a body depth of 400 and a stand-off of 900 give 1300.
    return KeepShortOfObjective(point, objective, position, std::max(standOff, reach - bodyDepth / 2));
}

// Gives the fire base the time up to the reorganisation, or to the mission's end without one, and
// takes a move out of the front of it when the headquarters has to march there. The reorganisation
// must have its start by now, and the fire base its location and group.
void PlanAttack::ScheduleFireBase(ScenMissionPlan& plan, ScenTask& fireBaseTask, ScenTask* reorgTask,
                                  bool holdInPlace) const {
    ScenRealForce* holder = fireBaseTask.GetSubjectForce();
    const ScenTask* mission = plan.GetMissionTask();
    if (!holder || !mission)
        return;
    const KSDateTime start = GetNow() + kOneMinute;
    // End times name the last minute of a task, so the fire base ends a minute before the
    // reorganisation starts and the two do not overlap.
    const KSDateTime end = reorgTask ? reorgTask->GetStartTime() - kOneMinute : mission->GetEndTime();
    SetAttackTaskTimes(fireBaseTask, start, end);
    // Holding in place needs neither a facing nor a move; the location given earlier is
    // overwritten with the holder's own.
    if (holdInPlace) {
        fireBaseTask.SetLocation(holder->GetLocation());
        return;
    }
    const KSPoint<int32_t> fireBase = fireBaseTask.GetLocation();
    FaceTowards(fireBaseTask, fireBase, mission->GetLocation());
    const ForceGroupValues* values = fireBaseTask.GetForceGroupValues(false);
    // Only the plan's own force gets a move task here, and only when it is not already near enough
    // for its strength.
    if (holder != plan.GetForce() || !values ||
        IsWithinArrivalTolerance(holder->GetLocation(), fireBase, values->personnel))
        return;
    ScenTask* move = CreateMoveToFireBaseTask(plan, fireBaseTask);
    if (!move)
        return;
    // A move takes a minute at least, so that it never ends before it starts.
    const KSDuration travel =
        std::max(move->GetRouteTravelTime(values->slowestMoveRate[kMoveRateNormal]), kOneMinute);
    // From 10:01 a march of 30 minutes ends at 10:30 and the fire base starts at 10:31. If the
    // fire base must end at 10:20, the move is cut to 10:19, which leaves it one minute.
    const KSDateTime moveEnd = KSDateTime::Earlier(start + travel - kOneMinute, end - kOneMinute);
    SetAttackTaskTimes(*move, start, moveEnd);
    fireBaseTask.SetStartTime(moveEnd + kOneMinute);
    // Has to follow the new start, which it reads back from the task.
    fireBaseTask.SetHHour(fireBaseTask.GetStartTime());
}

// Sets group, route and formation but not the final times: the travel time can be read only once
// the route is in, so ScheduleFireBase sets them afterwards.
ScenTask* PlanAttack::CreateMoveToFireBaseTask(ScenMissionPlan& plan, ScenTask& fireBaseTask) const {
    ScenRealForce* holder = fireBaseTask.GetSubjectForce();
    if (!holder)
        return nullptr;
    ScenTask* move = CreateAttackSubTask(plan, *holder, kTaskMove, kMoveToFireBaseTask);
    if (!move)
        return nullptr;
    const KSPoint<int32_t> fireBase = fireBaseTask.GetLocation();
    move->SetLocation(fireBase);
    fireBaseTask.GetForceGroup()->CopyTo(*move->GetForceGroup());
    move->SetRoutePath(FindRouteAvoidingAttacks(*holder, fireBase, fireBaseTask.GetForceGroupValues(false)));
    move->SetFormationType(kFormationRoadColumn);
    move->SetFullDepth(false);
    return move;
}

// Uses the reorganisation task type, told apart by its plan task type. SetFormUpFacing adds group
// and formation, and ScheduleAttackPhases the times.
ScenTask* PlanAttack::CreateFormUpTask(ScenMissionPlan& plan, const AttackOption& option) const {
    ScenTask* task = CreateHqSubTask(plan, kTaskReorg, kFormUpTask, option.GetFormingUpPoint());
    if (task)
        task->SetFullDepth(false);
    return task;
}

// Ends at the same forming-up point as the form-up task and takes the route already held by the
// option, so no path is searched here.
ScenTask* PlanAttack::CreateApproachTask(ScenMissionPlan& plan, const AttackOption& option) const {
    ScenTask* task = CreateHqSubTask(plan, kTaskMove, kApproachTask, option.GetFormingUpPoint());
    if (!task)
        return nullptr;
    task->SetRoutePath(option.GetApproachRoute());
    task->SetFormationType(kFormationRoadColumn);
    task->SetFullDepth(false);
    return task;
}

// Unlike the headquarters sub-tasks, this one is for the force passed in, yet it shares the
// mission's location and end.
ScenTask* PlanAttack::CreateAxisAttackTask(ScenMissionPlan& plan, ScenRealForce& force,
                                           int32_t taskType) const {
    const ScenTask* mission = plan.GetMissionTask();
    ScenTask* task = mission ? CreateAttackSubTask(plan, force, taskType, kAxisAttackTask) : nullptr;
    if (!task)
        return nullptr;
    task->SetLocation(mission->GetLocation());
    task->SetEndTime(mission->GetEndTime());
    task->ShiftTimes(*mission);
    return task;
}

// Copies the assault's start into the mission's H-hour, so the assault should have its final start
// first; otherwise the mission gets the provisional one.
void PlanAttack::SetAssaultFacing(ScenTask& assaultTask, ScenTask& formUpTask) const {
    assaultTask.SetFullDepth(false);
    assaultTask.SetFrontage(0);
    assaultTask.SetDepth(0);
    // Equal locations give no bearing, so the subject force's facing is used instead.
    if (formUpTask.GetLocation() == assaultTask.GetLocation())
        TakeSubjectFacing(assaultTask, formUpTask);
    else
        FaceTowards(assaultTask, formUpTask.GetLocation(), assaultTask.GetLocation());
    const ScenMissionPlan* plan = assaultTask.GetMissionPlan();
    if (ScenTask* mission = plan ? plan->GetMissionTask() : nullptr)
        mission->SetHHour(assaultTask.GetStartTime());
    assaultTask.SetRouteType(kRouteShortest);
}

void PlanAttack::SetFormUpFacing(ScenTask& formUpTask, ScenTask& assaultTask, bool inPlace) const {
    // A copy, so changes made to the assault's group after this do not reach the form-up.
    assaultTask.GetForceGroup()->CopyTo(*formUpTask.GetForceGroup());
    if (inPlace)
        formUpTask.SetFormationType(kFormationInSitu);
    else
        formUpTask.SetFormationFrom(assaultTask, false, nullptr);
    if (formUpTask.GetLocation() == assaultTask.GetLocation())
        TakeSubjectFacing(assaultTask, formUpTask);
    else
        FaceTowards(formUpTask, formUpTask.GetLocation(), assaultTask.GetLocation());
}

// The approach faces from the forming-up point towards the assault, which is the direction wanted
// on arrival, not that of the march. Group and facing are set even when the method then stops for
// want of a plan or values.
void PlanAttack::PlanApproachMove(ScenTask& approachTask, ScenTask& assaultTask) const {
    assaultTask.GetForceGroup()->CopyTo(*approachTask.GetForceGroup());
    FaceTowards(approachTask, approachTask.GetLocation(), assaultTask.GetLocation());
    ScenMissionPlan* plan = approachTask.GetMissionPlan();
    const ForceGroupValues* values = assaultTask.GetForceGroupValues(false);
    if (!plan || !values)
        return;
    RouteGroupList routeGroups;
    // Move tasks for the route groups are made only when the route could be planned.
    if (PlanRoute(*plan, approachTask, *values, routeGroups, nullptr))
        MakeRouteGroupTasks(*plan, routeGroups, kTaskMove, KSDateTime(), &approachTask);
}

void PlanAttack::AlignMainTaskEnds(ScenMissionPlan& plan) const {
    const ScenTask* mission = plan.GetMissionTask();
    if (!mission)
        return;
    // Entries can be empty, and tasks with a plan task type other than 0 keep their own ends.
    for (const auto& entry : plan.GetPlanTasks())
        if (ScenTask* task = entry.Get(); task && task->GetPlanTaskType() == 0)
            task->SetEndMinutes(mission->GetEndTime());
}
