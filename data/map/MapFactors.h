#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepArchive.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

// A fixed row of 20.12 factors indexed by a class or use number. Those numbers can come from
// data files, so an index out of range reads as the caller's neutral value and is never stored.
template <size_t N>
class MapFactors {
public:
    static constexpr int32_t kCount = static_cast<int32_t>(N);

    explicit constexpr MapFactors(CKepFloat initial = CKepFloat()) { m_values.fill(initial); }

    static constexpr bool Contains(int32_t index) { return index >= 0 && index < kCount; }

    CKepFloat Get(int32_t index, CKepFloat outOfRange) const {
        return Contains(index) ? m_values[static_cast<size_t>(index)] : outOfRange;
    }

    // Whether every factor lies between the two, both included.
    bool AllWithin(CKepFloat least, CKepFloat most) const {
        return std::all_of(m_values.begin(), m_values.end(),
                           [least, most](CKepFloat value) { return !(value < least) && !(value > most); });
    }

    // False, and nothing stored, for an index out of range.
    bool Set(int32_t index, CKepFloat value) {
        if (!Contains(index))
            return false;
        m_values[static_cast<size_t>(index)] = value;
        return true;
    }

    // Each factor as its raw word, in index order.
    void Serialize(CKepArchive& archive) {
        for (CKepFloat& value : m_values)
            value.Serialize(archive);
    }

    bool operator==(const MapFactors&) const = default;

private:
    std::array<CKepFloat, N> m_values;
};
