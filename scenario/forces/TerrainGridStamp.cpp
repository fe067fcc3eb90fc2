/*
 * Detects, by table address and grid shape, when results kept for a terrain grid no longer apply.
 */
#include "scenario/forces/TerrainGridStamp.h"

#include "data/map/MapTerrainTable.h"
#include "foundation/GridLoc.h"

bool TerrainGridStamp::Restamp(const MapTerrainTable& table) {
    // Another table object counts as different even if its grid is identical.
    if (&table == m_table && m_cellSize == GetGridCellSize() && m_columns == table.GetGridColumns() &&
        m_rows == table.GetGridRows())
        return false;
    m_table = &table;
    m_cellSize = GetGridCellSize();
    m_columns = table.GetGridColumns();
    m_rows = table.GetGridRows();
    return true;
}
