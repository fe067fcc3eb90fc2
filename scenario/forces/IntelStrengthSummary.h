#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

// The strength of a group of cells of a side's influence grid: the eight enemy measures (fire at
// personnel and armour, armour, AFVs, other vehicles, guns, personnel, personnel and equipment
// together), or the own measures in the slots that match them. Sums stop at the largest 16-bit
// value, so that a dense enemy never reads as a weak one.
class IntelStrengthSummary {
public:
    enum Slot : int32_t {
        kFireA,
        kFireB,
        kArmour,
        kAfvs,
        kOtherVehicles,
        kGuns,
        kPersonnel,
        kTotal,
        kSlotCount
    };
    // What Rate answers: the movement kinds that pick the first and the second movement grid.
    static constexpr int32_t kFootMovement = 1;
    static constexpr int32_t kVehicleMovement = 5;

    void Clear() { m_sums.fill(0); }
    void Set(const std::array<uint16_t, kSlotCount>& values) { m_sums = values; }
    void Add(const IntelStrengthSummary& other);
    void AddToSlot(int32_t slot, uint32_t value);
    uint16_t Get(int32_t slot) const { return m_sums[static_cast<size_t>(slot)]; }
    // Vehicle movement when the enemy has at least one vehicle for every ten men; foot movement
    // otherwise, and without men.
    int32_t Rate() const;

    bool operator==(const IntelStrengthSummary&) const = default;

private:
    std::array<uint16_t, kSlotCount> m_sums{};
};

// Adds without passing the largest 16-bit value. Inline: the grids add it up cell by cell.
inline uint16_t SaturatedAdd(uint16_t sum, uint32_t value) {
    constexpr uint32_t kLargest = std::numeric_limits<uint16_t>::max();
    return static_cast<uint16_t>(std::min(uint32_t{sum} + std::min(value, kLargest), kLargest));
}
