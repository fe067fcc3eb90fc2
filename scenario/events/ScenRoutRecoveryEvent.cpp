#include "scenario/events/ScenRoutRecoveryEvent.h"

KEP_IMPLEMENT_PERSISTENT(ScenRoutRecoveryEvent, ScenRoutRecoveryEvent::kClassID, ScenEvent::kClassID)
