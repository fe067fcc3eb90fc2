#pragma once

#include "foundation/CKepFloat.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Five named value bands in whole percent (for example the words shown for a level). Bounds are
// inclusive; bands are tested in order, so where they overlap the earlier one wins.
class KSBandTable {
public:
    static constexpr int kBandCount = 5;

    KSBandTable(int32_t low0, int32_t high0, const char* name0, int32_t low1, int32_t high1,
                const char* name1, int32_t low2, int32_t high2, const char* name2, int32_t low3,
                int32_t high3, const char* name3, int32_t low4, int32_t high4, const char* name4);

    // The middle of a band as a fraction (50 percent is 0.5).
    CKepFloat GetMidValue(int index) const;
    // The first band holding the fraction's whole percent, after limiting it to the bounds of the
    // table; band 0 when it falls between bands.
    int FindBand(CKepFloat fraction) const;
    const char* GetBandName(CKepFloat fraction) const { return GetName(FindBand(fraction)); }
    const char* GetName(int index) const { return m_names[static_cast<size_t>(index)]; }

private:
    struct Band {
        int32_t low;
        int32_t high;
    };

    std::array<Band, kBandCount> m_bands;
    std::array<const char*, kBandCount> m_names;
};
