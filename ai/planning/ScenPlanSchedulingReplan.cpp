/*
 * Works out again what a force should be doing now and passes the matching orders down. Replan
 * gathers the current plans, collects order events for subordinates, picks one task for the force
 * itself and then either executes it or merely updates it. The same list of events runs through
 * these steps, so that a receiver's tasks are gathered in one event. When nothing is due, a hold
 * task fills the gap.
 */
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/StaffBasics.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/IssueOrders.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>

namespace {
// Hold tasks filling in for a force that reports to the player last no longer than this.
const KSDuration kPlayerHoldLimit{10};

bool IsHeldBy(const ScenMissionPlan& plan, const ScenRealForce& force) {
    return plan.GetForce() == &force;
}

} // namespace

void ScenPlanScheduling::Replan(int32_t retime, int32_t orderFlag) {
    const KSDateTime now = StaffNow();
    PlanHandles plans = TakePlans(ScenMissionPlan::kCurrent);
    // Only at the staff's end time does an empty list call for a standing hold. The plans are then
    // taken again, since the first list was made before that task existed.
    if (plans.empty() && now == StaffEndTime()) {
        DropOrphanPlans();
        AssignStandingTask(nullptr, kNoTime, kTaskHold, kNullLocation);
        plans = TakePlans(ScenMissionPlan::kCurrent);
    }
    OrderEvents events;
    IssueSubordinateOrders(events, plans, retime, orderFlag);
    CPtr<ScenTask> task = ChooseTaskToRun(plans);
    if (!task)
        return;
    // A full execution is needed when the task is not the one in hand, or when it changed at this
    // very moment and no retiming was asked for. Otherwise the running task carries on and only
    // its orders and state are refreshed.
    if ((retime == 0 && task->GetChangeTime() == now) || task != m_force->GetCurrentTask()) {
        ExecuteTask(*task, events, retime, orderFlag);
        return;
    }
    ScenMissionPlan* plan = task->GetMissionPlan();
    if (ScenForceFormation* formation = task->GetFormation();
        formation && plan && !plan->IsObjectiveTaskOwn() && !plan->GetBossTask()) {
        // Detached before it is deleted, so that the task does not keep a pointer to a deleted
        // formation.
        task->SetFormation(nullptr);
        formation->Delete();
    }
    SendTaskToSubGroups(*task, events, retime, orderFlag);
    // Comes after the sub-groups' orders so that events added by that call are marked as well.
    for (const CPtr<ScenReceiveOrdersEvent>& event : events)
        event->SetReplanMode(retime);
    Update(*task);
}

void ScenPlanScheduling::IssueSubordinateOrders(OrderEvents& events, const PlanHandles& plans, int32_t retime,
                                                int32_t orderFlag) {
    events.clear();
    for (const CPtr<ScenMissionPlan>& plan : plans)
        for (const CKepIDPtr<ScenTask>& entry : plan->GetPlanTasks()) {
            // An entry may no longer resolve to a task. The force's own tasks are passed over, as
            // ChooseTaskToRun deals with those.
            ScenTask* task = entry.Get();
            ScenRealForce* subject = task ? task->GetSubjectForce() : nullptr;
            if (subject && subject != m_force)
                SendTask(*task, *subject, events, retime, orderFlag);
        }
}

// Three tasks for one receiver end up in a single event: the first creates it and the others find
// it by receiver. If no event can be issued, the task is not sent.
void ScenPlanScheduling::SendTask(ScenTask& task, ScenRealForce& receiver, OrderEvents& events,
                                  int32_t retime, int32_t orderFlag) {
    auto found =
        std::find_if(events.begin(), events.end(), [&receiver](const CPtr<ScenReceiveOrdersEvent>& event) {
            return event->GetReceiver() == &receiver;
        });
    ScenReceiveOrdersEvent* event = found != events.end() ? found->Get() : nullptr;
    if (!event) {
        event = IssueOrders(kSuperior, *m_force, receiver, retime, orderFlag, &task);
        if (!event)
            return;
        events.emplace_back(event);
    }
    event->AddTask(&task);
}

// Prefers the next planned task if it starts now, then a hold until it does, then a hold under the
// force's last own mission, and finally the standing task. The result can be null.
ScenTask* ScenPlanScheduling::ChooseTaskToRun(const PlanHandles& plans) {
    const KSDateTime now = StaffNow();
    if (ScenTask* next = FindNextTaskInPlans(plans)) {
        if (StartsNow(next->GetStartTime(), now))
            return next;
        // The hold leaves one staff minute free at each end: at 10:00, with the next task at
        // 10:30, it runs from 10:01 to 10:29.
        ScenTask* hold = CreateWaitingHold(next->GetMissionPlan(), now + kStaffMinute,
                                           next->GetStartTime() - kStaffMinute, ScenTask::kClassOther);
        return hold;
    }
    // Searched from the back, so the last plan belonging to this force wins.
    auto last = std::find_if(plans.rbegin(), plans.rend(),
                             [this](const CPtr<ScenMissionPlan>& plan) { return IsHeldBy(*plan, *m_force); });
    const ScenTask* mission = last != plans.rend() ? (*last)->GetMissionTask() : nullptr;
    if (!mission) {
        // A force left without a plan of its own holds under its standing task instead.
        AssignStandingTask(nullptr, kNoTime, kTaskHold, kNullLocation);
        // The list passed in predates the standing task, so the plans are taken anew.
        return FindNextTaskInPlans(TakePlans(ScenMissionPlan::kCurrent));
    }
    const KSDateTime start = KSDateTime::Later(mission->GetStartTime(), now);
    KSDateTime end = mission->GetEndTime();
    // The extra minute counts both ends: 10:00 to 11:00 counts as 61 minutes, over the limit, and
    // the end moves to 10:10.
    if (m_force->ReportsToPlayer() && end + kStaffMinute - start > kPlayerHoldLimit)
        end = start + kPlayerHoldLimit;
    return CreateWaitingHold(*last, start, end, ScenTask::kClassOther);
}

// Creates a hold for the force alone, at its present location and in the formation it stands in.
// Returns null if the task cannot be created.
ScenTask* ScenPlanScheduling::CreateWaitingHold(ScenMissionPlan* plan, const KSDateTime& start,
                                                const KSDateTime& end, int32_t taskClass) {
    ScenTask* hold = CreateTask(m_force, kTaskHold, plan, taskClass);
    if (!hold)
        return nullptr;
    hold->SetLocation(m_force->GetLocation());
    hold->SetStartMinutes(start);
    hold->SetEndMinutes(end);
    hold->SetHHourMinutes(start);
    hold->GetForceGroup()->SetForceAlone(m_force);
    hold->SetFormationType(kFormationInSitu);
    // Checked first so that a task already placed in the plan on creation is not added twice.
    if (plan && !plan->ContainsTask(hold))
        plan->AddTask(hold);
    return hold;
}
