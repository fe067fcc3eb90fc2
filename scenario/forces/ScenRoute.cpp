#include "scenario/forces/ScenRoute.h"

#include "data/map/Map.h"
#include "data/map/MapMovementTable.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"

#include <algorithm>
#include <optional>

void ScenRoute::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_path);
    archive.SerializeStorable(m_leaderIndices);
    archive.SerializeLong(m_leaderIndex);
    archive.SerializeLong(m_currentIndex);
    archive.SerializeLong(m_nextIndex);
    archive.SerializeStorable(m_nextLocation);
    m_nextHeading.Serialize(archive);
    m_nextSpeed.Serialize(archive);
}

namespace {
struct GridCell {
    int32_t x;
    int32_t y;
};

// Searches the ring of cells at distance r around (cx, cy) in the game's order: the top row, the
// right column, the bottom row, the left column. The first two scans start at 1 and the columns
// one row above the ring, as the game has always searched.
class RingSearch {
public:
    RingSearch(const MapMovementTable& grid, int32_t cx, int32_t cy)
        : m_grid(grid), m_cx(cx), m_cy(cy), m_width(static_cast<int32_t>(grid.GetColumns())),
          m_height(static_cast<int32_t>(grid.GetRows())) {}

    // The first passable cell of the ring; none when it has none or lies wholly off the grid.
    std::optional<GridCell> Search(int32_t r, bool& offGrid) const {
        const int32_t left = m_cx - r;
        const int32_t right = m_cx + r;
        const int32_t top = m_cy - r;
        const int32_t bottom = m_cy + r;
        offGrid = top < 0 && right > m_width - 1 && bottom > m_height - 1 && left < 0;
        std::optional<GridCell> found;
        if (top >= 0)
            found = ScanRow(top, std::max(left, 1), std::min(right, m_width - 1));
        if (!found && right <= m_width - 1)
            found = ScanColumn(right, std::max(top - 1, 1), std::min(bottom, m_height - 1));
        if (!found && bottom <= m_height - 1)
            found = ScanRow(bottom, std::max(left, 0), std::min(right - 1, m_width - 1));
        if (!found && left >= 0)
            found = ScanColumn(left, std::max(top - 1, 0), std::min(bottom - 1, m_height - 1));
        return found;
    }

private:
    std::optional<GridCell> ScanRow(int32_t y, int32_t fromX, int32_t toX) const {
        for (int32_t x = fromX; x <= toX; ++x)
            if (m_grid.Get(x, y) != 0)
                return GridCell{x, y};
        return std::nullopt;
    }

    std::optional<GridCell> ScanColumn(int32_t x, int32_t fromY, int32_t toY) const {
        for (int32_t y = fromY; y <= toY; ++y)
            if (m_grid.Get(x, y) != 0)
                return GridCell{x, y};
        return std::nullopt;
    }

    const MapMovementTable& m_grid;
    int32_t m_cx;
    int32_t m_cy;
    int32_t m_width;
    int32_t m_height;
};
} // namespace

// A route holds no path until route planning is built.
void ScenRoute::CopyFrom(const ScenRoute&) {}

void ScenRoute::MovePointToPassableCell(int32_t movementClass, KSPoint<int32_t>& point) {
    const ScenScenario* scenario = ScenScenario::Get();
    if (!scenario)
        return;
    if (const Map* map = scenario->GetMap())
        map->ClampPoint(point);
    const MapMovementTable* grid = scenario->GetMovementTable(movementClass);
    const int32_t cell = grid ? grid->GetCellSize() : 0;
    if (cell <= 0)
        return;
    const int32_t cx = point.GetX() / cell;
    const int32_t cy = point.GetY() / cell;
    if (grid->Get(cx, cy) != 0)
        return;
    const RingSearch rings(*grid, cx, cy);
    for (int32_t r = 1;; ++r) {
        bool offGrid = false;
        if (const std::optional<GridCell> found = rings.Search(r, offGrid)) {
            point.Assign(found->x * cell + cell / 2, found->y * cell + cell / 2);
            return;
        }
        if (offGrid)
            return;
    }
}
