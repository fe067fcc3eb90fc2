/*
 * Turns an attack mission into timed tasks: a fire base, assaults by the sub-units or by the
 * headquarters itself, and a reorganisation. MakePlan picks the path: defend when time is nearly
 * out, follow on behind a superior's attack, attack in full, or fall back on a last-minute attack
 * if the battle ends with the objective. The full attack first splits the force into fire support
 * and manoeuvre, lets a planner lay out the assaults, and only then times the fire base, because
 * its move depends on theirs. The last-minute attack skips the estimates and gives out tasks that
 * fill the time left. Results are 0 for a plan, otherwise a reason code.
 */
#include "ai/plans/PlanAttack.h"

#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/Positions.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/SupportTasks.h"
#include "ai/tasks/AttackPlanSteps.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// With less time than this to the objective's end, the HQ defends where it stands.
const KSDuration kLeastAttackTime{5};
// Around a reached objective no enemy may stand within this much beyond the HQ's distance, and own
// forces must stand within the second distance.
constexpr int32_t kClearBeyond = 500;
constexpr int32_t kOwnNear = 300;

// Minutes left until the objective's end, its last minute included.
KSDuration TimeLeft(const ScenTask& objective, const KSDateTime& now) {
    // An objective ending at 10:00 has 5 minutes left at 09:56, which still allows an attack; at
    // 09:57 it has 4 and MakePlan defends instead.
    return (objective.GetEndTime() - now) + KSDuration(1);
}

// Whether no known enemy stands around the location and own forces do.
bool IsLocationClear(const ScenRealForce& hq, const KSPoint<int32_t>& location, int32_t distance) {
    // Without side intelligence the location counts as not clear, so the HQ plans an attack rather
    // than assuming the objective is taken. The enemy search widens with the HQ's distance: 200
    // from the objective, it covers 700.
    const ScenSideIntel* grid = hq.GetSideIntel();
    const GridLoc cell(location);
    return grid && grid->ScanCellsB(cell, distance + kClearBeyond) == 0 &&
           grid->ScanCellsA(cell, kOwnNear) != 0;
}

// The failed plan may have left tasks it never timed, such as its fire base: the last-minute attack
// starts without them.
void DropTasksAddedSince(ScenMissionPlan& plan, const ScenMissionPlan::TaskList& before) {
    // Works on a copy of the list, since RemoveTask changes the plan while the loop runs. The
    // mission task is spared even if it is not in the earlier list, as PlanFinalAttack builds on
    // it.
    const ScenMissionPlan::TaskList now = plan.GetPlanTasks();
    for (const CKepIDPtr<ScenTask>& entry : now) {
        ScenTask* task = entry.Get();
        if (!task || task == plan.GetMissionTask() ||
            std::find(before.begin(), before.end(), entry) != before.end())
            continue;
        plan.RemoveTask(task);
        task->Delete();
    }
}
} // namespace

// Checks here that the objective, mission, force and both groups exist; the planners below
// dereference them without testing again.
int32_t PlanAttack::MakePlan(ScenMissionPlan& plan) const {
    ScenTask* objective = plan.GetObjectiveTask();
    ScenTask* mission = plan.GetMissionTask();
    ScenRealForce* hq = plan.GetForce();
    if (!objective || !mission || !hq || !plan.GetCoreForceGroup() || !plan.GetForceGroup2())
        return kNoPlan;
    // The defence stands where the mission's subject force is, or the HQ when there is no subject.
    // Whatever reason a failed defence gives, the caller gets kNoPlan.
    if (TimeLeft(*objective, GetNow()) < kLeastAttackTime) {
        const ScenRealForce* subject = mission->GetSubjectForce();
        const KSPoint<int32_t> point = subject ? subject->GetLocation() : hq->GetLocation();
        return StartDefendTask(plan, nullptr, point, KSDuration()) != 0 ? kNoPlan : 0;
    }
    // Taken before any planner runs, so that tasks left by a failed attempt can be told from those
    // the plan already had.
    const ScenMissionPlan::TaskList before = plan.GetPlanTasks();
    // The follow-on needs all three: an HQ reporting to the player, an objective task that is not
    // the plan's own, and an objective that is itself an attack or probe.
    int32_t result =
        hq->ReportsToPlayer() && !plan.IsObjectiveTaskOwn() && attack_plan::IsAttackOrProbe(objective)
            ? PlanFollowOnAttack(plan)
            : PlanAttackOnObjective(plan);
    const ScenScenario* scenario = ScenScenario::Get();
    // Only kNoPlan leads to the last-minute attack; other reasons go back to the caller unchanged.
    // The objective must also end exactly with the scenario, so no later time exists to wait for.
    if (result == kNoPlan && attack_plan::IsAttackOrProbe(mission) && scenario &&
        objective->GetEndTime() == scenario->GetEndTime()) {
        DropTasksAddedSince(plan, before);
        result = PlanFinalAttack(plan);
    }
    return result;
}

int32_t PlanAttack::PlanAttackOnObjective(ScenMissionPlan& plan) const {
    ScenTask& mission = *plan.GetMissionTask();
    const ScenTask& objective = *plan.GetObjectiveTask();
    ScenRealForce& hq = *plan.GetForce();
    const KSPoint<int32_t> position = hq.GetLocation();
    const KSPoint<int32_t> location = mission.GetLocation();
    const int32_t units = GetUnits(mission);
    const int32_t distance = (location - position).GetLength();
    // Standing exactly on the objective is enough by itself; standing merely near it also requires
    // the ground to be clear. If the defence cannot be started, planning goes on as an attack.
    if (position == location ||
        (IsWithinArrivalTolerance(position, location, units) && IsLocationClear(hq, location, distance))) {
        if (StartDefendTask(plan, nullptr, location, KSDuration()) == 0)
            return 0;
    }
    const KSDateTime now = GetNow();
    if (TimeLeft(objective, now) < EstimateMinimumTime(plan))
        return kNoPlan;
    // A superior's H-hour window carries over to the mission. Otherwise the H-hour is set to the
    // mission's start, before the planners read it.
    if (attack_plan::IsAttackOrProbe(&objective) && objective.HasHHourWindow())
        mission.ShiftTimes(objective);
    else
        mission.SetHHourMinutes(mission.GetStartTime());
    mission.SetStartStrength(units);
    const bool held = IsObjectiveHeld(plan);
    // Noted now but used only once the plan has succeeded: the plan's current task is then
    // cleared, while a failure returns earlier and leaves it alone.
    const bool isCurrent = plan.GetCurrentTask() == &mission;

    // Support tasks are planned before the manoeuvre group is copied from this group, because
    // PlanSupportTasks is handed the group itself and the copy must reflect what it leaves.
    ScenForceGroup& second = *plan.GetForceGroup2();
    const ScenForceGroup* core = plan.GetCoreForceGroup();
    if (!hq.HasCapability(kTaskOnCallSupport) && core && !core->GetDirectSubUnits().empty() &&
        objective.GetPlanTaskType() != kFireBaseTask)
        PlanSupportTasks(plan, second, nullptr);

    const CPtr<ScenForceGroup> fire = new ScenForceGroup;
    SelectFireSupportGroup(plan, *fire);
    // The manoeuvre is a copy, so taking the fire group out of it leaves the plan's own group
    // whole. No sub-unit is then both assaulting and firing in support.
    const CPtr<ScenForceGroup> manoeuvre = new ScenForceGroup;
    second.CopyTo(*manoeuvre);
    if (fire->GetSubject())
        manoeuvre->Remove(*fire);
    ForceVector forces;
    CollectOnMapForces(*manoeuvre, forces);

    TaskVector tasks;
    // The fire base goes first into the task list and gets its point before the assaults are
    // planned. The planners take the pointer by reference and may set it to null, which
    // FinishFireBase allows for.
    ScenTask* fireBase = CreateFireBaseTask(plan, held);
    if (fireBase) {
        tasks.emplace_back(fireBase);
        fireBase->SetLocation(ChooseFireBasePoint(plan, *fire, held));
    }
    ScenTask* reorg = CreateReorgTask(plan);
    bool inPlace = false;
    const int32_t result =
        forces.empty()
            ? PlanSingleBodyAttack(plan, tasks, *manoeuvre, reorg, fireBase, inPlace, *fire)
            : PlanMultiAxisAttack(plan, tasks, *manoeuvre, reorg, fireBase, forces, inPlace, *fire);
    // Tasks made so far stay in the plan on failure; MakePlan removes them if it goes on to the
    // last-minute attack.
    if (result != 0)
        return result;
    FinishFireBase(plan, fireBase, reorg, *fire, held || inPlace, !forces.empty());
    // The mission's end must be settled before AlignMainTaskEnds, which ends the tasks without an
    // attack role together with the mission.
    if (const ScenTask* last = ChainTasksAndFindLast(plan))
        mission.SetEndTime(last->GetEndTime());
    AlignMainTaskEnds(plan);
    if (isCurrent)
        plan.SetCurrentTask(nullptr);
    if (ScenTask* current = hq.GetCurrentTask(); current && current->GetRoleInSuperFormation())
        mission.SetRouteLeaderIndex(*current, fireBase ? fireBase->GetLocation() : position);
    ChooseAssaultFormation(plan);
    return 0;
}

KSPoint<int32_t> PlanAttack::ChooseFireBasePoint(const ScenMissionPlan& plan, ScenForceGroup& fire,
                                                 bool held) const {
    const ScenRealForce& hq = *plan.GetForce();
    if (held)
        return hq.GetLocation();
    // With a forming-up point given, the fire base is derived from it instead: 1000 m from the
    // objective, it puts the fire base at 1200 m.
    if (GetGivenFormingUpPoint(*plan.GetMissionTask(), hq) == kNullLocation) {
        // Without a fire group the headquarters holds the fire base only to command the assault
        // from it: farther back, it would sit out the fight kilometres behind every sub-unit.
        const KSPoint<int32_t> point = PlaceFireBase(plan, fire);
        if (fire.GetSubject() || point == kNullLocation)
            return point;
        return HoldWithinReach(hq, plan.GetObjectiveTask()->GetLocation(), point);
    }
    const ScenTask& objective = *plan.GetObjectiveTask();
    return GetFireBeyondFormingUp(objective.GetLocation(), objective.GetFirstPoint());
}

void PlanAttack::FinishFireBase(ScenMissionPlan& plan, ScenTask* fireBase, ScenTask* reorg,
                                const ScenForceGroup& fire, bool holdInPlace, bool haveForces) const {
    if (!fireBase)
        return;
    // The guns join before scheduling, and before the group is copied into the reorganisation
    // below, so both see the full fire base.
    if (fire.GetSubject())
        fireBase->GetForceGroup()->Merge(fire);
    // Without a fire group the fire base is the headquarters alone, which has no fire to give
    // there. Leaving at once, it would drive ahead of its sub-units to wait alone near the enemy;
    // holding where it stands for the whole attack, it is left kilometres behind them while they
    // fight. It leaves so late that it reaches its fire base as they come up to the objective.
    ScheduleFireBase(plan, *fireBase, reorg, holdInPlace);
    // Must follow ScheduleFireBase, which makes the move that is delayed here. With guns in the
    // fire base the move keeps its time, so that their fire is not held back.
    if (haveForces && !fire.GetSubject() && !holdInPlace)
        FollowForcesToFireBase(plan, *fireBase);
    if (!reorg || !haveForces)
        return;
    // With sub-units assaulting, the reorganisation is not done on the objective: it takes over
    // the fire base's group and place and becomes a defence there.
    ScenForceGroup* group = reorg->GetForceGroup();
    group->Clear();
    fireBase->GetForceGroup()->CopyTo(*group);
    reorg->SetLocation(fireBase->GetLocation());
    reorg->SetFormationType(kFormationInSitu);
    reorg->SetTaskType(kTaskDefend);
}

void PlanAttack::FollowForcesToFireBase(ScenMissionPlan& plan, ScenTask& fireBase) const {
    ScenTask* move = plan.GetTaskByPlanType(kMoveToFireBaseTask);
    const ScenTask* mission = plan.GetMissionTask();
    if (!move || !mission || move->GetSubjectForce() != fireBase.GetSubjectForce())
        return;
    const KSDuration travel = move->GetDuration();
    const KSDateTime arrival =
        mission->IsHHourAfterStart() ? mission->GetObjectiveTime() : EstimateArrivalAtObjective(plan);
    // A move due at 06:00 that takes 40 minutes, with the sub-units arriving at 08:00, now starts
    // at 07:20. If they arrived at 06:30, the result of 05:50 would lose to 06:00 and the move
    // would stay as it was.
    const KSDateTime start = KSDateTime::Later(move->GetStartTime(), arrival - travel);
    // A delay that brings the headquarters in at or after the fire base's end would make the move
    // pointless, so the earlier timing is kept.
    if (start == move->GetStartTime() || start + travel >= fireBase.GetEndTime())
        return;
    StartMoveToFireBase(*move, fireBase, start);
}

KSDateTime PlanAttack::EstimateArrivalAtObjective(const ScenMissionPlan& plan) const {
    const ScenTask& mission = *plan.GetMissionTask();
    const ForceGroupValues* values = mission.GetForceGroupValues(false);
    const KSDateTime now = GetNow();
    if (!values)
        return now;
    // The estimate writes the arrival through the pointer, and its return value, the whole
    // duration, is not needed. It starts from where the attacking group stands, which may be far
    // from the HQ.
    KSDateTime arrival = now;
    EstimateTaskCompletionTime(*plan.GetForce(), *values, CKepFloat(1), now, &arrival, false,
                               GetAttackingGroupPosition(mission, *plan.GetForce()), kNullLocation,
                               mission.GetLocation());
    return arrival;
}

// Fills in a formation only where the planners left it unspecified. The form-up takes the same
// one, so the force need not change formation before assaulting.
void PlanAttack::ChooseAssaultFormation(ScenMissionPlan& plan) const {
    ScenTask* assault = plan.GetTaskByPlanType(kAssaultTask);
    if (!assault || assault->GetFormationType() != kFormationUnspecified)
        return;
    const PlanDoctrine* doctrine = ForEstabTaskType(kTaskAssault, plan.GetForce()->GetEstabForce());
    if (!doctrine)
        return;
    assault->SetFormationType(doctrine->ChooseFormation(*assault, nullptr, kFormationUnspecified, {}));
    if (ScenTask* formUp = plan.GetTaskByPlanType(kFormUpTask))
        formUp->SetFormationType(assault->GetFormationType());
}

int32_t PlanAttack::PlanFollowOnAttack(ScenMissionPlan& plan) const {
    const ScenTask& objective = *plan.GetObjectiveTask();
    ScenTask& mission = *plan.GetMissionTask();
    ScenRealForce& hq = *plan.GetForce();
    const KSPoint<int32_t> position = hq.GetLocation();
    const KSPoint<int32_t> formingUp = objective.GetFirstPoint();
    const int32_t units = GetUnits(mission);
    // The HQ first marches to the superior's forming-up point, and the attack waits for a later
    // planning. It counts as arrived only when near that point with at most two points left on its
    // route.
    if (formingUp != kNullLocation &&
        !(mission.GetPointCount() <= 2 && IsWithinArrivalTolerance(position, formingUp, units))) {
        // The last point is dropped and the new last one overwritten: a route of A, B, C becomes A
        // and the forming-up point, so the move ends there and not on the objective.
        if (mission.GetPointCount() > 1)
            mission.RemovePointAt(mission.GetPointCount() - 1);
        mission.SetPointAt(formingUp, mission.GetPointCount() - 1);
        return StartMoveTask(plan);
    }
    if (mission.GetPointCount() > 1)
        mission.SetLocation(mission.GetLocation());
    const ForceGroupValues* values = mission.GetForceGroupValues(false);
    if (values) {
        const KSDateTime now = GetNow();
        // The mission gets the estimated completion as its end, capped by the objective's: 3 hours
        // from 10:00 with an objective ending at 12:00 gives 12:00.
        const KSDuration duration = EstimateTaskCompletionTime(hq, *values, CKepFloat(1), now, nullptr, false,
                                                               position, formingUp, mission.GetLocation());
        mission.SetEndMinutes(KSDateTime::Earlier(now + duration, objective.GetEndTime()));
    }
    return PlanAttackOnObjective(plan);
}

int32_t PlanAttack::PlanFinalAttack(ScenMissionPlan& plan) const {
    ScenTask& mission = *plan.GetMissionTask();
    const ScenTask& objective = *plan.GetObjectiveTask();
    ScenRealForce& hq = *plan.GetForce();
    const int32_t type = mission.GetTaskType();
    plan.SortTasksByStart();
    const ScenForceGroup& core = *plan.GetCoreForceGroup();
    // The group must be filled before the start strength is taken below, since GetUnits counts the
    // mission's own group.
    core.CopyTo(*mission.GetForceGroup());
    mission.SetStartMinutes(objective.GetStartTime());
    mission.SetHHourMinutes(mission.GetStartTime());
    mission.SetEndMinutes(objective.GetEndTime());
    mission.SetStartStrength(GetUnits(mission));

    const CPtr<ScenForceGroup> fire = new ScenForceGroup;
    SelectFireSupportGroup(plan, *fire);
    const CPtr<ScenForceGroup> manoeuvre = new ScenForceGroup;
    core.CopyTo(*manoeuvre);
    if (fire->GetSubject())
        manoeuvre->Remove(*fire);
    ForceVector forces;
    CollectOnMapForces(*manoeuvre, forces);
    const FinalTaskTimes times{GetNow() + KSDuration(1), objective.GetEndTime()};
    if (!forces.empty()) {
        // Each force's part is cut out of the manoeuvre once its task has a copy. What remains
        // after the loop is the headquarters' own share, which defends within reach of the
        // objective.
        for (const CKepPtr<ScenRealForce>& force : forces) {
            const CPtr<ScenForceGroup> part = new ScenForceGroup;
            manoeuvre->ExtractSubGroup(force.Get(), *part);
            AddFinalTask(plan, *force, type, *part, mission.GetLocation(), times);
            manoeuvre->Remove(*part);
        }
        HoldFireGroupWhereItStands(plan, *fire, times);
        AddFinalTask(plan, hq, kTaskDefend, *manoeuvre,
                     HoldWithinReach(hq, mission.GetLocation(), hq.GetLocation()), times);
        return 0;
    }
    HoldFireGroupWhereItStands(plan, *fire, times);
    AddFinalAssault(plan, *manoeuvre, times);
    return 0;
}

// Its sub-units fight on the objective: a headquarters that held where it stood, or where a fire
// base was first placed, was left kilometres behind them while they fought, in the last-minute
// attack for days.
KSPoint<int32_t> PlanAttack::HoldWithinReach(const ScenRealForce& hq, const KSPoint<int32_t>& objective,
                                             const KSPoint<int32_t>& place) {
    // With a reach of 2000, a place 5000 from the objective is drawn in to 2000 from it, while one
    // at 1500 stays. The shift to a passable cell comes last and may move the point slightly off
    // the line.
    KSPoint<int32_t> point = PlaceShortOf(objective, place, GetEchelonDistance(hq, nullptr));
    ScenRoute::MovePointToPassableCell(hq.GetEstabForceType(), point);
    return point;
}

// The guns fire from where they stand, with no headquarters to hold them there.
void PlanAttack::HoldFireGroupWhereItStands(ScenMissionPlan& plan, const ScenForceGroup& fire,
                                            const FinalTaskTimes& times) const {
    // An empty fire group has no subject force, and then no task is made.
    if (ScenRealForce* support = fire.GetSubject())
        AddFinalTask(plan, *support, kTaskDefend, fire, support->GetLocation(), times);
}

ScenTask* PlanAttack::AddFinalTask(ScenMissionPlan& plan, ScenRealForce& force, int32_t taskType,
                                   const ScenForceGroup& group, const KSPoint<int32_t>& location,
                                   const FinalTaskTimes& times) const {
    ScenTask* task =
        force.GetPlanScheduling().CreateTask(&force, taskType, &plan, ScenTask::kClassOwnsFormation);
    if (!task)
        return nullptr;
    // The task gets its own copy of the group, so callers may go on changing theirs. The axis
    // attack role set next is a default that AddFinalAssault replaces.
    group.CopyTo(*task->GetForceGroup());
    task->SetPlanTaskType(kAxisAttackTask);
    task->SetLocation(location);
    task->CopyLimitsFrom(*plan.GetMissionTask());
    task->SetStartMinutes(times.start);
    task->SetEndMinutes(times.end);
    task->SetHHourMinutes(times.start);
    return task;
}

// Splits the time left between a reorganisation on the spot, which plays the form-up role, and the
// assault after it. Both tasks belong to the HQ and hold the same group.
void PlanAttack::AddFinalAssault(ScenMissionPlan& plan, const ScenForceGroup& manoeuvre,
                                 const FinalTaskTimes& times) const {
    ScenRealForce& hq = *plan.GetForce();
    ScenTask& mission = *plan.GetMissionTask();
    ScenTask* reorg = AddFinalTask(plan, hq, kTaskReorg, manoeuvre, hq.GetLocation(), times);
    if (!reorg)
        return;
    reorg->SetPlanTaskType(kFormUpTask);
    SetFinalOrders(*reorg, kFormationInSitu, kRouteQuickest);
    const PlanDoctrine* reorgDoctrine = ForEstabTaskType(kTaskReorg, hq.GetEstabForce());
    // Asked only after the task has its group, place and orders, since the doctrine works the
    // duration out from the task. Without a doctrine it is zero.
    const KSDuration reorgTime =
        reorgDoctrine ? reorgDoctrine->GetPhaseDurationA(*reorg, &plan, false, 0, nullptr, nullptr)
                      : KSDuration();
    reorg->SetEndMinutes(KSDateTime::Earlier(times.end, times.start + reorgTime));
    // From 10:01 to 10:30, a reorganisation of 20 minutes ends at 10:21 and the assault runs from
    // 10:22. One of 40 minutes is cut off at 10:30, and no assault is added.
    if (!(reorg->GetEndTime() < times.end))
        return;
    const FinalTaskTimes assaultTimes{reorg->GetEndTime() + KSDuration(1), times.end};
    ScenTask* assault = AddFinalTask(plan, hq, kTaskAssault, manoeuvre, mission.GetLocation(), assaultTimes);
    if (!assault)
        return;
    assault->SetPlanTaskType(kAssaultTask);
    SetFinalOrders(*assault, kFormationLine, kRouteShortest);
    // Moves the mission's H-hour from its start, where PlanFinalAttack put it, to the moment the
    // assault begins.
    mission.SetHHourMinutes(assault->GetStartTime());
}

int32_t PlanAttack::GetUnits(const ScenTask& task) {
    // A group without values counts as 0 heads, and that goes into the arrival tolerance and the
    // start strength alike.
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    return values ? values->personnel : 0;
}

void PlanAttack::SetFinalOrders(ScenTask& task, int32_t formationType, int32_t routeType) {
    task.SetFormationType(formationType);
    task.SetRouteType(routeType);
    task.SetMoveRate(kMoveRateMax);
    task.SetRateOfFire(kRateOfFireRapid);
}
