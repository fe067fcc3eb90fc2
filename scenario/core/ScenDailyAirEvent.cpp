#include "scenario/core/ScenDailyAirEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenDailyAirEvent, ScenDailyAirEvent::kClassID, ScenEvent::kClassID)
