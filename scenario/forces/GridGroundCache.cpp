#include "scenario/forces/GridGroundCache.h"

#include "data/map/MapTerrainTable.h"

namespace {
constexpr int32_t kDeployed = 2;
constexpr int32_t kUnspecifiedFormation = 11;
} // namespace

const GridGroundCache::Ground* GridGroundCache::Find(const MapTerrainTable& table, const GridLoc& cell) {
    if (&table != m_table || m_cellSize != GetGridCellSize() || m_columns != table.GetGridColumns() ||
        m_rows != table.GetGridRows())
        Build(table);
    if (cell.GetX() < 0 || cell.GetY() < 0 || cell.GetX() >= m_columns || cell.GetY() >= m_rows)
        return nullptr;
    return &m_cells[static_cast<size_t>(cell.GetY()) * static_cast<size_t>(m_columns) +
                    static_cast<size_t>(cell.GetX())];
}

void GridGroundCache::Clear() {
    m_table = nullptr;
    m_cells.clear();
}

void GridGroundCache::Build(const MapTerrainTable& table) {
    m_table = &table;
    m_cellSize = GetGridCellSize();
    m_columns = table.GetGridColumns();
    m_rows = table.GetGridRows();
    m_cells.clear();
    m_cells.reserve(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows));
    for (int32_t y = 0; y < m_rows; ++y)
        for (int32_t x = 0; x < m_columns; ++x) {
            const GridLoc cell(x, y);
            m_cells.push_back({table.GetGridCellAltitude(cell),
                               table.GetGridCellSightLoss(cell) * CKepFloat(m_cellSize) / CKepFloat(100),
                               table.GetGridCellTerrainFactor(0, cell, kDeployed, kUnspecifiedFormation)});
        }
}
