/*
 * Keeps a force's mission plans in step with the clock and with the orders they were made from. A
 * status update goes over the op plan's missions by time and may put abandoned ones back in play,
 * which also withdraws the reports of their abandonment. A changed order is copied into the plan's
 * objective first and, for a current plan, on into its tasks, the order's change state deciding
 * how much is passed on. Other methods find clashing orders and the next task due, and weigh a
 * value by stocks.
 */
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <vector>

namespace {
// The plan must have an objective task, which is read unchecked; the caller tests for it first. A
// crossing of kind 0 counts as none.
bool IsBridgeWithoutCrossing(const ScenMissionPlan& plan) {
    const int32_t type = plan.GetObjectiveTask()->GetTaskType();
    const ScenCrossingPoint* crossing = plan.GetCrossingPoint();
    return (type == kTaskSecureBridge || type == kTaskDenyBridge) && (!crossing || crossing->GetKind() == 0);
}

bool IsOwnHold(const ScenTask& task, const ScenRealForce& force) {
    return task.GetAssigner() == &force && task.GetTaskType() == kTaskHold;
}

// The first plan task of the plan task type, or null.
ScenTask* FirstOfPhase(const ScenMissionPlan& plan, int32_t phase) {
    return plan.GetTaskByPlanType(phase);
}

// Time, place, route and formation are left alone, so this can be applied to every task of a plan
// without upsetting its phases.
void TakeLimits(ScenTask& task, const ScenTask& order) {
    task.SetPriority(order.GetPriority());
    task.SetAutoFacing(order.GetAutoFacing());
    task.SetAggression(order.GetAggression());
    task.SetCasualtyLevel(order.GetCasualtyLevel());
    task.SetSupplyLevel(order.GetSupplyLevel());
    task.SetMoveRate(order.GetMoveRate());
    task.SetRateOfFire(order.GetRateOfFire());
}

// The route is cleared with the type, since the path held was laid for the old one.
void TakeRouteType(ScenTask& task, const ScenTask& order, int32_t change) {
    task.SetRouteType(order.GetRouteType());
    task.ClearRoute();
    task.SetChangeState(change);
}

void MarkFormationChanged(ScenTask& task, const KSDateTime& now) {
    task.SetRebuildFormation(true);
    task.SetChangeTime(now);
    task.SetChangeState(ScenTask::kChangeOrder);
}

template <class Visit>
void ForEachAttackTask(const ScenMissionPlan& plan, const Visit& visit) {
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks())
        if (ScenTask* task = entry.Get(); task && IsAttackOrProbe(*task))
            visit(*task);
}

// How the order's change reaches the plan: 0 through the force's current task, 1 through the
// phases of an attack on the same spot, 2 through the attacks of the sub-units.
int32_t UpdateMode(const ScenMissionPlan& plan, const ScenTask& boss, const ScenTask& mission) {
    // An attack order whose mission task is a probe, or is an attack on another location, gives 0.
    if (!IsAttackOrProbe(boss) || boss.GetTaskType() != mission.GetTaskType() ||
        !(boss.GetLocation() == mission.GetLocation()))
        return 0;
    return FirstOfPhase(plan, 8) ? 2 : 1;
}
} // namespace

// The first pass only follows the clock; the second puts abandoned plans back in play unless
// keepAbandoned is set. PickPlanToDrop sets it, so that choosing the next plan to give up does not
// bring back those abandoned before it.
void ScenPlanScheduling::UpdateMissionStatuses(bool keepAbandoned) {
    const ScenOpPlan* opPlan = m_force->GetOpPlan();
    if (!opPlan)
        return;
    const KSDateTime now = StaffNow();
    for (const CKepIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
        if (ScenMissionPlan* plan = entry.Get())
            plan->UpdateStatus(now);
    if (keepAbandoned)
        return;
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kAbandoned)) {
        const ScenTask* objective = plan->GetObjectiveTask();
        // The objective is tested first because the bridge check reads it. A bridge mission
        // without a usable crossing stays abandoned.
        if (!objective || IsBridgeWithoutCrossing(*plan))
            continue;
        plan->SetStatus(StartsNow(objective->GetStartTime(), now) ? ScenMissionPlan::kCurrent
                                                                  : ScenMissionPlan::kFuture);
        TakeBackAbandonReports(*plan);
    }
}

// PlaceNearObjective stores the position it chose in the objective's third point and uses it again
// while it is set. Clearing it before the plans start makes each position be chosen afresh.
void ScenPlanScheduling::ResetObjectivePositions() {
    if (const ScenOpPlan* opPlan = m_force->GetOpPlan())
        for (const CKepIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
            if (ScenTask* objective = entry.Get() ? entry.Get()->GetObjectiveTask() : nullptr)
                objective->SetThirdPoint(kNullLocation);
}

ScenTask* ScenPlanScheduling::FindOverlappingOrder(const ScenTask& held, const TaskHandles& orders,
                                                   const ScenRealForce* superior) const {
    const bool heldOwnHold = IsOwnHold(held, *m_force);
    for (const CPtr<ScenTask>& order : orders) {
        // Orders from one assigner are never set against each other, which also passes over the
        // held task itself if it is in the list.
        if (order->GetAssigner() == held.GetAssigner())
            continue;
        // Touching ends count as overlap: a task held until 10:00 clashes with an order starting
        // at 10:00.
        if (held.GetStartTime() > order->GetEndTime() || held.GetEndTime() < order->GetStartTime())
            continue;
        if (!heldOwnHold && !IsOwnHold(*order, *m_force))
            return order;
        // A hold the force gave itself gives way without a clash, unless the superior assigned one
        // of the two tasks.
        if (held.GetAssigner() == superior || order->GetAssigner() == superior)
            return order;
    }
    return nullptr;
}

ScenTask* ScenPlanScheduling::FindNextTaskInPlans(const PlanHandles& plans) const {
    const KSDateTime now = StaffNow();
    ScenTask* next = nullptr;
    for (const CPtr<ScenMissionPlan>& plan : plans) {
        if (plan->GetForce() != m_force)
            continue;
        for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            ScenTask* task = entry.Get();
            // The strict comparison keeps the first task found when two start at the same time.
            if (task && IsLiveTask(*task, now) && task->GetSubjectForce() == m_force &&
                (!next || task->GetStartTime() < next->GetStartTime()))
                next = task;
        }
    }
    return next;
}

void ScenPlanScheduling::UpdatePlanFromOrder(ScenMissionPlan& plan) {
    ScenTask* objective = plan.GetObjectiveTask();
    const ScenTask* boss = plan.GetBossTask();
    ScenTask* mission = plan.GetMissionTask();
    if (!objective || !boss)
        return;
    // Copied before the status is tested, so a plan that is not yet current will also start from
    // the changed order.
    objective->CopyFrom(*boss);
    const ScenRealForce* force = plan.GetForce();
    if (plan.GetStatus() != ScenMissionPlan::kCurrent || !mission || !force)
        return;
    // A mission task of another type no longer matches the order, except a move, which still takes
    // the changes other than the formation.
    if (mission->GetTaskType() != boss->GetTaskType() && mission->GetTaskType() != kTaskMove)
        return;
    // Without a current task the changes have nothing to reach beyond the plan's own tasks.
    ScenTask* current = force->GetCurrentTask();
    const int32_t change = boss->GetChangeState();
    const KSDateTime now = StaffNow();
    const int32_t mode = UpdateMode(plan, *boss, *mission);
    // The change state is compared as a level, so one value can pass several of these blocks, and
    // a later block overwrites the state an earlier one set on the same task.
    if (change >= ScenTask::kChangeSetting) {
        TakeLimits(*mission, *boss);
        for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks())
            if (ScenTask* task = entry.Get()) {
                TakeLimits(*task, *boss);
                task->SetChangeState(ScenTask::kChangeSetting);
            }
    }
    // An order that leaves the route type open does not disturb the route of the current task or
    // the assault.
    const bool routeGiven = boss->GetRouteType() != kRouteUnspecified;
    if (change >= ScenTask::kChangeRouteType) {
        mission->SetRouteType(boss->GetRouteType());
        if (mode == 0 && current && routeGiven && boss->GetRouteType() != current->GetRouteType())
            TakeRouteType(*current, *boss, change);
        if (mode == 1)
            if (ScenTask* assault = FirstOfPhase(plan, ScenMissionPlan::kAssaultPhase);
                assault && routeGiven && boss->GetRouteType() != assault->GetRouteType())
                TakeRouteType(*assault, *boss, change);
        if (mode == 2)
            ForEachAttackTask(plan, [&](ScenTask& task) {
                task.SetRouteType(boss->GetRouteType());
                task.SetChangeState(change);
            });
    }
    // New points make the old route useless, so it is cleared with them. The attack modes do not
    // pass way points on.
    if (change >= ScenTask::kChangeWayPoint && mode == 0 && current) {
        current->SetPoints(boss->GetPoints());
        current->ClearRoute();
        current->SetChangeState(change);
    }
    if (change >= ScenTask::kChangeFormation) {
        if (mission->GetTaskType() == boss->GetTaskType())
            TakeFormationFrom(*mission, *boss, true, true);
        auto give = [&](ScenTask* task, bool withFacing, bool withShape) {
            if (!task)
                return;
            TakeFormationFrom(*task, *boss, withFacing, withShape);
            MarkFormationChanged(*task, now);
        };
        if (mode == 0 && current && current->GetTaskType() == boss->GetTaskType())
            give(current, true, true);
        // The phases share the change out: phase 2 and the assault take the shape but keep their
        // facing, while the attack phase takes only the facing. A phase the plan lacks is passed
        // over.
        if (mode == 1) {
            give(FirstOfPhase(plan, 2), false, true);
            give(FirstOfPhase(plan, ScenMissionPlan::kAssaultPhase), false, true);
            give(FirstOfPhase(plan, ScenMissionPlan::kAttackPhase), true, false);
        }
        if (mode == 2)
            ForEachAttackTask(plan, [&](ScenTask& task) { give(&task, true, true); });
    }
    // Raised once for each update that gets this far, even when no block above applied.
    if (current)
        current->SetChangeRevision(current->GetChangeRevision() + 1);
}

// A report names the plan of the order it gave up, the superior's, not the plan made from it here.
void ScenPlanScheduling::TakeBackAbandonReports(const ScenMissionPlan& plan) const {
    const ScenTask* objective = plan.GetObjectiveTask();
    const ScenTask* boss = plan.GetBossTask();
    ScenRealForce* subject = objective ? objective->GetSubjectForce() : nullptr;
    if (subject && boss && boss->GetMissionPlan())
        subject->DeleteAbandonMissionEvents(boss->GetMissionPlan(), m_force);
}

// The events are gathered before the first is removed, because removing one may change the pending
// list being walked. The handles keep them alive until then.
void ScenPlanScheduling::CancelAbandonMissionEvents(
    ScenRealForce& force, const std::function<bool(const ScenAbandonMissionEvent&)>& picks) {
    std::vector<CPtr<ScenAbandonMissionEvent>> cancelled;
    for (const CKepIDPtr<ScenEvent>& entry : force.GetPendingEvents())
        if (auto* event = dynamic_cast<ScenAbandonMissionEvent*>(entry.Get()); event && picks(*event))
            cancelled.emplace_back(event);
    for (const CPtr<ScenAbandonMissionEvent>& event : cancelled)
        event->Remove();
}

// Without stock or a side the value is zero. A sort value of 5 with a planning factor of 2 gives 2
// * 5 / 10 = 1 before the supply level is applied; with a stock ratio below 1 and a stock factor
// of 0.5 it gives 0.5.
CKepFloat ScenPlanScheduling::ComputeStockWeightedValue(CKepFloat sortValue, CKepFloat supplyLevel,
                                                        const ForceGroupValues& values) const {
    const CKepFloat stockRatio = values.basicsRatio;
    const ScenSide* side = m_force->GetSide();
    if (stockRatio <= CKepFloat() || !side)
        return CKepFloat();
    CKepFloat weight = side->GetSecondPlanningFactor();
    if (stockRatio < CKepFloat(1))
        weight = weight * m_force->GetStockFactor();
    // The raw bounds are 0.5 and 1.5 in 20.12.
    return weight * (sortValue / CKepFloat(10)) *
           FixedInterpolate(supplyLevel, CKepFloat::FromRaw(2048), CKepFloat::FromRaw(6144));
}
