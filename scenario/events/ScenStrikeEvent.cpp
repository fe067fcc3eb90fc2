#include "scenario/events/ScenStrikeEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenStrikeEvent, ScenStrikeEvent::kClassID, ScenEvent::kClassID)
