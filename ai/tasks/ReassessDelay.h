#pragma once

#include "foundation/KSDuration.h"

#include <cstdint>

class ScenRealForce;

// The whole minutes until the force looks at its task again after a look that gave the verdict
// (a ReassessVerdict; 0 when there was none).
KSDuration ComputeReassessDelay(const ScenRealForce& force, int32_t verdict);
