#include "scenario/events/ScenTaskEvent.h"

KEP_IMPLEMENT_ABSTRACT_PERSISTENT(ScenTaskEvent, ScenTaskEvent::kClassID, ScenEvent::kClassID)
