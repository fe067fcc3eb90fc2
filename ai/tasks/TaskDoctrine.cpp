#include "ai/tasks/TaskDoctrine.h"

#include "ai/tasks/ReassessVerdict.h"

#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/events/ScenRoutRecoveryEvent.h"
#include "scenario/forces/ScenTask.h"

namespace {
const TaskDoctrine* g_doctrineForEveryTask = nullptr;
} // namespace

// Until the doctrines of the task types exist, one doctrine serves every task.
const TaskDoctrine& TaskDoctrine::ForTask(const ScenTask& task) {
    return ForTaskType(task.GetTaskType());
}

const TaskDoctrine& TaskDoctrine::ForTaskType(int32_t) {
    static const TaskDoctrine doctrine;
    return g_doctrineForEveryTask ? *g_doctrineForEveryTask : doctrine;
}

void TaskDoctrine::UseForEveryTask(const TaskDoctrine* doctrine) {
    g_doctrineForEveryTask = doctrine;
}

// The base doctrine shows no area around an objective.
int32_t TaskDoctrine::GetSecondaryValue(const ScenTask&) const {
    return 0;
}

namespace {
bool g_standInObjectiveHeld = false;
constexpr int32_t kLeastReassessDelay = 15;
int32_t g_standInFallBackVerdict = kReassessContinue;
} // namespace

// Until the doctrines judge their tasks, a look at a started task changes nothing and ends the
// force's reassessments.
void TaskDoctrine::ReassessTask(ScenReassessTaskEvent&) const {}

bool TaskDoctrine::IsObjectiveHeld(const ScenTask&) const {
    return g_standInObjectiveHeld;
}

void TaskDoctrine::SetStandInObjectiveHeld(bool held) {
    g_standInObjectiveHeld = held;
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

void TaskDoctrine::ScheduleRoutRecoveryEvent(ScenTask& task, KSDuration recovery) {
    CKepDatabase* database = task.GetDatabase();
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return;
    CKepPtr<ScenRoutRecoveryEvent> event = new ScenRoutRecoveryEvent;
    database->Add(event);
    event->SetForce(task.GetSubjectForce());
    event->SetTime(scenario->GetCurrentTime() + recovery);
    scenario->ScheduleEvent(event);
}

int32_t TaskDoctrine::FallBackAlongRoute(ScenTask&, int32_t) {
    return g_standInFallBackVerdict;
}

void TaskDoctrine::SetStandInFallBackVerdict(int32_t verdict) {
    g_standInFallBackVerdict = verdict;
}

// Until the ratings of force and commander weigh in, every force waits the least delay.
KSDuration ComputeReassessDelay(const ScenRealForce&, int32_t) {
    return KSDuration(kLeastReassessDelay);
}

int32_t TaskDoctrine::HastenSuperiorReassessmentStandIn(ScenRealForce*, CKepFloat) {
    return 0;
}
