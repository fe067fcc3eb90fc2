#pragma once

#include "data/map/MapMovementRegions.h"
#include "foundation/MadeOnce.h"
#include "foundation/ThreadResource.h"
#include "persistence/CKepPersistent.h"

#include <cstdint>
#include <vector>

// A grid of speeds, one byte per terrain cell: the percent of full speed (0 impassable to 100) at
// which one group of movement classes crosses the cell. The terrain table builds and owns two.
class MapMovementTable : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(MapMovementTable)

public:
    static constexpr int32_t kClassID = 24;

    MapMovementTable() = default;

    void Serialize(CKepArchive& archive) override;

    // 0, impassable, for a cell outside the grid.
    uint8_t Get(int32_t column, int32_t row) const;
    // The cell that holds a map point.
    uint8_t GetAtPoint(int32_t x, int32_t y) const;
    // Copies columns x rows values; building is not an edit, so the change counter stays.
    void Set(const uint8_t* values, uint32_t columns, uint32_t rows, int32_t cellSize);

    int32_t GetCellSize() const { return m_cellSize; }
    uint32_t GetColumns() const { return m_columns; }
    uint32_t GetRows() const { return m_rows; }
    const std::vector<uint8_t>& GetValues() const { return m_values; }
    // The path search's view of the values, worked out on first use after they were set or read;
    // any thread may ask. Changing the values, like building them, runs while nobody searches.
    const MapMovementRegions& GetRegions() const;

private:
    void WriteValues(CKepArchive& archive);
    void ReadValues(CKepArchive& archive);

    int32_t m_cellSize = 0;
    std::vector<uint8_t> m_values;
    uint32_t m_columns = 0;
    uint32_t m_rows = 0;

    mutable ThreadResource m_regionsLock;
    MadeOnce<MapMovementRegions> m_regions;
};
