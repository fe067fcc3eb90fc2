/*
 * Ties a path search to the terrain grid's size and then to one request's movement values and
 * regions. Open must succeed before movement values or regions are read, since the pointers it
 * sets are null until then.
 */
#include "data/route/MapSearchGrid.h"

#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "persistence/KepTrace.h"

MapSearchGrid::MapSearchGrid(const MapTerrainTable& table)
    : m_columns(table.GetColumns()), m_rows(table.GetRows()), m_cellSize(table.GetCellSize()) {}

bool MapSearchGrid::Open(const KSRouteInput& request) {
    const MapMovementTable* table = request.GetMovementTable();
    if (!table || table->GetColumns() != static_cast<uint32_t>(m_columns) ||
        table->GetRows() != static_cast<uint32_t>(m_rows)) {
        KepTrace("A path search was asked without a movement grid that fits the terrain grid\n");
        return false;
    }
    // GetCellOf divides by the cell size, and a side above 32767 would not fit the signed 16 bits
    // of a packed cell.
    if (m_cellSize <= 0 || m_columns > SearchCostGrid::kMaxSide || m_rows > SearchCostGrid::kMaxSide) {
        KepTrace("A path search cannot address a terrain grid of %d x %d cells of size %d\n", m_columns,
                 m_rows, m_cellSize);
        return false;
    }
    // Borrowed, not copied: the movement table must outlive the reads.
    m_regions = &table->GetRegions();
    m_movement = m_regions->GetPaddedValues();
    return true;
}
