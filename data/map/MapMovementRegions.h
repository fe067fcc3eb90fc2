#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MapMovementTable;

// A movement grid as the path search reads it, worked out once per grid: the values inside a
// border of impassable cells one cell wide, so that the eight neighbours of any cell of the grid
// are read without range tests, and the regions of the grid. A region is a largest set of
// passable cells linked by steps to any of the eight neighbours; no route leaves it, so two cells
// of different regions are never joined. Regions are numbered from 1 in the order of their first
// cell, row by row; impassable cells are in region 0.
class MapMovementRegions {
public:
    explicit MapMovementRegions(const MapMovementTable& table);

    // The index of a cell in the bordered grid of a grid of the given columns; the cell may lie
    // one cell off the grid.
    static constexpr int32_t GetPaddedIndex(int32_t column, int32_t row, int32_t columns) {
        return (row + 1) * (columns + 2) + column + 1;
    }

    int32_t GetColumns() const { return m_columns; }
    // The bordered values, indexed by GetPaddedIndex; the border cells hold 0.
    const uint8_t* GetPaddedValues() const { return m_values.data(); }
    uint32_t GetRegion(int32_t paddedIndex) const { return m_regions[static_cast<size_t>(paddedIndex)]; }

private:
    void LabelRegions();

    int32_t m_columns;
    int32_t m_rows;
    std::vector<uint8_t> m_values;
    std::vector<uint32_t> m_regions;
};
