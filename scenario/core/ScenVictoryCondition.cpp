#include "scenario/core/ScenVictoryCondition.h"

KEP_IMPLEMENT_PERSISTENT(ScenVictoryCondition, ScenVictoryCondition::kClassID, kKepDirectPersistentParent)
