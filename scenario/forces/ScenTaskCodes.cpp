/*
 * Turns a priority index into its fixed-point value, and any value back into the index of the
 * closest named one.
 */
#include "scenario/forces/ScenTaskCodes.h"

#include <array>
#include <cstddef>

namespace {
constexpr std::array<CKepFloat, ScenTaskPriority::kCount> kPriorities{
    CKepFloat(5), CKepFloat::FromRaw(CKepFloat::kOne * 5 / 2), CKepFloat(1),
    CKepFloat::FromRaw(CKepFloat::kOne / 2), CKepFloat::FromRaw(CKepFloat::kOne / 4)};
} // namespace

CKepFloat ScenTaskPriority::GetValue(int32_t index) {
    return kNames.Contains(index) ? kPriorities[static_cast<size_t>(index)] : CKepFloat();
}

int32_t ScenTaskPriority::FindNearest(CKepFloat priority) {
    int32_t nearest = 0;
    // A priority of 2 lies 0.5 from 2.5 and 1 from 1, so index 1 wins.
    for (int32_t index = 1; index < kCount; ++index)
        if (FixedAbs(priority - kPriorities[static_cast<size_t>(index)]) <
            FixedAbs(priority - kPriorities[static_cast<size_t>(nearest)]))
            nearest = index;
    return nearest;
}
