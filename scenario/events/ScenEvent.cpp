#include "scenario/events/ScenEvent.h"

#include "foundation/FixedMath.h"
#include "scenario/core/ScenScenario.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenEvent, ScenEvent::kClassID, kKepDirectPersistentParent)

namespace {
constexpr int32_t kMinuteParts = 60;
} // namespace

// Taking the event out of the scenario's queue first comes with the queue.
void ScenEvent::Remove() {
    DeleteFromDatabase();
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
