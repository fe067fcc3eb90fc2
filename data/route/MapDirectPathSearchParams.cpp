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
    m_goalColumn = SearchCostGrid::GetColumn(m_goalCell);
    m_goalRow = SearchCostGrid::GetRow(m_goalCell);
    const int32_t startColumn = SearchCostGrid::GetColumn(m_startCell);
    const int32_t startRow = SearchCostGrid::GetRow(m_startCell);
    // The start cell is not tested, but it must be one the cost grid can hold.
    if (!m_grid.Contains(startColumn, startRow))
        return false;
    node = {m_startCell, Estimate(startColumn, startRow)};
    return true;
}

bool MapDirectPathSearchParams::IsGoal(const State& node) {
    if (SearchCostGrid::GetColumn(node.cell) != m_goalColumn ||
        SearchCostGrid::GetRow(node.cell) != m_goalRow)
        return false;
    m_costGrid->Relax(m_goalColumn, m_goalRow, GetCost(node));
    return true;
}
