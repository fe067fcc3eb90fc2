/*
 * Keeps one ground entry per coarse cell, row by row, and builds them all at the first lookup over
 * a new table or grid. Find restamps before it checks the bounds, so the columns and rows it uses
 * belong to the table it was given.
 */
#include "scenario/forces/GridGroundCache.h"

#include "data/map/MapTerrainTable.h"

namespace {
constexpr int32_t kDeployed = 2;
constexpr int32_t kUnspecifiedFormation = 11;
} // namespace

const GridGroundCache::Ground* GridGroundCache::Find(const MapTerrainTable& table, const GridLoc& cell) {
    if (m_stamp.Restamp(table))
        Build(table);
    const int32_t columns = m_stamp.GetColumns();
    if (cell.GetX() < 0 || cell.GetY() < 0 || cell.GetX() >= columns || cell.GetY() >= m_stamp.GetRows())
        return nullptr;
    return &m_cells[static_cast<size_t>(cell.GetY()) * static_cast<size_t>(columns) +
                    static_cast<size_t>(cell.GetX())];
}

// Stamp and cells go together: a stamp left standing would let Find skip the build and index an
// empty vector.
void GridGroundCache::Clear() {
    m_stamp.Clear();
    m_cells.clear();
}

void GridGroundCache::Build(const MapTerrainTable& table) {
    const int32_t columns = m_stamp.GetColumns();
    const int32_t rows = m_stamp.GetRows();
    m_cells.clear();
    m_cells.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            const GridLoc cell(x, y);
            // The table's sight loss is scaled from 100 m to the cell size: a loss of 0.1 becomes
            // about 0.5 for 500 m cells.
            m_cells.push_back(
                {table.GetGridCellAltitude(cell),
                 table.GetGridCellSightLoss(cell) * CKepFloat(m_stamp.GetCellSize()) / CKepFloat(100),
                 table.GetGridCellTerrainFactor(0, cell, kDeployed, kUnspecifiedFormation)});
        }
}
