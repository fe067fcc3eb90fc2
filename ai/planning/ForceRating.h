#pragma once

#include "foundation/CKepFloat.h"

class ScenTask;

// How well the force of a task can be expected to carry it out, 0 to 1.0: 0.5 for a missing task.
CKepFloat GetForceRating(const ScenTask* task);
