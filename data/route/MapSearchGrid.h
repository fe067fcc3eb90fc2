#pragma once

#include "data/route/SearchCostGrid.h"
#include "foundation/KSGeometry.h"

#include <algorithm>
#include <cstdint>

class KSRouteInput;
class MapTerrainTable;

// The terrain grid as a path search walks it: its size and the movement value of every cell from
// the request's movement grid, read without range tests once the two grids are known to fit.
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
    int32_t GetIndex(int32_t column, int32_t row) const { return row * m_columns + column; }
    int32_t GetIndex(int32_t cell) const {
        return GetIndex(SearchCostGrid::GetColumn(cell), SearchCostGrid::GetRow(cell));
    }
    // The cell's movement value; the cell must be on the grid.
    uint8_t GetMovement(int32_t index) const { return m_movement[index]; }
    // 0 for a cell off the grid.
    uint8_t GetMovementAt(int32_t column, int32_t row) const {
        return Contains(column, row) ? m_movement[GetIndex(column, row)] : 0;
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
    const uint8_t* m_movement = nullptr;
};
