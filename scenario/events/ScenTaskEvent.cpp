#include "scenario/events/ScenTaskEvent.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenTaskEvent, ScenTaskEvent::kClassID, ScenEvent::kClassID)

namespace {
const KSDuration kOneMinute(1);

KSDateTime Now() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}
} // namespace

void ScenTaskEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_task);
    m_phase.Serialize(archive);
}

ScenTask* ScenTaskEvent::GetTask() const {
    return m_task.Get();
}

ScenRealForce* ScenTaskEvent::GetForce() const {
    const ScenTask* task = GetTask();
    return task ? task->GetSubjectForce() : nullptr;
}

// The phase spreads the forces' actions over the minute by the force's identity, so a force acts at
// the same moment of every minute whichever event carries its action.
void ScenTaskEvent::AttachToForce(ScenTask& task) {
    m_task = &task;
    task.SetTaskEvent(this);
    SetTime(Now() + kOneMinute);
    const ScenRealForce* force = task.GetSubjectForce();
    m_phase = GetMinutePhase(force ? force->GetObjectID() : 0);
    Changed();
}

// The force's bookkeeping around the action and the scheduler's pass come with the event engine.
// An event whose task or force is gone (a damaged save) does nothing.
void ScenTaskEvent::Execute() {
    if (GetTask() && GetForce())
        Perform();
}
