#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A grid's worth of 32-bit values that goes back to one fill value in time proportional to the
// cells written since the last reset, so that a short path search on a large map does not pay
// for clearing the whole grid.
class ResettableCells {
public:
    // Every cell holds fill afterwards; the storage is kept when the size stays.
    void Reset(size_t count, int32_t fill) {
        if (count == m_values.size() && fill == m_fill && m_written.size() < count / kScatteredShare) {
            for (uint32_t index : m_written)
                m_values[index] = fill;
        } else {
            m_values.assign(count, fill);
        }
        m_fill = fill;
        m_written.clear();
    }

    size_t GetCount() const { return m_values.size(); }
    int32_t Get(size_t index) const { return m_values[index]; }
    void Set(size_t index, int32_t value) {
        if (m_values[index] == m_fill)
            m_written.push_back(static_cast<uint32_t>(index));
        m_values[index] = value;
    }

private:
    // Beyond this share of the cells written, filling the whole grid is the quicker reset.
    static constexpr size_t kScatteredShare = 8;

    std::vector<int32_t> m_values;
    // Grids hold fewer than 2^32 cells.
    std::vector<uint32_t> m_written;
    int32_t m_fill = 0;
};
