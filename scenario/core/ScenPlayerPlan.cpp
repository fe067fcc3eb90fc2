#include "scenario/core/ScenPlayerPlan.h"

KEP_IMPLEMENT_PERSISTENT(ScenPlayerPlan, ScenPlayerPlan::kClassID, kKepDirectPersistentParent)
