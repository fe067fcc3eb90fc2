#pragma once

#include "foundation/CKepFloat.h"

#include <cstdint>

// The fire value by which a force's symbol is ranked on its scenario's scale, and the scale
// itself from the strongest template: the best of the soft-target value, half the hard-target
// value and the bombardment value, raised for armour (towards three times above 450) and halved
// for a base.
CKepFloat ComputeFireValue(int16_t softValue, int16_t hardValue, int16_t bombardValue, int32_t armourValue,
                           int32_t combatClass);
