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
