#pragma once

#include "data/route/MapSearchGrid.h"
#include "data/route/MapSearchState.h"
#include "data/route/ResettableCells.h"
#include "data/route/SearchCostGrid.h"
#include "data/route/SearchExpansion.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

class KSRouteInput;
class MapTerrainTable;
struct MapSearchScratch;

// The weighted grid search: a step costs its length over the speed through the cell entered, the
// speed taken from the movement grid, slowed where the request's danger grid threatens, and
// blended with the cover of the terrain when the request asks for cover. With a danger grid the
// search runs from the more dangerous end; the route still starts at the request's start.
class MapAStarSearchParams {
public:
    using State = MapAStarSearchState;

    MapAStarSearchParams(MapTerrainTable& table, const KSRouteInput& request);

    // Empties the cost grid and makes the start node; false when the start or the goal cell cannot
    // be entered, or the request's movement grid does not fit the terrain.
    bool Start(State& node);
    bool IsGoal(const State& node);
    // False when the node lost to a cheaper way to its cell, which is then not expanded.
    template <class Context>
    bool Expand(const State& node, Context& context) {
        return ExpandSearchNode(*this, node, context);
    }
    // Calls visit (cell, index, g, f) for every neighbour that the cell of cost g can step into.
    // Kept inline in both of its callers: it is the inner loop of every search.
    template <class Visit>
    [[gnu::always_inline]] inline void ForEachSuccessor(int32_t cell, int32_t cost, Visit visit);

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

    // The node's cost from the start.
    int32_t GetCost(const State& node) const { return node.f - 10 * Estimate(node.cell, m_goalCell); }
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
    static int32_t Estimate(int32_t column, int32_t row, int32_t otherColumn, int32_t otherRow) {
        const int32_t dx = 10 * std::abs(column - otherColumn);
        const int32_t dy = 10 * std::abs(row - otherRow);
        return std::max(dx, dy) + std::min(dx, dy) / 2;
    }
    // The price of entering a cell: 1000.0 / its speed, as a raw 20.12 value, or kImpassable for a
    // cell the movement grid closes; the cost of a step of length d into it is (d x price) >> 12.
    int32_t PriceCell(int32_t column, int32_t row) const;
    // The same, worked out once per cell and search, or once per movement value and search when
    // neither danger nor cover prices the cells.
    int32_t GetCellPrice(int32_t column, int32_t row, int32_t index) const {
        if (m_pricedByValue) {
            int32_t& valuePrice = (*m_valuePrices)[m_grid.GetMovement(index)];
            if (valuePrice == 0)
                valuePrice = PriceCell(column, row);
            return valuePrice;
        }
        int32_t price = m_prices->Get(static_cast<size_t>(index));
        if (price == 0) {
            price = PriceCell(column, row);
            m_prices->Set(static_cast<size_t>(index), price);
        }
        return price;
    }
    static int32_t Price(int32_t distance, int32_t price) {
        return (distance * price) >> CKepFloat::kFractionBits;
    }
    static constexpr int32_t kImpassable = -1;
    // The index of a terrain cell in a grid of another cell size.
    static int32_t GetGridIndex(int32_t column, int32_t row, int32_t terrainCellSize, int32_t gridCellSize,
                                int32_t gridWidth);

    MapTerrainTable* m_table;
    const KSRouteInput* m_request;
    MapSearchScratch* m_scratch;
    SearchCostGrid* m_costGrid;
    ResettableCells* m_prices;
    std::array<int32_t, 256>* m_valuePrices;
    bool m_pricedByValue = false;
    MapSearchGrid m_grid;
    // The end points in the order of the search, which may be the request's turned round.
    KSPoint<int32_t> m_start;
    KSPoint<int32_t> m_end;
    bool m_forward = true;
    int32_t m_startCell = 0;
    int32_t m_goalCell = 0;
    // The sight class whose loss is the cover of a cell.
    int32_t m_coverIndex = 1;
};

template <class Visit>
void MapAStarSearchParams::ForEachSuccessor(int32_t cell, int32_t cost, Visit visit) {
    struct Neighbour {
        int32_t column;
        int32_t row;
        int32_t distance;
    };
    static constexpr Neighbour kNeighbours[] = {{-1, -1, 15}, {0, -1, 10}, {1, -1, 15}, {-1, 0, 10},
                                                {1, 0, 10},   {-1, 1, 15}, {0, 1, 10},  {1, 1, 15}};
    const int32_t column = SearchCostGrid::GetColumn(cell);
    const int32_t row = SearchCostGrid::GetRow(cell);
    const int32_t index = m_grid.GetIndex(column, row);
    const int32_t goalColumn = SearchCostGrid::GetColumn(m_goalCell);
    const int32_t goalRow = SearchCostGrid::GetRow(m_goalCell);
    // Away from the edges every neighbour is on the grid.
    const bool inside = m_grid.Contains(column - 1, row - 1) && m_grid.Contains(column + 1, row + 1);
    for (const Neighbour& neighbour : kNeighbours) {
        const int32_t nextColumn = column + neighbour.column;
        const int32_t nextRow = row + neighbour.row;
        if (!inside && !m_grid.Contains(nextColumn, nextRow))
            continue;
        const int32_t next = index + neighbour.row * m_grid.GetColumns() + neighbour.column;
        const int32_t price = GetCellPrice(nextColumn, nextRow, next);
        if (price == kImpassable)
            continue;
        const int64_t g = int64_t{cost} + Price(neighbour.distance, price);
        const int64_t f = g + 10 * Estimate(nextColumn, nextRow, goalColumn, goalRow);
        // A cost beyond 32 bits cannot be stored: such a way is no way.
        if (f > std::numeric_limits<int32_t>::max())
            continue;
        visit(SearchCostGrid::PackCell(nextColumn, nextRow), next, static_cast<int32_t>(g),
              static_cast<int32_t>(f));
    }
}
