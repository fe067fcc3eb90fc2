#pragma once

#include "data/estab/RangeBand.h"
#include "persistence/CKepArchive.h"

#include <array>
#include <cstdint>

// A force template's fire values for one posture: what it does by range band against soft and
// against hard targets, and its bombardment value and range.
struct EstabFireValueRow {
    void Serialize(CKepArchive& archive) {
        for (int16_t& value : soft)
            archive.SerializeShort(value);
        for (int16_t& value : hard)
            archive.SerializeShort(value);
        archive.SerializeShort(bombardValue);
        archive.SerializeLong(bombardRange);
    }

    bool operator==(const EstabFireValueRow&) const = default;

    std::array<int16_t, kRangeBandCount> soft{};
    std::array<int16_t, kRangeBandCount> hard{};
    int16_t bombardValue = 0;
    // Metres.
    int32_t bombardRange = 0;
};
