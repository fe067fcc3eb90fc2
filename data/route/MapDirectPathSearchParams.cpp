/*
 * Sets up a search in which passable cells all cost alike, and rules out hopeless ones before it
 * runs. Start comes first: it empties the cost grid, opens the movement grid and fixes the end
 * cells that MayReachGoal and the estimate read. The straight-line test is static and uses none of
 * this.
 */
#include "data/route/MapDirectPathSearchParams.h"

#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/MapSearchScratch.h"

MapDirectPathSearchParams::MapDirectPathSearchParams(MapTerrainTable& table, const KSRouteInput& request)
    : m_request(&request), m_scratch(&table.GetSearchScratch()), m_costGrid(&m_scratch->costGrid),
      m_grid(table) {}

bool MapDirectPathSearchParams::IsStraightLinePassable(const KSRouteInput& request,
                                                       const KSPoint<int32_t>& from,
                                                       const KSPoint<int32_t>& to,
                                                       std::vector<KSPoint<int32_t>>& points) {
    const MapMovementTable* table = request.GetMovementTable();
    if (!table) {
        points.clear();
        return false;
    }
    // A blocked cell leaves the line in points, while a missing table leaves points empty.
    MapTerrainTable::GetStraightLinePoints(from, to, table->GetCellSize(), points);
    for (const KSPoint<int32_t>& point : points)
        if (table->GetAtPoint(point.GetX(), point.GetY()) == 0)
            return false;
    return true;
}

bool MapDirectPathSearchParams::Start(State& node) {
    m_costGrid->Reset(m_grid.GetColumns(), m_grid.GetRows(), m_grid.GetCellSize());
    if (!m_grid.Open(*m_request))
        return false;
    m_startCell = m_grid.GetCellOf(m_request->GetStart());
    m_goalCell = m_grid.GetCellOf(m_request->GetEnd());
    // Set before the node is made, because GetEstimate reads them: 5 columns and 3 rows to go give
    // 100 x (5 + 3 / 2) = 600, the half rounded down.
    m_goalColumn = SearchCostGrid::GetColumn(m_goalCell);
    m_goalRow = SearchCostGrid::GetRow(m_goalCell);
    const int32_t startColumn = SearchCostGrid::GetColumn(m_startCell);
    const int32_t startRow = SearchCostGrid::GetRow(m_startCell);
    // The start cell is not tested, but it must be one the cost grid can hold.
    if (!m_grid.Contains(startColumn, startRow))
        return false;
    node = {m_startCell, GetEstimate(m_startCell)};
    return true;
}

bool MapDirectPathSearchParams::MayReachGoal() const {
    if (m_startCell == m_goalCell)
        return true;
    if (m_grid.GetMovementAt(m_goalColumn, m_goalRow) == 0)
        return false;
    const uint32_t goalRegion = m_grid.GetRegion(m_grid.GetPaddedIndex(m_goalCell));
    const int32_t startColumn = SearchCostGrid::GetColumn(m_startCell);
    const int32_t startRow = SearchCostGrid::GetRow(m_startCell);
    // The start itself may be closed, so its whole 3 x 3 block is compared. On the grid's edge
    // this asks for column or row -1, which the padded index has to take.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (m_grid.GetRegion(m_grid.GetPaddedIndex(startColumn + dx, startRow + dy)) == goalRegion)
                return true;
    return false;
}

const SearchCostGrid::StepCostTable& MapDirectPathSearchParams::StepCosts() {
    // Built on the first call, then shared. The movement value is ignored: 3 and 7 both give 100
    // straight and 140 diagonal.
    static const SearchCostGrid::StepCostTable costs = SearchCostGrid::MakeStepCosts(
        [](int32_t, bool diagonal) { return diagonal ? kDiagonalCost : kStraightCost; });
    return costs;
}
