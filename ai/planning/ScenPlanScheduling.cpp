#include "ai/planning/ScenPlanScheduling.h"

#include "ai/planning/FormationType.h"
#include "persistence/CKepDatabase.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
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

// The scheduler builds no missions or tasks yet: it keeps the mission it was asked for, and the
// force holds its position.
void ScenPlanScheduling::UpdateTaskTimes(ScenMissionPlan*, const KSDateTime&, int32_t taskType,
                                         const KSPoint<int32_t>&) {
    m_requestedMissionType = taskType;
}

void ScenPlanScheduling::Replan(int32_t, int32_t) {}

void ScenPlanScheduling::ApplyOrders(int32_t, ScenRealForce*, ScenHumanPlayer*, ScenRealForce*, int32_t,
                                     int32_t) {}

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
        UpdateForceFormation(*task);
    force.SetRoutStatus(kRoutNormal);
    if (!task)
        return;
    const int32_t type = task->GetTaskType();
    if (task->GetFormationType() == kFormationInSitu || type == kTaskOnCallSupport || type == kTaskHold ||
        type == kTaskRest)
        task->SetLocation(force.GetLocation());
}

// The formation's arrival check comes with the formation layouts.
void ScenPlanScheduling::UpdateForceFormation(ScenTask&) {}
