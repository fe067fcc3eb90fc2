/*
 * Returns a routed force to duty when its recovery time is over. Execute ends the rout in the
 * force's scheduler, clears the task's route, may send a defender back to its place and moves the
 * pending reassessment to fit. The order matters: the rout ends even when the force has no task
 * left to return to.
 */
#include "scenario/events/ScenRoutRecoveryEvent.h"

#include "ai/planning/ScenPlanScheduling.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

KEP_IMPLEMENT_PERSISTENT(ScenRoutRecoveryEvent, ScenRoutRecoveryEvent::kClassID, ScenEvent::kClassID)

namespace {

// A defence or a securing task holds one place; a force driven off it goes back unless its route
// already leads there.
bool NeedsWayBack(const ScenRealForce& force, const ScenTask& task) {
    // Other kinds of task are not tied to one place here, so their forces stay where they rallied.
    const int32_t type = task.GetTaskType();
    if (type != kTaskDefend && type != kTaskSecure)
        return false;
    const KSPoint<int32_t> position = task.GetLocation();
    if (force.GetLocation() == position)
        return false;
    const ScenRoute& route = task.GetRoute();
    // HasPath is asked first, because taking the last point needs a route with points in it.
    return !route.HasPath() || route.GetPoints().back() != position;
}
} // namespace

void ScenRoutRecoveryEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    m_force.Serialize(archive);
}

void ScenRoutRecoveryEvent::Remove() {
    m_force.Detach(*this);
    ScenEvent::Remove();
}

void ScenRoutRecoveryEvent::SetForce(ScenRealForce* force) {
    m_force.Set(*this, force);
    Changed();
}

// A recovery that falls in the last minute of the task only ends the rout: the task is over.
void ScenRoutRecoveryEvent::Execute() {
    ScenRealForce* force = GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    if (!force || !scenario)
        return;
    force->GetPlanScheduling().EndRoutRecovery();
    ScenTask* task = force->GetCurrentTask();
    if (!task)
        return;
    task->ClearRoute();
    const KSDateTime now = scenario->GetCurrentTime();
    if (task->GetEndTime() == now)
        return;
    // Continue stands for no fall back: the force is then reassessed at once, without a new plan.
    int32_t verdict = kReassessContinue;
    if (NeedsWayBack(*force, *task)) {
        task->PlanRouteWith(CKepFloat(1), 0);
        verdict = TaskDoctrine::FallBackAlongRoute(*task, kFallBackRouteIndex);
    }
    KSDateTime reassessAt = now;
    if (verdict != kReassessContinue) {
        force->GetPlanScheduling().Replan(0, 1);
        // A verdict with a delay of 10 minutes puts the reassessment at now + 9.
        reassessAt = now + ComputeReassessDelay(*force, verdict) - kOneMinute;
    }
    // An already pending reassessment is moved rather than a second one queued; a force without
    // one gets none here.
    if (const CPtr<ScenEvent> reassessment = force->FindReassessTaskEvent())
        reassessment->Reschedule(reassessAt);
}
