#include "ai/planning/ScenPlanScheduling.h"

#include "persistence/CKepDatabase.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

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
