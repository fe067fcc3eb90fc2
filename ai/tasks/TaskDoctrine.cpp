#include "ai/tasks/TaskDoctrine.h"

#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/forces/ScenTask.h"

// Until the doctrines of the task types exist, one doctrine serves every task.
const TaskDoctrine& TaskDoctrine::ForTask(const ScenTask&) {
    static const TaskDoctrine doctrine;
    return doctrine;
}

// The base doctrine knows of no objective, so none is ever reached.
bool TaskDoctrine::IsObjectiveReached(const ScenTask&) const {
    return false;
}

// Until the doctrines of the task types exist, every force defends in place.
void TaskDoctrine::PerformAction(ScenTask& task) const {
    ScheduleDefendEvent(task);
}

void TaskDoctrine::ScheduleDefendEvent(ScenTask& task) {
    CKepDatabase* database = task.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return;
    CKepPtr<ScenDefendEvent> event = new ScenDefendEvent;
    database->Add(event);
    event->AttachToForce(task);
    scenario->ScheduleEvent(event);
}
