/*
 * Copies a movement table into a grid with a zero border, then numbers its connected passable
 * areas by flood fill. The constructor must fill m_values before it calls LabelRegions, which
 * reads the values and sizes m_regions to match, so one padded index serves both arrays.
 */
#include "data/map/MapMovementRegions.h"

#include "data/map/MapMovementTable.h"

#include <algorithm>

MapMovementRegions::MapMovementRegions(const MapMovementTable& table)
    : m_columns(static_cast<int32_t>(table.GetColumns())), m_rows(static_cast<int32_t>(table.GetRows())),
      m_values(static_cast<size_t>(m_columns + 2) * static_cast<size_t>(m_rows + 2), 0) {
    const std::vector<uint8_t>& values = table.GetValues();
    for (int32_t row = 0; row < m_rows; ++row) {
        // The table's rows are packed without a border, so the source advances by m_columns per
        // row while the target advances by m_columns + 2.
        const auto source = values.begin() + static_cast<ptrdiff_t>(row) * m_columns;
        std::copy(source, source + m_columns, m_values.begin() + GetPaddedIndex(0, row, m_columns));
    }
    LabelRegions();
}

// A flood from the first unlabelled passable cell of each region, row by row.
void MapMovementRegions::LabelRegions() {
    const int32_t stride = m_columns + 2;
    // With 3 columns the stride is 5 and the offsets are -6, -5, -4, -1, 1, 4, 5 and 6.
    const int32_t offsets[] = {-stride - 1, -stride, -stride + 1, -1, 1, stride - 1, stride, stride + 1};
    m_regions.assign(m_values.size(), 0);
    std::vector<int32_t> pending;
    uint32_t region = 0;
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t column = 0; column < m_columns; ++column) {
            const int32_t first = GetPaddedIndex(column, row, m_columns);
            if (m_values[static_cast<size_t>(first)] == 0 || m_regions[static_cast<size_t>(first)] != 0)
                continue;
            m_regions[static_cast<size_t>(first)] = ++region;
            pending.assign(1, first);
            while (!pending.empty()) {
                const int32_t cell = pending.back();
                pending.pop_back();
                for (const int32_t offset : offsets) {
                    // Only grid cells are ever pending, so the index stays inside the bordered
                    // array; a border cell holds 0 and stops the flood.
                    const auto next = static_cast<size_t>(cell + offset);
                    if (m_values[next] != 0 && m_regions[next] == 0) {
                        // Labelled when pushed, not when popped, so that no cell enters the stack
                        // twice.
                        m_regions[next] = region;
                        pending.push_back(cell + offset);
                    }
                }
            }
        }
}
