#pragma once

#include "foundation/CKepFloat.h"

#include <array>
#include <cstdint>

// The five priorities the player chooses a task's priority factor from, highest first.
inline constexpr std::array<CKepFloat, 5> kTaskPriorityScale{
    CKepFloat::FromRaw(20480), // 5.0
    CKepFloat::FromRaw(10240), // 2.5
    CKepFloat::FromRaw(4096),  // 1.0
    CKepFloat::FromRaw(2048),  // 0.5
    CKepFloat::FromRaw(1024),  // 0.25
};

// The index 0-4 of the step nearest to the value; a value halfway between two steps takes the
// larger one.
int32_t PickNearestOfFive(CKepFloat value);
