#include "scenario/events/ScenDefendEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenDefendEvent, ScenDefendEvent::kClassID, ScenTaskEvent::kClassID)
