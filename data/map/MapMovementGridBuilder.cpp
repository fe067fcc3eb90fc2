/*
 * Computes two grids of whole-percent speeds from a terrain table, all in the constructor;
 * BuildGrid then only wraps one of them in a movement table. Cells lie row by row, so a cell's
 * index is row x columns + column. The builder keeps a reference to the terrain table and reads
 * its size again in BuildGrid, so the table must outlive it and keep its dimensions.
 */
#include "data/map/MapMovementGridBuilder.h"

#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/CKepFloat.h"

#include <algorithm>

namespace {
constexpr int32_t kGridAClass = 1;
constexpr int32_t kGridBClass = 5;
constexpr int32_t kFullSpeed = 100;

// The whole percent of a factor, rounded to nearest and held to 0..100.
uint8_t ToPercent(CKepFloat factor) {
    // Adding a half before the conversion rounds to nearest: raw 1679 gives 40.99 + 0.5, so 41.
    // Raw 20 gives 0.49 + 0.5 and ends as 0, which counts as impassable.
    const int32_t percent = ToInt(CKepFloat(kFullSpeed) * factor + CKepFloat::FromRaw(CKepFloat::kOne / 2));
    return static_cast<uint8_t>(std::clamp(percent, 0, kFullSpeed));
}
} // namespace

MapMovementGridBuilder::MapMovementGridBuilder(const MapTerrainTable& table) : m_table(table) {
    const size_t cellCount = static_cast<size_t>(table.GetColumns()) * static_cast<size_t>(table.GetRows());
    std::vector<uint8_t>& gridA = m_values[kGridA];
    std::vector<uint8_t>& gridB = m_values[kGridB];
    gridA.reserve(cellCount);
    gridB.reserve(cellCount);
    for (int32_t row = 0; row < table.GetRows(); ++row)
        for (int32_t column = 0; column < table.GetColumns(); ++column) {
            uint8_t a = ToPercent(table.GetCellMovementFactor(kGridAClass, column, row, true));
            uint8_t b = ToPercent(table.GetCellMovementFactor(kGridBClass, column, row, true));
            // A cell with 41 in one grid and 0 in the other becomes 0 in both.
            if (a == 0 || b == 0)
                a = b = 0;
            gridA.push_back(a);
            gridB.push_back(b);
        }
    // Both grids have the same zeros at this point, and the pass looks only at zeros and
    // crossings, so it closes the same cells in each.
    CloseDiagonalGaps(gridA, table);
    CloseDiagonalGaps(gridB, table);
}

std::unique_ptr<MapMovementTable> MapMovementGridBuilder::BuildGrid(Grid grid) const {
    auto movementTable = std::make_unique<MapMovementTable>();
    movementTable->Set(m_values[grid].data(), static_cast<uint32_t>(m_table.GetColumns()),
                       static_cast<uint32_t>(m_table.GetRows()), m_table.GetCellSize());
    return movementTable;
}

void MapMovementGridBuilder::CloseDiagonalGaps(std::vector<uint8_t>& values, const MapTerrainTable& table) {
    const int32_t columns = table.GetColumns();
    const int32_t rows = table.GetRows();
    const auto at = [&values, columns](int32_t column, int32_t row) -> uint8_t& {
        return values[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    };
    // Row 0 has no row above it to compare with, so the pass starts at 1.
    for (int32_t row = 1; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column) {
            if (table.GetCodeAt(column, row).GetKind() != 0 || at(column, row - 1) != 0)
                continue;
            // With 0 above, 0 to the left and 50 above left, a cell of 80 becomes 0. The column
            // tests come first so that the lookups stay inside the row.
            const bool leftGap = column > 0 && at(column - 1, row) == 0 && at(column - 1, row - 1) != 0;
            const bool rightGap =
                column < columns - 1 && at(column + 1, row) == 0 && at(column + 1, row - 1) != 0;
            if (leftGap || rightGap)
                at(column, row) = 0;
        }
}
