#include "scenario/events/ScenChangeFormationEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenChangeFormationEvent, ScenChangeFormationEvent::kClassID, ScenEvent::kClassID)
