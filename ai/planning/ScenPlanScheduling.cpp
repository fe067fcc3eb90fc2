#include "ai/planning/ScenPlanScheduling.h"

#include "ai/planning/FormationType.h"
#include "ai/tasks/TaskDoctrine.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

// Filing a task of class 0 in its plan with an avoiding route comes with the scheduling passes.
ScenTask* ScenPlanScheduling::CreateTask(ScenRealForce* force, int32_t taskType, ScenMissionPlan* plan,
                                         int32_t taskClass) {
    CKepDatabase* database = force->GetDatabase();
    auto* task = new ScenTask;
    auto* group = new ScenForceGroup;
    if (database) {
        database->Add(task);
        database->Add(group);
    }
    task->SetForceGroup(group);
    task->SetAssignedForce(force);
    task->SetTaskType(taskType);
    task->SetMissionPlan(plan);
    task->SetTaskClass(taskClass);
    return task;
}

void ScenPlanScheduling::Update(ScenTask& task) {
    TaskDoctrine::ForTask(task).PerformAction(task);
}

void ScenPlanScheduling::Replan(int32_t, int32_t) {
    HoldPosition();
}

// Until the scheduler weighs its missions, a mission always goes on and a force always recovers.
bool ScenPlanScheduling::TryContinueMission(ScenMissionPlan*, ScenRealForce*, ScenForceGroup*) {
    return true;
}

bool ScenPlanScheduling::CanRecoverForTask(const ScenTask*) {
    return true;
}

// Restarting or handing on the mission comes with the scheduler's missions; the task is given up.
void ScenPlanScheduling::AbandonTask(ScenTask* task, int32_t, ScenRealForce*, ScenMissionPlan*) {
    if (task)
        task->SetStatus(kTaskAbandoned);
    Replan(0, 1);
}

// The scheduler puts no mission aside yet, so there is nothing to resume.
void ScenPlanScheduling::OnReassessMission(const ScenReassessMissionEvent&) {}

// The scheduler builds no missions yet: it keeps the mission it was asked for, and the force holds
// its position.
void ScenPlanScheduling::UpdateTaskTimes(ScenMissionPlan*, const KSDateTime&, int32_t taskType,
                                         const KSPoint<int32_t>&) {
    m_requestedMissionType = taskType;
    HoldPosition();
}

// The orders themselves wait for the staff's planning; tasks that cannot be loaded would be passed
// over there.
void ScenPlanScheduling::ApplyOrders(int32_t, const CKepVector<BossTaskVersion>*, ScenRealForce*,
                                     ScenHumanPlayer*, int32_t retime, int32_t orderFlag) {
    Replan(retime, orderFlag);
}

CKepVector<CKepIDPtr<ScenTask>>
ScenPlanScheduling::FilterStandingTasks(const ScenRealForce*,
                                        const CKepVector<CKepIDPtr<ScenTask>>& tasks) const {
    const ScenScenario* scenario = ScenScenario::Get();
    const KSDateTime now = scenario ? scenario->GetCurrentTime() : KSDateTime();
    CKepVector<CKepIDPtr<ScenTask>> kept;
    for (const CKepIDPtr<ScenTask>& entry : tasks) {
        const ScenTask* task = entry.Get();
        if (task && (task->GetStatus() == kTaskCurrent || task->GetStatus() == kTaskFuture) &&
            task->GetEndTime() > now)
            kept.push_back(entry);
    }
    return kept;
}

void ScenPlanScheduling::CheckEnemyIntel() {}

// Missions keep no targets of their own until the scheduling passes are built.
void ScenPlanScheduling::RefreshMissions() {}

int32_t ScenPlanScheduling::StartTask(ScenMissionPlan*, ScenTask*, int32_t) {
    return 0;
}

void ScenPlanScheduling::EndRoutRecovery() {
    ScenRealForce& force = *m_force;
    ScenTask* task = force.GetCurrentTask();
    if (force.GetRoutStatus() == kRoutRoutRecovery && task)
        UpdateForceFormation();
    force.SetRoutStatus(kRoutNormal);
    if (!task)
        return;
    const int32_t type = task->GetTaskType();
    if (task->GetFormationType() == kFormationInSitu || type == kTaskOnCallSupport || type == kTaskHold ||
        type == kTaskRest)
        task->SetLocation(force.GetLocation());
}

void ScenPlanScheduling::HoldPosition() {
    ScenRealForce& force = *m_force;
    CKepDatabase* database = force.GetDatabase();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!force.IsOnMap() || force.GetCurrentTask() || !database || !scenario)
        return;
    CKepPtr<ScenTask> task = new ScenTask;
    database->Add(task);
    CKepPtr<ScenForceGroup> group = new ScenForceGroup;
    database->Add(group);
    task->SetForceGroup(group);
    group->SetForceAlone(&force);
    task->SetTaskType(kTaskHold);
    task->SetAssigner(&force);
    task->SetLocation(force.GetLocation());
    task->SetFormationType(kFormationInSitu);
    task->SetStartMinutes(scenario->GetCurrentTime());
    task->SetEndMinutes(scenario->GetEndTime());
    task->SetStatus(kTaskCurrent);
    force.SetCurrentTask(task);
    TaskDoctrine::ScheduleDefendEvent(*task);
}

// The formation is chosen with the staff's doctrines; until then the force keeps its own.
void ScenPlanScheduling::UpdateForceFormation() {}
