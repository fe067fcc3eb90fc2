#include "scenario/events/ScenWeatherEvent.h"

#include "persistence/CKepDatabase.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"

KEP_IMPLEMENT_PERSISTENT(ScenWeatherEvent, ScenWeatherEvent::kClassID, ScenEvent::kClassID)

// The successor is timed from this event's own time, so the chain keeps to its hour even when an
// event runs late.
void ScenWeatherEvent::Execute() {
    ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    for (const CKepIDPtr<ScenWeatherRegion>& region : scenario->GetWeatherRegions())
        if (ScenWeatherRegion* loaded = region.Get())
            loaded->UpdateMoonPhase(GetTime());
    CKepDatabase* database = GetDatabase() ? GetDatabase() : scenario->GetDatabase();
    if (!database)
        return;
    CKepPtr<ScenWeatherEvent> next = new ScenWeatherEvent;
    database->Add(next);
    next->SetTime(GetTime() + kOneHour);
    scenario->ScheduleEvent(next);
}
