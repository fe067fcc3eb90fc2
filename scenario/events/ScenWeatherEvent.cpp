#include "scenario/events/ScenWeatherEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenWeatherEvent, ScenWeatherEvent::kClassID, ScenEvent::kClassID)

// The regions' hourly light and the chain of hours come with the weather regions' days.
void ScenWeatherEvent::Execute() {}
