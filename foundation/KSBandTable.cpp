/*
 * Turns a fraction into one of five percent bands, and a band back into a representative fraction.
 * Bounds stay whole percents, so a lookup scales the fraction by 100 before comparing, and a
 * midpoint is divided by 100 on the way out.
 */
#include "foundation/KSBandTable.h"

#include <algorithm>

namespace {
constexpr CKepFloat kHundred(100);
} // namespace

KSBandTable::KSBandTable(int32_t low0, int32_t high0, const char* name0, int32_t low1, int32_t high1,
                         const char* name1, int32_t low2, int32_t high2, const char* name2, int32_t low3,
                         int32_t high3, const char* name3, int32_t low4, int32_t high4, const char* name4)
    : m_bands{{{low0, high0}, {low1, high1}, {low2, high2}, {low3, high3}, {low4, high4}}}, m_names{
                                                                                                name0, name1,
                                                                                                name2, name3,
                                                                                                name4} {}

CKepFloat KSBandTable::GetMidValue(int index) const {
    const Band& band = m_bands[static_cast<size_t>(index)];
    // The halving works in whole percents and drops the remainder: a band of 20 to 41 gives 20 +
    // 21 / 2 = 30, so about 0.3.
    return CKepFloat(band.low + (band.high - band.low) / 2) / kHundred;
}

int KSBandTable::FindBand(CKepFloat fraction) const {
    int32_t lowest = m_bands[0].low;
    int32_t highest = m_bands[0].low;
    for (const Band& band : m_bands) {
        // Both bounds of each band count, so the limits do not depend on the bands being in rising
        // order.
        lowest = std::min({lowest, band.low, band.high});
        highest = std::max({highest, band.low, band.high});
    }
    fraction = std::clamp(fraction, CKepFloat(lowest) / kHundred, CKepFloat(highest) / kHundred);
    const int32_t percent = ToInt(fraction * kHundred);
    for (int index = 0; index < kBandCount; ++index) {
        const Band& band = m_bands[static_cast<size_t>(index)];
        // If the first bands are 0 to 20 and 21 to 40, 0.25 becomes 25 and gives index 1.
        if (band.low <= percent && percent <= band.high)
            return index;
    }
    return 0;
}
