#pragma once

#include <cstdint>

class MapTerrainTable;

// The terrain table and the shape of its coarse grid something was worked out for: what is kept for
// one table and grid holds for no other.
class TerrainGridStamp {
public:
    // Whether the table or its grid differs from the one stamped last; if so, it is stamped now.
    bool Restamp(const MapTerrainTable& table);
    // The next table, whichever, differs.
    void Clear() { m_table = nullptr; }

    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }
    int32_t GetCellSize() const { return m_cellSize; }

private:
    const MapTerrainTable* m_table = nullptr;
    int32_t m_cellSize = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
};
