#pragma once

#include "data/route/MapSearchGrid.h"
#include "data/route/MapSearchState.h"
#include "data/route/SearchCostGrid.h"
#include "data/route/SearchExpansion.h"
#include "foundation/KSGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

class KSRouteInput;
class MapTerrainTable;
struct MapSearchScratch;

// The plain grid search behind a straight route that is blocked: every passable cell costs the
// same, 10 per unit of a step's length factor (10 straight, 14 diagonal), so it finds the
// shortest way round whatever the terrain.
class MapDirectPathSearchParams {
public:
    using State = MapDirectPathSearchState;

    MapDirectPathSearchParams(MapTerrainTable& table, const KSRouteInput& request);

    // Lists the points of the straight line from one point to another and tests the cell of each
    // with the request's movement grid; true when all are passable.
    static bool IsStraightLinePassable(const KSRouteInput& request, const KSPoint<int32_t>& from,
                                       const KSPoint<int32_t>& to, std::vector<KSPoint<int32_t>>& points);

    // Empties the cost grid and makes the start node; the start cell itself is not tested. False
    // only for a request the grids cannot serve: no movement grid, one of another size, or a start
    // off the grid.
    bool Start(State& node);
    // The goal cell takes the node's cost.
    bool IsGoal(const State& node);
    // Pushes the passable neighbours that the node reaches more cheaply than known so far, once
    // the node's own cost is stored; false when the node lost to a cheaper way to its cell.
    template <class Context>
    bool Expand(const State& node, Context& context) {
        return ExpandSearchNode(*this, node, context);
    }
    // Calls visit (cell, index, g, f) for every neighbour that the cell of cost g can step into.
    // Kept inline in both of its callers: it is the inner loop of every search.
    template <class Visit>
    [[gnu::always_inline]] inline void ForEachSuccessor(int32_t cell, int32_t cost, Visit visit);

    // The node's cost from the start.
    int32_t GetCost(const State& node) const {
        return node.f - Estimate(SearchCostGrid::GetColumn(node.cell), SearchCostGrid::GetRow(node.cell));
    }
    bool IsForward() const { return true; }
    const KSRouteInput& GetRequest() const { return *m_request; }
    SearchCostGrid& GetCostGrid() const { return *m_costGrid; }
    MapSearchScratch& GetScratch() const { return *m_scratch; }
    const MapSearchGrid& GetSearchGrid() const { return m_grid; }
    int32_t GetStartCell() const { return m_startCell; }
    int32_t GetGoalCell() const { return m_goalCell; }

private:
    // 100 x (the longer of the cell distances + half the shorter).
    int32_t Estimate(int32_t column, int32_t row) const {
        const int32_t dx = std::abs(column - m_goalColumn);
        const int32_t dy = std::abs(row - m_goalRow);
        return 100 * (std::max(dx, dy) + std::min(dx, dy) / 2);
    }

    const KSRouteInput* m_request;
    MapSearchScratch* m_scratch;
    SearchCostGrid* m_costGrid;
    MapSearchGrid m_grid;
    int32_t m_startCell = 0;
    int32_t m_goalCell = 0;
    int32_t m_goalColumn = 0;
    int32_t m_goalRow = 0;
};

template <class Visit>
void MapDirectPathSearchParams::ForEachSuccessor(int32_t cell, int32_t cost, Visit visit) {
    struct Neighbour {
        int32_t column;
        int32_t row;
        int32_t factor;
    };
    static constexpr Neighbour kNeighbours[] = {{-1, -1, 14}, {0, -1, 10}, {1, -1, 14}, {-1, 0, 10},
                                                {1, 0, 10},   {-1, 1, 14}, {0, 1, 10},  {1, 1, 14}};
    const int32_t column = SearchCostGrid::GetColumn(cell);
    const int32_t row = SearchCostGrid::GetRow(cell);
    for (const Neighbour& neighbour : kNeighbours) {
        const int32_t nextColumn = column + neighbour.column;
        const int32_t nextRow = row + neighbour.row;
        if (!m_grid.Contains(nextColumn, nextRow))
            continue;
        const int32_t index = m_grid.GetIndex(nextColumn, nextRow);
        if (m_grid.GetMovement(index) == 0)
            continue;
        const int64_t g = int64_t{cost} + 10 * neighbour.factor;
        const int64_t f = g + Estimate(nextColumn, nextRow);
        // A cost beyond 32 bits cannot be stored: such a way is no way.
        if (f > std::numeric_limits<int32_t>::max())
            continue;
        visit(SearchCostGrid::PackCell(nextColumn, nextRow), index, static_cast<int32_t>(g),
              static_cast<int32_t>(f));
    }
}
