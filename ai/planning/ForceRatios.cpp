#include "ai/planning/ForceRatios.h"

// The side's fire-reach layers give no power until the intelligence grid is filled.
int32_t EstimateCombatPowerAt(const KSPoint<int32_t>&, const ScenRealForce&) {
    return 0;
}
