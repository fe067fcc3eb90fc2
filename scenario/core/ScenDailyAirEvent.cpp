/*
 * Carries out the start of a day for one side: executing the event sets the scenario's day number,
 * resupplies the side and starts its daily air, then schedules a successor with the same side and
 * the next day number. Side and day are serialized, so a reloaded event continues the chain.
 */
#include "scenario/core/ScenDailyAirEvent.h"

#include "foundation/KSDateTimeParts.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

KEP_IMPLEMENT_PERSISTENT(ScenDailyAirEvent, ScenDailyAirEvent::kClassID, ScenEvent::kClassID)

namespace {

// The day is added before the hour and minute are cleared, so 14:30 on the 5th gives 00:00 on the
// 6th, and exactly midnight gives the following midnight, not itself.
KSDateTime NextMidnight(const KSDateTime& time) {
    KSDateTimeParts parts;
    (time + kOneDay).GetParts(parts);
    parts.hour = 0;
    parts.minute = 0;
    KSDateTime midnight;
    midnight.SetFromParts(parts);
    return midnight;
}
} // namespace

void ScenDailyAirEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_side);
    archive.SerializeLong(m_day);
}

ScenSide* ScenDailyAirEvent::GetSide() const {
    return m_side.Get();
}

void ScenDailyAirEvent::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

void ScenDailyAirEvent::SetDay(int32_t day) {
    StoreField(m_day, day);
}

// The chain has no end of its own: it runs as long as the game does.
void ScenDailyAirEvent::Execute() {
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    scenario->SetDay(m_day);
    ScenSide* side = GetSide();
    // Without a side the day number still advances and the chain goes on.
    if (side) {
        if (scenario->GetCurrentTime() > scenario->GetStartTime())
            side->DailyResupply();
        side->StartDailyAir();
    }
    CKepDatabase* database = GetDatabase() ? GetDatabase() : scenario->GetDatabase();
    if (!database)
        return;
    CKepPtr<ScenDailyAirEvent> next = new ScenDailyAirEvent;
    database->Add(next);
    next->SetTime(NextMidnight(scenario->GetCurrentTime()));
    next->SetSide(side);
    next->SetDay(m_day + 1);
    scenario->ScheduleEvent(next);
}
