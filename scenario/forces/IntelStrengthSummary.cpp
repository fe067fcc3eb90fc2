#include "scenario/forces/IntelStrengthSummary.h"

#include <algorithm>
#include <limits>

namespace {
// One vehicle for every ten men.
constexpr int32_t kMenPerVehicle = 10;
} // namespace

uint16_t SaturatedAdd(uint16_t sum, uint32_t value) {
    const uint32_t total = uint32_t{sum} + std::min<uint32_t>(value, std::numeric_limits<uint16_t>::max());
    return static_cast<uint16_t>(std::min<uint32_t>(total, std::numeric_limits<uint16_t>::max()));
}

void IntelStrengthSummary::Add(const IntelStrengthSummary& other) {
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        AddToSlot(slot, other.Get(slot));
}

void IntelStrengthSummary::AddToSlot(int32_t slot, uint32_t value) {
    uint16_t& sum = m_sums[static_cast<size_t>(slot)];
    sum = SaturatedAdd(sum, value);
}

int32_t IntelStrengthSummary::Rate() const {
    const int32_t personnel = Get(kPersonnel);
    if (personnel == 0)
        return kFootMovement;
    // Counted in whole numbers: the fixed-point ratio of 10 to 100 falls a unit short of 0.1.
    const int32_t vehicles = Get(kAfvs) + Get(kOtherVehicles);
    return vehicles * kMenPerVehicle >= personnel ? kVehicleMovement : kFootMovement;
}
