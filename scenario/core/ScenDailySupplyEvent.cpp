/*
 * Resupplies the scenario's sides once a day through a chain of events, each of which does its
 * work and then queues one successor. The chain stops when the next due time would reach the
 * scenario's end.
 */
#include "scenario/core/ScenDailySupplyEvent.h"

#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

KEP_IMPLEMENT_PERSISTENT(ScenDailySupplyEvent, ScenDailySupplyEvent::kClassID, ScenEvent::kClassID)

namespace {
constexpr int16_t kSupplyHour = 3;
} // namespace

void ScenDailySupplyEvent::Execute() {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    if (scenario->GetCurrentTime() > scenario->GetStartTime())
        for (const CKepIDPtr<ScenSide>& side : scenario->GetSides())
            if (ScenSide* loaded = side.Get())
                loaded->DailyResupply();
    ScheduleNextDailySupply();
}

void ScheduleNextDailySupply() {
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario || !scenario->GetDatabase())
        return;
    // The date always moves on by one, even when 03:00 today is still ahead: called at 01:00 on
    // the 5th, this gives 03:00 on the 6th.
    KSDateTimeParts parts;
    scenario->GetCurrentTime().GetParts(parts);
    parts.hour = kSupplyHour;
    parts.minute = 0;
    KSDateTime next;
    next.SetFromParts(parts);
    next += kOneDay;
    if (!(next < scenario->GetEndTime()))
        return;
    CKepPtr<ScenDailySupplyEvent> event = new ScenDailySupplyEvent;
    scenario->GetDatabase()->Add(event);
    event->SetTime(next);
    scenario->ScheduleEvent(event);
}
