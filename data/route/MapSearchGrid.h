#pragma once

#include "data/map/MapMovementRegions.h"
#include "data/route/SearchCostGrid.h"
#include "foundation/KSGeometry.h"

#include <algorithm>
#include <cstdint>

class KSRouteInput;
class MapTerrainTable;

// The terrain grid as a path search walks it: its size, and the movement value and region of
// every cell from the request's movement grid. Cells are read by their index in the bordered grid
// (MapMovementRegions::GetPaddedIndex), without range tests: the border is impassable.
class MapSearchGrid {
public:
    explicit MapSearchGrid(const MapTerrainTable& table);

    // Takes the request's movement grid; false, with a trace message, when there is none, when it
    // does not fit the terrain grid, or when the grid is too large for packed cells.
    bool Open(const KSRouteInput& request);

    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetCellSize() const { return m_cellSize; }
    bool Contains(int32_t column, int32_t row) const {
        return column >= 0 && row >= 0 && column < m_columns && row < m_rows;
    }
    // The index of a cell in the terrain table's own grids.
    int32_t GetIndex(int32_t column, int32_t row) const { return row * m_columns + column; }
    int32_t GetPaddedIndex(int32_t column, int32_t row) const {
        return MapMovementRegions::GetPaddedIndex(column, row, m_columns);
    }
    int32_t GetPaddedIndex(int32_t cell) const {
        return GetPaddedIndex(SearchCostGrid::GetColumn(cell), SearchCostGrid::GetRow(cell));
    }
    // The movement values by bordered index: 0 on the border.
    const uint8_t* GetPaddedValues() const { return m_movement; }
    uint32_t GetRegion(int32_t paddedIndex) const { return m_regions->GetRegion(paddedIndex); }
    // 0 for a cell off the grid.
    uint8_t GetMovementAt(int32_t column, int32_t row) const {
        return Contains(column, row) ? m_movement[GetPaddedIndex(column, row)] : 0;
    }
    // The cell of a map point, packed; a point far off the grid stays off it.
    int32_t GetCellOf(const KSPoint<int32_t>& point) const {
        return SearchCostGrid::PackCell(Limit(point.GetX() / m_cellSize), Limit(point.GetY() / m_cellSize));
    }

private:
    static int32_t Limit(int32_t cellNumber) { return std::clamp(cellNumber, -1, SearchCostGrid::kMaxSide); }

    int32_t m_columns;
    int32_t m_rows;
    int32_t m_cellSize;
    const MapMovementRegions* m_regions = nullptr;
    const uint8_t* m_movement = nullptr;
};
