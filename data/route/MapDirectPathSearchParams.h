#pragma once

#include "data/route/MapSearchGrid.h"
#include "data/route/MapSearchState.h"
#include "data/route/SearchCostGrid.h"
#include "foundation/KSGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

class KSRouteInput;
class MapTerrainTable;
struct MapSearchScratch;

// The plain grid search behind a straight route that is blocked: every passable cell costs the
// same, 10 per unit of a step's length factor (10 straight, 14 diagonal), so it finds a short way
// round whatever the terrain. Its estimate counts 100 a cell along the longer distance and 50 along
// the shorter, more than a diagonal step costs, so its routes may cost a few percent more than the
// shortest (at most 15 / 14 of it), and which route it finds depends on the order in which its
// queue gives up ties: the staff's routes follow that order, so the search keeps it (see
// AStarSearch).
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
    // False when no way leads to the goal: it cannot be entered, or its region does not touch the
    // start cell, from which the search steps into any passable neighbour. Valid once Start
    // succeeded.
    bool MayReachGoal() const;
    bool NeedsGoalFlood() const { return false; }
    bool IsGoal(int32_t cell) const { return cell == m_goalCell; }

    // The costs of the steps into a cell by its movement value, a straight step at 2 x the value and
    // a diagonal one at 2 x the value + 1, kImpassableStep for a cell that cannot be entered.
    const int32_t* GetStepCostsByValue() const { return StepCosts().data(); }
    // Never asked: every cell is priced by its movement value.
    int32_t GetCellStepCost(int32_t, uint8_t, int32_t, bool, int32_t) const {
        return SearchCostGrid::kImpassableStep;
    }
    // 100 x (the longer of the cell distances to the goal + half the shorter).
    int32_t GetEstimate(int32_t cell) const {
        const int32_t dx = std::abs(SearchCostGrid::GetColumn(cell) - m_goalColumn);
        const int32_t dy = std::abs(SearchCostGrid::GetRow(cell) - m_goalRow);
        return kStraightCost * (std::max(dx, dy) + std::min(dx, dy) / 2);
    }

    bool IsForward() const { return true; }
    const KSRouteInput& GetRequest() const { return *m_request; }
    SearchCostGrid& GetCostGrid() const { return *m_costGrid; }
    MapSearchScratch& GetScratch() const { return *m_scratch; }
    const MapSearchGrid& GetSearchGrid() const { return m_grid; }
    int32_t GetStartCell() const { return m_startCell; }
    int32_t GetGoalCell() const { return m_goalCell; }

private:
    static constexpr int32_t kStraightCost = 100;
    static constexpr int32_t kDiagonalCost = 140;

    static const SearchCostGrid::StepCostTable& StepCosts();

    const KSRouteInput* m_request;
    MapSearchScratch* m_scratch;
    SearchCostGrid* m_costGrid;
    MapSearchGrid m_grid;
    int32_t m_startCell = 0;
    int32_t m_goalCell = 0;
    int32_t m_goalColumn = 0;
    int32_t m_goalRow = 0;
};
