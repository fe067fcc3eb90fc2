#include "data/map/MapMovementTable.h"

#include "data/map/MapDataVersion.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"

#include <algorithm>
#include <memory>
#include <string>

KEP_IMPLEMENT_PERSISTENT(MapMovementTable, MapMovementTable::kClassID, kKepDirectPersistentParent)

namespace {
// Files before data version 5 have no cell size; their grids had 100-unit cells.
constexpr int32_t kCellSizeVersion = 5;
constexpr int32_t kOldCellSize = 100;
// The values are run-length coded: a byte below 128 is one value; a byte 128 + n is followed by a
// value repeated n times.
constexpr uint8_t kRunMark = 128;
constexpr size_t kLongestRun = 127;
// A grid larger than this is a damaged file, not a map.
constexpr uint64_t kMaxMovementCells = uint64_t{1} << 26;
} // namespace

void MapMovementTable::Serialize(CKepArchive& archive) {
    CKepPersistent::Serialize(archive);
    if (GetMapLayoutVersion(archive) >= kCellSizeVersion)
        archive.SerializeLong(m_cellSize);
    else
        m_cellSize = kOldCellSize;
    archive.SerializeLong(m_columns);
    archive.SerializeLong(m_rows);
    if (archive.IsStoring())
        WriteValues(archive);
    else
        ReadValues(archive);
}

void MapMovementTable::WriteValues(CKepArchive& archive) {
    for (size_t start = 0; start < m_values.size();) {
        uint8_t value = m_values[start];
        const size_t limit = std::min(m_values.size(), start + kLongestRun);
        size_t end = start + 1;
        while (end < limit && m_values[end] == value)
            ++end;
        const size_t length = end - start;
        // A lone value of 128 or more would read as a run mark, so it goes out as a run of one.
        if (length > 1 || value >= kRunMark) {
            uint8_t mark = static_cast<uint8_t>(kRunMark + length);
            archive.SerializeByte(mark);
        }
        archive.SerializeByte(value);
        start = end;
    }
}

void MapMovementTable::ReadValues(CKepArchive& archive) {
    m_regions.Drop();
    const uint64_t cellCount = uint64_t{m_columns} * m_rows;
    if (cellCount > kMaxMovementCells)
        throw CKepReadFailedException("a movement grid of " + std::to_string(m_columns) + " x " +
                                      std::to_string(m_rows) + " cells is too large");
    m_values.clear();
    while (m_values.size() < cellCount) {
        uint8_t mark = 0;
        archive.SerializeByte(mark);
        if (mark < kRunMark) {
            m_values.push_back(mark);
            continue;
        }
        const size_t length = mark - kRunMark;
        if (m_values.size() + length > cellCount)
            throw CKepReadFailedException("a run of the movement grid goes past the grid's end");
        uint8_t value = 0;
        archive.SerializeByte(value);
        m_values.insert(m_values.end(), length, value);
    }
}

uint8_t MapMovementTable::Get(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || static_cast<uint32_t>(column) >= m_columns ||
        static_cast<uint32_t>(row) >= m_rows)
        return 0;
    return m_values[static_cast<size_t>(row) * m_columns + static_cast<size_t>(column)];
}

uint8_t MapMovementTable::GetAtPoint(int32_t x, int32_t y) const {
    if (m_cellSize <= 0 || x < 0 || y < 0)
        return 0;
    return Get(x / m_cellSize, y / m_cellSize);
}

void MapMovementTable::Set(const uint8_t* values, uint32_t columns, uint32_t rows, int32_t cellSize) {
    m_regions.Drop();
    m_values.assign(values, values + size_t{columns} * rows);
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
}

const MapMovementRegions& MapMovementTable::GetRegions() const {
    return m_regions.Get(m_regionsLock, [this] { return std::make_unique<MapMovementRegions>(*this); });
}
