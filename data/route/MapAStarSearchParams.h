#pragma once

#include "data/route/MapSearchGrid.h"
#include "data/route/MapSearchState.h"
#include "data/route/SearchCostGrid.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

class KSRouteInput;
class MapTerrainTable;
struct MapSearchScratch;

// The weighted grid search: a step costs its length over the speed through the cell entered, the
// speed taken from the movement grid, slowed where the request's danger grid threatens, and
// blended with the cover of the terrain when the request asks for cover. With a danger grid the
// search runs from the more dangerous end; the route still starts at the request's start.
//
// Every step costs at least what the estimate counts for it (100 straight, 150 diagonal), so the
// estimate never shrinks by more than a step costs: the search settles each cell at its lowest
// cost the first time it takes it from its queue.
class MapAStarSearchParams {
public:
    using State = MapAStarSearchState;

    MapAStarSearchParams(MapTerrainTable& table, const KSRouteInput& request);

    // Empties the cost grid and makes the start node; false when the start or the goal cell cannot
    // be entered, or the request's movement grid does not fit the terrain.
    bool Start(State& node);
    // False when the start and the goal lie in different regions of the movement grid. Valid once
    // Start succeeded.
    bool MayReachGoal() const {
        return m_grid.GetRegion(m_grid.GetPaddedIndex(m_startCell)) ==
               m_grid.GetRegion(m_grid.GetPaddedIndex(m_goalCell));
    }
    bool IsGoal(int32_t cell) const { return cell == m_goalCell; }
    // Whether something the regions do not know of may part the start from the goal.
    bool NeedsGoalFlood() const { return false; }

    // The costs of the steps into a cell by its movement value, a straight step at 2 x the value and
    // a diagonal one at 2 x the value + 1, kImpassableStep for a cell that cannot be entered; null
    // when danger or cover price each cell on its own (GetCellStepCost).
    const int32_t* GetStepCostsByValue() const { return m_pricedByValue ? m_valueStepCosts : nullptr; }
    // The cost of the step of the given number into a cell, by its bordered index and its movement
    // value; kImpassableStep for a cell that cannot be entered. Fresh: the search has not reached
    // the cell before.
    int32_t GetCellStepCost(int32_t paddedIndex, uint8_t movement, int32_t step, bool fresh, int32_t cell) {
        if (movement == 0)
            return SearchCostGrid::kImpassableStep;
        int32_t& price = (*m_cellPrices)[static_cast<size_t>(paddedIndex)];
        if (fresh)
            price = PriceCell(SearchCostGrid::GetColumn(cell), SearchCostGrid::GetRow(cell));
        return Price(SearchCostGrid::kSteps[step].diagonal ? kDiagonalLength : kStraightLength, price);
    }
    // Ten times the octile distance to the goal in tenths of a cell: what the cheapest steps would
    // cost.
    int32_t GetEstimate(int32_t cell) const {
        return 10 * Estimate(SearchCostGrid::GetColumn(cell), SearchCostGrid::GetRow(cell), m_goalColumn,
                             m_goalRow);
    }

    // The length in tenths of a cell and the price of moving from the first cell to the second,
    // one cell at a time, diagonally while both coordinates differ; false when a cell on the way,
    // the second one included, cannot be entered. The search prices its steps the same way. Valid
    // once Start succeeded.
    bool StepCost(int32_t firstCell, int32_t secondCell, int32_t& distance, int32_t& cost) const;
    // The octile distance in tenths of a cell: 10 a straight step, 15 a diagonal one.
    static int32_t Estimate(int32_t firstCell, int32_t secondCell) {
        return Estimate(SearchCostGrid::GetColumn(firstCell), SearchCostGrid::GetRow(firstCell),
                        SearchCostGrid::GetColumn(secondCell), SearchCostGrid::GetRow(secondCell));
    }

    bool IsForward() const { return m_forward; }
    const KSRouteInput& GetRequest() const { return *m_request; }
    SearchCostGrid& GetCostGrid() const { return *m_costGrid; }
    MapSearchScratch& GetScratch() const { return *m_scratch; }
    int32_t GetStartCell() const { return m_startCell; }
    int32_t GetGoalCell() const { return m_goalCell; }
    const MapSearchGrid& GetSearchGrid() const { return m_grid; }

protected:
    MapTerrainTable& GetTable() const { return *m_table; }

private:
    static constexpr int32_t kStraightLength = 10;
    static constexpr int32_t kDiagonalLength = 15;

    static int32_t Estimate(int32_t column, int32_t row, int32_t otherColumn, int32_t otherRow) {
        const int32_t dx = kStraightLength * std::abs(column - otherColumn);
        const int32_t dy = kStraightLength * std::abs(row - otherRow);
        return std::max(dx, dy) + std::min(dx, dy) / 2;
    }
    // The price of entering a cell at a speed: 1000.0 / the speed, as a raw 20.12 value; the cost
    // of a step of length d into it is (d x price) >> 12.
    static int32_t PriceOfSpeed(CKepFloat speed);
    static int32_t Price(int32_t distance, int32_t price) {
        return (distance * price) >> CKepFloat::kFractionBits;
    }
    // The costs of the steps into a cell by its movement value alone.
    static const SearchCostGrid::StepCostTable& ValueStepCosts();
    // The price of entering a cell with danger and cover, or kImpassable for a cell the movement
    // grid closes.
    int32_t PriceCell(int32_t column, int32_t row) const;
    static constexpr int32_t kImpassable = -1;
    // The index of a terrain cell in a grid of another cell size.
    static int32_t GetGridIndex(int32_t column, int32_t row, int32_t terrainCellSize, int32_t gridCellSize,
                                int32_t gridWidth);

    MapTerrainTable* m_table;
    const KSRouteInput* m_request;
    MapSearchScratch* m_scratch;
    SearchCostGrid* m_costGrid;
    // By bordered index, each worked out when the search first reaches the cell.
    std::vector<int32_t>* m_cellPrices;
    // Neither danger nor cover prices the cells: a step's cost depends on the movement value alone.
    bool m_pricedByValue = false;
    const int32_t* m_valueStepCosts;
    MapSearchGrid m_grid;
    // The end points in the order of the search, which may be the request's turned round.
    KSPoint<int32_t> m_start;
    KSPoint<int32_t> m_end;
    bool m_forward = true;
    int32_t m_startCell = 0;
    int32_t m_goalCell = 0;
    int32_t m_goalColumn = 0;
    int32_t m_goalRow = 0;
    // The sight class whose loss is the cover of a cell.
    int32_t m_coverIndex = 1;
};
