#include "scenario/events/ScenChangeFacingEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenChangeFacingEvent, ScenChangeFacingEvent::kClassID, ScenEvent::kClassID)
