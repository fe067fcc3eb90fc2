#include "scenario/events/ScenEvent.h"

#include "foundation/FixedMath.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenEvent, ScenEvent::kClassID, kKepDirectPersistentParent)

namespace {
constexpr int32_t kMinuteParts = 60;
} // namespace

void ScenEvent::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_time);
}

// The queue holds the event by reference only: it leaves the queue before the database lets go of
// it. While the queue is being verified, every queued event is loaded around the removal.
void ScenEvent::Remove() {
    ScenScenario* scenario = ScenScenario::Get();
    const bool verifying = scenario && ScenScenario::IsVerifyingEventQueue();
    if (verifying)
        scenario->LoadQueuedEvents();
    if (scenario)
        scenario->UnscheduleEvent(this);
    DeleteFromDatabase();
    if (verifying)
        scenario->LoadQueuedEvents();
}

void ScenEvent::SetTime(const KSDateTime& time) {
    m_time = time;
    Changed();
}

void ScenEvent::Reschedule(const KSDateTime& time) {
    ScenScenario* scenario = ScenScenario::Get();
    if (scenario)
        scenario->UnscheduleEvent(this);
    SetTime(time);
    if (scenario)
        scenario->ScheduleEvent(this);
}

CKepFloat ScenEvent::GetOrderKey() const {
    return GetMinutePhase(GetObjectID());
}

CKepFloat ScenEvent::GetMinutePhase(int32_t objectID) {
    return FixedRatio(objectID % kMinuteParts, kMinuteParts);
}
