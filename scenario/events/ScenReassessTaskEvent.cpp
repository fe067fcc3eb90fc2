/*
 * Wakes a force from time to time to weigh its current task. ScheduleFirst starts the chain with a
 * random delay scaled by the commander's rating. Execute then either waits again through
 * ScheduleNext or passes the event to the task's doctrine. Each look is a new event, and a force
 * without a current task ends the chain.
 */
#include "scenario/events/ScenReassessTaskEvent.h"

#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

KEP_IMPLEMENT_PERSISTENT(ScenReassessTaskEvent, ScenReassessTaskEvent::kClassID, ScenEvent::kClassID)

void ScenReassessTaskEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    m_force.Serialize(archive);
}

void ScenReassessTaskEvent::Remove() {
    m_force.Detach(*this);
    ScenEvent::Remove();
}

namespace {
constexpr int32_t kLeastReassessDelay = 15;
// With 4096 raw as 1.0, the two scales lie evenly about 1: (1352 + 6840) / 2 = 4096.
constexpr CKepFloat kBestCommanderScale = CKepFloat::FromRaw(1352);
constexpr CKepFloat kWorstCommanderScale = CKepFloat::FromRaw(6840);
constexpr CKepFloat kReassessSpread = CKepFloat(45);
// A force without a commander reassesses as under an average one.
constexpr CKepFloat kNoCommanderRating = CKepFloat::FromRaw(CKepFloat::kOne / 2);
} // namespace

// At the last minute the next look falls after the end, where it never runs.
void ScenReassessTaskEvent::Execute() {
    ScenRealForce* force = GetForce();
    const ScenTask* task = force ? force->GetCurrentTask() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    // Returning here queues nothing, so the force is not woken again by this chain.
    if (!task || !scenario)
        return;
    const KSDateTime now = scenario->GetCurrentTime();
    if (now == scenario->GetEndTime()) {
        ScheduleNext(scenario->GetEndTime() + kOneMinute);
        return;
    }
    // The task has not begun, so there is nothing to judge yet. The wait is counted one minute
    // short: a delay of 10 puts the next look at now + 9.
    if (now < task->GetStartTime()) {
        ScheduleNext(now + ComputeReassessDelay(*force, kReassessSoon) - kOneMinute);
        return;
    }
    // Nothing is queued after this call; the next look is up to the doctrine, which gets the event
    // so that it can call ScheduleNext on it.
    TaskDoctrine::ForTask(*task).ReassessTask(*this);
}

void ScenReassessTaskEvent::ScheduleNext(const KSDateTime& time) const {
    ScenRealForce* force = GetForce();
    CKepDatabase* database = force ? force->GetDatabase() : nullptr;
    ScenScenario* scenario = ScenScenario::Get();
    if (!database || !scenario)
        return;
    CKepPtr<ScenReassessTaskEvent> next = new ScenReassessTaskEvent;
    database->Add(next);
    next->SetForce(force);
    next->SetTime(time);
    scenario->ScheduleEvent(next);
}

void ScenReassessTaskEvent::SetForce(ScenRealForce* force) {
    m_force.Set(*this, force);
    Changed();
}

void ScenReassessTaskEvent::ScheduleFirst(ScenRealForce& force) {
    ScenScenario* scenario = ScenScenario::Get();
    CKepDatabase* database = force.GetDatabase();
    if (!scenario || !database)
        return;
    CKepPtr<ScenReassessTaskEvent> event = new ScenReassessTaskEvent;
    database->Add(event);
    const ScenCommander* commander = force.GetCommander();
    const CKepFloat rating = commander ? commander->GetRating5() : kNoCommanderRating;
    const CKepFloat scale = FixedInterpolate(rating, kBestCommanderScale, kWorstCommanderScale, 1);
    // At a scale of 1.0 the spread runs up to 45, which puts the first look 15 to about 60 minutes
    // from now; at 0.33 it runs up to about 15, for a look within about 30 minutes.
    const CKepFloat spread = RandomFixed(scale * kReassessSpread);
    event->SetTime(scenario->GetCurrentTime() + KSDuration(ToInt(spread) + kLeastReassessDelay));
    event->SetForce(&force);
    scenario->ScheduleEvent(event);
}
