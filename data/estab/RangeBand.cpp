/*
 * Turns a range in metres into a band index and back through two fixed tables. The way back loses
 * detail: 700 m falls in band 4, which stands for 1000 m.
 */
#include "data/estab/RangeBand.h"

#include <algorithm>
#include <array>

namespace {
// Indexed by range / 100.
constexpr std::array<int8_t, 31> kBandByHundreds = {0, 1, 2, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5,
                                                    6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
constexpr std::array<int32_t, kRangeBandCount> kNominalRanges = {0, 100, 250, 500, 1000, 1500, 2000, 3000};
} // namespace

int32_t RangeBand(int32_t range) {
    // Clamping first keeps the index within 0 to 30, the table's 31 entries.
    const int32_t hundreds = std::clamp(range, 0, kMaxBandedRange) / 100;
    return kBandByHundreds[static_cast<size_t>(hundreds)];
}

int32_t GetRangeBandNominalRange(int32_t band) {
    return kNominalRanges[static_cast<size_t>(std::clamp(band, 0, kRangeBandCount - 1))];
}
