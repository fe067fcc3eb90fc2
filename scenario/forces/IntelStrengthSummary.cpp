#include "scenario/forces/IntelStrengthSummary.h"

namespace {
// One vehicle for every ten men.
constexpr int32_t kMenPerVehicle = 10;
} // namespace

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
