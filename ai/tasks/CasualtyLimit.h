#pragma once

#include "foundation/CKepFloat.h"

class ScenTask;

// Whether the task's group has lost more men since the task began than its casualty level allows,
// that tolerance stretched by its commander's determination and its situation rating and, for a
// task that holds or crosses ground, narrowed where the enemy is strong against its men. A task
// without a group or force has lost nobody.
bool IsCasualtyLimitExceeded(const ScenTask& task, CKepFloat rating);
