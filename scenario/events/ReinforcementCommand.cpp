#include "scenario/events/ReinforcementCommand.h"

#include "ai/planning/FormationFootprint.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/IssueOrders.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <vector>

namespace {
// No chain of command is this deep; a longer walk is following damaged links.
constexpr int32_t kMaxCommandLevels = 100;
// An arrival this far from its superior and from the superior's objective gets a task of its own.
constexpr int32_t kSeparateArrivalDistance = 3000;
// How far from its superior an arrival's own task may lie.
constexpr int32_t kArrivalTaskRadius = 300;
// Orders of the staff to a subordinate.
constexpr int32_t kStaffOrders = 2;

int32_t PersonnelOf(ScenForceGroup& group) {
    const ForceGroupValues* values = group.GetValues(false);
    return values ? values->personnel : 0;
}

void MergeIfSet(ScenForceGroup* into, const ScenForceGroup& group) {
    if (into)
        into->Merge(group);
}

// The task's group takes the arrival in: its strength and values count the new men.
void AbsorbIntoTask(ScenTask& task, const ScenForceGroup& group, int32_t personnel) {
    MergeIfSet(task.GetForceGroup(), group);
    task.SetStartStrength(task.GetStartStrength() + personnel);
    if (ForceGroupValues* values = task.GetForceGroupValues(false))
        values->MarkStale();
}

// The superior's running task, unless it is the mission itself, gives back an arrival sent a task
// of its own, men and all: the superior sends its running task again whenever it replans, as it
// does each time a force in its plans is destroyed, and that overruled the arrival's task. A
// company whose division held where it stood then held at the map's edge where it came on, for the
// rest of the battle.
void LeaveOutOfRunningTask(ScenTask& running, const ScenMissionPlan& plan, ScenForceGroup& group) {
    ScenForceGroup* runningGroup = running.GetForceGroup();
    if (&running == plan.GetMissionTask() || !runningGroup || !runningGroup->Contains(group.GetSubject()))
        return;
    runningGroup->Remove(group);
    running.SetStartStrength(running.GetStartStrength() - PersonnelOf(group));
    if (ForceGroupValues* values = running.GetForceGroupValues(false))
        values->MarkStale();
}

bool IsRunning(const ScenTask& task) {
    const KSDateTime now = ScenScenario::Now();
    return task.GetStartTime() <= now + KSDuration(1) && task.GetEndTime() >= now;
}

// The force one level down whose plans are to hold the arrival: the head of a sub-group of the
// force's current task that holds the superior, or a direct sub-unit whose plans hold it.
ScenRealForce* FindLowerCommand(ScenTask& task, const ScenForceGroup& group, const ScenRealForce& superior) {
    ScenRealForce* lower = nullptr;
    if (const ScenForceFormation* formation = task.GetFormation()) {
        for (const auto& entry : formation->GetSubGroups()) {
            ScenFormationSubGroup* subGroup = entry.Get();
            if (subGroup && subGroup->Contains(&superior)) {
                subGroup->Merge(group);
                lower = subGroup->GetSubject();
            }
        }
        return lower;
    }
    for (const CKepIDPtr<ScenRealForce>& entry : task.GetForceGroup()->GetDirectSubUnits()) {
        ScenRealForce* unit = entry.Get();
        const ScenOpPlan* opPlan = unit ? unit->GetOpPlan() : nullptr;
        const ScenForceGroup* planGroup = opPlan ? opPlan->GetForceGroup() : nullptr;
        if (planGroup && planGroup->Contains(&superior))
            lower = unit;
    }
    return lower;
}

// The last Current plan with a mission task whose total group holds the superior; every plan's
// objective group takes the arrival in on the way.
ScenMissionPlan* MergeIntoObjectivesAndChoosePlan(const ScenOpPlan& opPlan, const ScenForceGroup& group,
                                                  const ScenRealForce& superior) {
    ScenMissionPlan* chosen = nullptr;
    for (const auto& entry : opPlan.GetMissionPlans()) {
        ScenMissionPlan* plan = entry.Get();
        if (!plan)
            continue;
        if (const ScenTask* objective = plan->GetObjectiveTask())
            MergeIfSet(objective->GetForceGroup(), group);
        const ScenForceGroup* total = plan->GetTotalForceGroup();
        if (plan->GetStatus() == kTaskCurrent && plan->GetMissionTask() && total &&
            total->Contains(&superior))
            chosen = plan;
    }
    return chosen;
}

// One level of the merge; the force one level down, or null where the merge stops.
ScenRealForce* MergeAtLevel(ScenForceGroup& group, ScenRealForce& force, const ScenRealForce& superior) {
    const ScenOpPlan* opPlan = force.GetOpPlan();
    ScenForceGroup* planGroup = opPlan ? opPlan->GetForceGroup() : nullptr;
    if (!planGroup || !planGroup->Contains(&superior))
        return nullptr;
    ScenMissionPlan* plan = MergeIntoObjectivesAndChoosePlan(*opPlan, group, superior);
    if (!plan)
        return nullptr;
    planGroup->Merge(group);
    MergeIfSet(plan->GetTotalForceGroup(), group);
    if (ScenForceGroup* core = plan->GetCoreForceGroup(); core && core->Contains(&superior))
        core->Merge(group);
    const int32_t personnel = PersonnelOf(group);
    AbsorbIntoTask(*plan->GetMissionTask(), group, personnel);
    ScenRealForce* lower = nullptr;
    for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
        ScenTask* task = entry.Get();
        const ScenForceGroup* taskGroup = task ? task->GetForceGroup() : nullptr;
        if (!taskGroup || !taskGroup->Contains(&superior))
            continue;
        AbsorbIntoTask(*task, group, personnel);
        ScenRealForce* subject = taskGroup->GetSubject();
        if (subject == &force && force.GetCurrentTask() == task) {
            if (ScenRealForce* found = FindLowerCommand(*task, group, superior))
                lower = found;
        } else if (subject != &force && IsRunning(*task)) {
            lower = subject;
        }
    }
    return lower;
}
} // namespace

ScenRealForce* FindArrivalSuperior(const ScenRealForce& arriving, ScenRealForce* top) {
    std::vector<const ScenRealForce*> met{&arriving};
    ScenRealForce* parent = arriving.GetParentForce();
    for (int32_t level = 0; parent && level < kMaxCommandLevels; ++level) {
        if (std::find(met.begin(), met.end(), parent) != met.end())
            break;
        if (parent->IsOnMap())
            return parent;
        met.push_back(parent);
        parent = parent->GetParentForce();
    }
    return top;
}

void MergeReinforcementIntoPlans(ScenForceGroup& group, ScenRealForce& force, const ScenRealForce& superior) {
    ScenRealForce* level = &force;
    for (int32_t depth = 0; level && depth < kMaxCommandLevels; ++depth)
        level = MergeAtLevel(group, *level, superior);
}

bool ShouldGiveReinforcementTask(const ScenRealForce& arriving, const ScenRealForce& superior) {
    if (superior.IsResting() || superior.IsMissionTaskType(kTaskWithdraw) ||
        superior.IsMissionTaskType(kTaskAttack) || superior.IsMissionTaskType(kTaskProbe))
        return true;
    const ScenTask* current = superior.GetCurrentTask();
    // A superior holding in situ replans its forces where each stands: an arrival left to that plan
    // held for the rest of the battle where it came on, at the map's edge.
    if (current && current->GetFormationType() == kFormationInSitu)
        return true;
    const ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    const ScenTask* mission = plan ? plan->GetMissionTask() : nullptr;
    const ScenRealForce* holder = mission ? mission->GetSubjectForce() : nullptr;
    if (!holder)
        return false;
    ScenForceGroup* core = plan->GetCoreForceGroup();
    const KSPoint<int32_t> objective = mission->GetLocation();
    return IsWithinArrivalTolerance(holder->GetLocation(), objective, core ? PersonnelOf(*core) : 0) &&
           !(arriving.GetLocation() - superior.GetLocation()).IsShorterThan(kSeparateArrivalDistance) &&
           !(arriving.GetLocation() - objective).IsShorterThan(kSeparateArrivalDistance);
}

void GiveReinforcementTask(ScenForceGroup& group, ScenRealForce& superior) {
    ScenRealForce* arriving = group.GetSubject();
    ScenTask* current = superior.GetCurrentTask();
    ScenMissionPlan* plan = current ? current->GetMissionPlan() : nullptr;
    if (!arriving || !plan)
        return;
    ScenTask* task =
        arriving->GetPlanScheduling().CreateTask(arriving, kTaskMove, plan, ScenTask::kClassOwnsFormation);
    if (!task)
        return;
    plan->AddSecondaryTask(task);
    // The arrival waits for the superior's mission to end by the superior, not where it came on:
    // there, at the map's edge, an armoured regiment whose division rested sat out the day, and one
    // whose division held a standing defence would have sat out the battle.
    KSPoint<int32_t> point = superior.GetLocation();
    const ScenScenario* scenario = ScenScenario::Get();
    if (const MapTerrainTable* terrain = scenario ? scenario->GetTerrainTable() : nullptr)
        point = terrain->PickRandomCellInRadius(point, kArrivalTaskRadius);
    ScenRoute::MovePointToPassableCell(arriving->GetEstabForceType(), point);
    task->SetLocation(point);
    const KSDateTime start = ScenScenario::Now() + KSDuration(1);
    task->SetStartMinutes(start);
    if (const ScenTask* mission = plan->GetMissionTask())
        task->SetEndMinutes(mission->GetEndTime());
    task->SetHHourMinutes(start);
    if (ScenForceGroup* taskGroup = task->GetForceGroup())
        group.CopyTo(*taskGroup);
    if (ScenReceiveOrdersEvent* orders = IssueOrders(kStaffOrders, superior, *arriving, 0, 0, task))
        orders->AddTask(task);
    LeaveOutOfRunningTask(*current, *plan, group);
}
