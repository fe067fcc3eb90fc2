#include "ai/planning/ScenForceFormation.h"

KEP_IMPLEMENT_PERSISTENT(ScenForceFormation, ScenForceFormation::kClassID, kKepDirectPersistentParent)
