/*
 * Lays the request's circles over the weighted search, whose own start must run first: it empties
 * the cost grid, which would wipe the marks, and sets the end cells tested here.
 */
#include "data/route/MapExclusionSearch.h"

#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/MapSearchScratch.h"

bool MapExclusionSearch::Start(State& node) {
    if (!MapAStarSearchParams::Start(node))
        return false;
    const MapTerrainTable& table = GetTable();
    std::vector<KSPoint<int32_t>>& points = GetScratch().excludedPoints;
    points.clear();
    for (const KSRouteCircle& circle : GetRequest().GetCircles())
        table.CollectCellsInRadius(circle.centre, circle.radius, points);
    const int32_t cellSize = table.GetCellSize();
    for (const KSPoint<int32_t>& point : points) {
        // Map units become cells: at cell size 100, point (250, 130) is column 2, row 1.
        const int32_t column = point.GetX() / cellSize;
        const int32_t row = point.GetY() / cellSize;
        const int32_t cell = SearchCostGrid::PackCell(column, row);
        if (cell == GetStartCell() || cell == GetGoalCell())
            return false;
        GetCostGrid().Relax(column, row, SearchCostGrid::kExcluded);
    }
    // With no cell covered, no goal flood is asked for.
    m_excludes = !points.empty();
    return true;
}
