/*
 * Makes the mission plans and tasks of one force and weeds out plans that have lost their purpose.
 * RefreshMissions shows the usual path: drop plans whose order is gone, update statuses, then
 * start the current plans or, with none, give the force a standing Hold. The force's op plan is
 * the shared state, so a new plan must be added to it before the status queries can find it. Times
 * are compared with StaffNow(), in steps of a staff minute.
 */
#include "ai/planning/ScenPlanScheduling.h"

#include "ai/planning/FormationType.h"
#include "ai/planning/StaffBasics.h"
#include "ai/tasks/TaskDoctrine.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

namespace {
// Tasks of these classes get no assigner when neither a static force nor an op plan supplies one.
bool IsTopOrderClass(int32_t taskClass) {
    return taskClass == ScenTask::kClassPlayer || taskClass == ScenTask::kClassObjective;
}
} // namespace

ScenTask* ScenPlanScheduling::CreateTask(ScenRealForce* force, int32_t taskType, ScenMissionPlan* plan,
                                         int32_t taskClass) {
    CKepDatabase* database = m_force->GetDatabase();
    if (!database || !force)
        return nullptr;
    ScenTask* task = ScenTask::CreateWithOwnGroup(*database);
    task->SetMissionPlan(plan);
    task->SetTaskClass(taskClass);
    // Only this class enters the plan's task list here. Tasks of other classes merely point to the
    // plan, and the caller must list them where needed.
    if (taskClass == ScenTask::kClassOwnsFormation) {
        if (plan)
            plan->AddTask(task);
        task->SetRouteType(kRouteAvoidance);
    }
    const ScenOpPlan* opPlan = plan ? plan->GetOpPlan() : nullptr;
    // The first match decides: a static force assigns its own task, otherwise the op plan's force
    // does, and without an op plan this staff's force, except for top orders.
    if (force->IsStatic())
        task->SetAssigner(force);
    else if (opPlan)
        task->SetAssigner(opPlan->GetForce());
    else if (!IsTopOrderClass(taskClass))
        task->SetAssigner(m_force);
    task->SetAssignedForce(force);
    task->SetTaskType(taskType);
    task->SetChangeState(ScenTask::kChangeOrder);
    task->SetChangeTime(StaffNow());
    return task;
}

ScenMissionPlan* ScenPlanScheduling::CreateMissionPlan() {
    CKepDatabase* database = m_force->GetDatabase();
    if (!database)
        return nullptr;
    auto* plan = new ScenMissionPlan;
    database->Add(plan);
    // Each call makes a separate group, so the plan's total, core and second groups can be changed
    // independently.
    auto makeGroup = [database] {
        auto* group = new ScenForceGroup;
        database->Add(group);
        return group;
    };
    plan->SetTotalForceGroup(makeGroup());
    plan->SetCoreForceGroup(makeGroup());
    plan->SetForceGroup2(makeGroup());
    return plan;
}

ScenMissionPlan* ScenPlanScheduling::CreateCurrentMissionPlan(const ScenForceGroup* group) {
    ScenMissionPlan* plan = CreateMissionPlan();
    if (!plan)
        return nullptr;
    // A group passed in wins over the op plan's; if there is neither, the total group is the force
    // alone. The core group is copied only after the total is filled.
    const ScenOpPlan* opPlan = m_force->GetOpPlan();
    if (!group && opPlan)
        group = opPlan->GetForceGroup();
    ScenForceGroup* total = plan->GetTotalForceGroup();
    if (group)
        group->CopyTo(*total);
    else
        total->SetForceAlone(m_force);
    total->CopyTo(*plan->GetCoreForceGroup());
    plan->SetStatus(ScenMissionPlan::kCurrent);
    return plan;
}

void ScenPlanScheduling::AssignStandingTask(const ScenForceGroup* group, const KSDateTime& endTime,
                                            int32_t taskType, const KSPoint<int32_t>& point) {
    ScenRealForce& force = *m_force;
    ScenOpPlan* opPlan = force.GetOpPlan();
    if (!opPlan)
        return;
    force.SetReactionStatus(kReactionNone);
    const KSDateTime now = StaffNow();
    CPtr<ScenMissionPlan> plan = CreateCurrentMissionPlan(group);
    if (!plan)
        return;
    // With no end given, the task stops a minute before the next mission's objective begins, so
    // the two do not overlap: an objective at 14:00 gives 13:59. Without a next objective it lasts
    // to the staff's end time.
    KSDateTime end = endTime;
    if (end == kNoTime) {
        const ScenMissionPlan* next = opPlan->FindNextMissionPlan();
        const ScenTask* nextObjective = next ? next->GetObjectiveTask() : nullptr;
        end = nextObjective ? nextObjective->GetStartTime() - kStaffMinute : StaffEndTime();
    }
    const KSPoint<int32_t> location = point == kNullLocation ? force.GetLocation() : point;
    // A task given in the battle's last minute starts at once: a minute later it would start after
    // its end.
    const KSDateTime start = KSDateTime::Earlier(now + kStaffMinute, KSDateTime::Later(end, now));
    // Each call gives a fresh task with the same times and group, differing only in place, so that
    // a failed start can be retried. The group is filled before the start strength is recorded.
    auto makeStandingTask = [&](const KSPoint<int32_t>& at) {
        ScenTask* task = CreateTask(&force, taskType, plan, ScenTask::kClassStanding);
        plan->GetCoreForceGroup()->CopyTo(*task->GetForceGroup());
        RecordStartStrength(*task);
        task->SetLocation(at);
        task->SetStartMinutes(start);
        task->SetEndMinutes(end);
        task->SetHHourMinutes(task->GetStartTime());
        if (taskType == kTaskHold)
            task->SetFormationType(kFormationInSitu);
        return CPtr<ScenTask>(task);
    };
    CPtr<ScenTask> task = makeStandingTask(location);
    // The plan's objective is a second task, separate from the one that is run. Its class is set
    // again after CopyFrom so that it holds whatever the copy brought along.
    ScenTask* objective = CreateTask(&force, taskType, plan, ScenTask::kClassRetimedCopy);
    objective->CopyFrom(*task);
    objective->SetTaskClass(ScenTask::kClassRetimedCopy);
    plan->SetObjectiveTask(objective);
    plan->PlaceObjective();
    opPlan->AddMissionPlan(plan);
    if (StartTask(plan, task, 1) == 0)
        return;
    // A failed start takes the task down with it: the force holds where it stands with a fresh one,
    // and runs another unchecked when that start fails too.
    objective->SetLocation(force.GetLocation());
    if (StartTask(plan, makeStandingTask(force.GetLocation()), 1) == 0)
        return;
    // The last resort bypasses StartTask, so nothing can refuse it. The task is added only if
    // setting it as mission task has not already listed it.
    task = makeStandingTask(force.GetLocation());
    plan->SetMissionTask(task);
    if (!plan->ContainsTask(task))
        plan->AddTask(task);
}

CKepVector<CKepIDPtr<ScenTask>>
ScenPlanScheduling::FilterStandingTasks(const ScenRealForce*,
                                        const CKepVector<CKepIDPtr<ScenTask>>& tasks) const {
    const KSDateTime now = StaffNow();
    CKepVector<CKepIDPtr<ScenTask>> kept;
    // Entries that no longer resolve to a task are left out along with those that are over; the
    // rest keep their order.
    for (const CKepIDPtr<ScenTask>& entry : tasks) {
        const ScenTask* task = entry.Get();
        if (task && IsLiveTask(*task, now))
            kept.push_back(entry);
    }
    return kept;
}

// Despite the name, the plans stay in the op plan. The result is a separate list of handles, so
// callers can change the op plan while walking it.
ScenPlanScheduling::PlanHandles ScenPlanScheduling::TakePlans(int32_t status) const {
    PlanHandles plans;
    if (const ScenOpPlan* opPlan = m_force->GetOpPlan())
        for (const CKepIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans())
            if (ScenMissionPlan* plan = entry.Get(); plan && plan->GetStatus() == status)
                plans.emplace_back(plan);
    return plans;
}

// The handle keeps the plan alive between leaving the op plan and Delete().
void ScenPlanScheduling::DropPlan(ScenMissionPlan& plan) {
    CPtr<ScenMissionPlan> hold(&plan);
    if (ScenOpPlan* opPlan = m_force->GetOpPlan())
        opPlan->RemoveMissionPlan(&plan);
    plan.Delete();
}

void ScenPlanScheduling::DropPlansWhere(const std::function<bool(const ScenMissionPlan&)>& test) {
    const ScenOpPlan* opPlan = m_force->GetOpPlan();
    if (!opPlan)
        return;
    // The index moves on only past a plan that stays, because a removal shifts the next one into
    // its place: with A, B, C and B dropped at index 1, index 1 is then C. The size is read afresh
    // on each round.
    size_t index = 0;
    while (index < opPlan->GetMissionPlans().size()) {
        ScenMissionPlan* plan = opPlan->GetMissionPlans()[index].Get();
        if (plan && test(*plan))
            DropPlan(*plan);
        else
            ++index;
    }
}

void ScenPlanScheduling::DropOrphanPlans() {
    DropPlansWhere(
        [](const ScenMissionPlan& plan) { return !plan.IsObjectiveTaskOwn() && !plan.GetBossTask(); });
}

void ScenPlanScheduling::RefreshMissions() {
    m_force->SetReactionStatus(kReactionNone);
    DropPlansWhere([](const ScenMissionPlan& plan) { return plan.HasLostBossTask(); });
    // Statuses are brought up to date before current plans are looked for, so that a plan whose
    // time has come counts and no needless Hold is given.
    UpdateMissionStatuses(false);
    if (!TakePlans(ScenMissionPlan::kCurrent).empty()) {
        StartMissions(false);
        return;
    }
    DropOrphanPlans();
    // The null arguments mean the op plan's group, until the next mission, where the force stands.
    AssignStandingTask(nullptr, kNoTime, kTaskHold, kNullLocation);
}

bool ScenPlanScheduling::IsMissionStartDue() const {
    // The match is exact: at 09:59 only an objective starting at 10:00 counts, not one that starts
    // now or later.
    const KSDateTime due = StaffNow() + kStaffMinute;
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kFuture))
        if (const ScenTask* objective = plan->GetObjectiveTask();
            objective && objective->GetStartTime() == due)
            return true;
    return false;
}

bool ScenPlanScheduling::IsOtherForceMissionEnding() const {
    const KSDateTime now = StaffNow();
    for (const CPtr<ScenMissionPlan>& plan : TakePlans(ScenMissionPlan::kCurrent)) {
        const ScenRealForce* force = plan->GetForce();
        const ScenTask* objective = plan->GetObjectiveTask();
        // The force's own plans are passed over, and an end time already behind the clock does not
        // count.
        if (force && force != m_force && objective && objective->GetEndTime() == now)
            return true;
    }
    return false;
}

void ScenPlanScheduling::EndRoutRecovery() {
    ScenRealForce& force = *m_force;
    ScenTask* task = force.GetCurrentTask();
    // This test must come before the status is reset below, or it could no longer see the
    // recovery. The reset itself also applies to a force without a task.
    if (force.GetRoutStatus() == kRoutRoutRecovery && task)
        UpdateForceFormation();
    force.SetRoutStatus(kRoutNormal);
    if (!task)
        return;
    // A task that holds ground is moved to where the rout left the force, so it is not sent back
    // to its old place; other tasks keep their location.
    const int32_t type = task->GetTaskType();
    if (task->GetFormationType() == kFormationInSitu || type == kTaskOnCallSupport || type == kTaskHold ||
        type == kTaskRest)
        task->SetLocation(force.GetLocation());
}
