#include "ai/planning/ScenFormationSubGroup.h"

KEP_IMPLEMENT_PERSISTENT(ScenFormationSubGroup, ScenFormationSubGroup::kClassID, ScenForceGroup::kClassID)
