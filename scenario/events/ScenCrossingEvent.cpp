#include "scenario/events/ScenCrossingEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenCrossingEvent, ScenCrossingEvent::kClassID, ScenEvent::kClassID)
