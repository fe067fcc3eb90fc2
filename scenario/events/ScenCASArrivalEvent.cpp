#include "scenario/events/ScenCASArrivalEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenCASArrivalEvent, ScenCASArrivalEvent::kClassID, ScenEvent::kClassID)
