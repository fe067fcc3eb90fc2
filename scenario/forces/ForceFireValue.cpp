/*
 * Takes the best of a force's three fire figures, then scales it for armour and for being a base:
 * soft 30, hard 90 and armour 70 give 45 x 1.5 = 67.5, or 33.75 for a base.
 */
#include "scenario/forces/ForceFireValue.h"

#include "data/estab/EstabCodes.h"
#include "foundation/FixedMath.h"

#include <algorithm>

namespace {
constexpr int32_t kLightArmour = 140;
constexpr int32_t kHeavyArmour = 450;

// 1.0 to 2.0 up to light armour, 2.0 to 3.0 up to heavy armour, 3.0 beyond.
CKepFloat ArmourFactor(int32_t armour) {
    if (armour <= kLightArmour)
        return FixedInterpolate(FixedRatio(armour, kLightArmour), CKepFloat(1), CKepFloat(2));
    if (armour <= kHeavyArmour)
        return FixedInterpolate(FixedRatio(armour, kHeavyArmour), CKepFloat(2), CKepFloat(3));
    return CKepFloat(3);
}
} // namespace

CKepFloat ComputeFireValue(int16_t softValue, int16_t hardValue, int16_t bombardValue, int32_t armourValue,
                           int32_t combatClass) {
    // Cast back because the halving yields an int, and the list given to std::max needs a single
    // type.
    const auto halfHard = static_cast<int16_t>(hardValue / 2);
    CKepFloat value(std::max({softValue, halfHard, bombardValue}));
    if (armourValue != 0)
        value = value * ArmourFactor(armourValue);
    if (combatClass == kCombatBase)
        value = value / CKepFloat(2);
    return value;
}
