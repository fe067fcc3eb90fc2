/*
 * Prepares a path search over the terrain and prices the cells it may enter. The constructor picks
 * the direction of the search, and Start sets up the shared scratch grids, opens the movement grid
 * and checks both ends. Prices come from the movement value alone when neither danger nor cover
 * matters; otherwise PriceCell lowers or blends the speed first. Either way PriceOfSpeed turns
 * speed into price, so slower ground costs more. The table and the request are held by pointer and
 * must outlive this object.
 */
#include "data/route/MapAStarSearchParams.h"

#include "data/map/MapRegionLayer.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/MapSearchScratch.h"
#include "foundation/GridLoc.h"

#include <utility>

namespace {
constexpr int32_t kCoverMode = 1;
// The sight class whose loss counts as cover, by movement kind: 1 and 2 have their own.
constexpr int32_t kCoverIndexOfKind1 = 4;
constexpr int32_t kCoverIndexOfKind2 = 7;
constexpr int32_t kOtherCoverIndex = 1;
constexpr CKepFloat kCoverWeight = CKepFloat(400);
constexpr CKepFloat kCoverCeiling = CKepFloat(200);
constexpr CKepFloat kFullPrice = CKepFloat(1000);
// No speed is taken lower than 1/32, about a third of the slowest a valid grid gives, so that a
// damaged layer value can neither divide by zero nor make a price wrap round.
constexpr CKepFloat kSlowestSpeed = CKepFloat::FromRaw(CKepFloat::kOne / 32);

int32_t CoverIndexOf(int32_t movementKind) {
    if (movementKind == 1)
        return kCoverIndexOfKind1;
    return movementKind == 2 ? kCoverIndexOfKind2 : kOtherCoverIndex;
}

int32_t StepTowards(int32_t from, int32_t to) {
    return from < to ? from + 1 : from > to ? from - 1 : from;
}
} // namespace

MapAStarSearchParams::MapAStarSearchParams(MapTerrainTable& table, const KSRouteInput& request)
    : m_table(&table), m_request(&request), m_scratch(&table.GetSearchScratch()),
      m_costGrid(&m_scratch->costGrid), m_cellPrices(&m_scratch->cellPrices),
      m_valueStepCosts(ValueStepCosts().data()), m_grid(table), m_start(request.GetStart()),
      m_end(request.GetEnd()) {
    if (!request.HasDangerGrid())
        return;
    // An end off the danger grid's columns, or above it, has no danger.
    const auto dangerAt = [&request](const KSPoint<int32_t>& point) -> uint16_t {
        const GridLoc cell(point);
        if (cell.GetX() < 0 || cell.GetY() < 0 || cell.GetX() >= request.GetDangerWidth())
            return 0;
        return request.GetDangerGrid()[cell.GetY() * request.GetDangerWidth() + cell.GetX()];
    };
    // The search begins at the end with the higher danger, and equal values keep the order given.
    // After a swap m_forward is false, which records that the search runs from the requested end
    // to the requested start.
    if (dangerAt(m_end) > dangerAt(m_start)) {
        std::swap(m_start, m_end);
        m_forward = false;
    }
}

bool MapAStarSearchParams::Start(State& node) {
    m_costGrid->Reset(m_grid.GetColumns(), m_grid.GetRows(), m_grid.GetCellSize());
    // Without danger and cover, equal movement values have equal prices, so the price grid below
    // is not needed. That grid is sized with two columns and two rows more than the map grid.
    m_pricedByValue = !m_request->HasDangerGrid() && m_request->GetCoverMode() != kCoverMode;
    if (!m_pricedByValue)
        m_cellPrices->resize(static_cast<size_t>(m_grid.GetColumns() + 2) *
                             static_cast<size_t>(m_grid.GetRows() + 2));
    if (m_request->GetCoverMode() == kCoverMode)
        m_coverIndex = CoverIndexOf(m_request->GetMovementKind());
    if (!m_grid.Open(*m_request))
        return false;
    m_goalCell = m_grid.GetCellOf(m_end);
    m_goalColumn = SearchCostGrid::GetColumn(m_goalCell);
    m_goalRow = SearchCostGrid::GetRow(m_goalCell);
    m_startCell = m_grid.GetCellOf(m_start);
    const auto passable = [this](int32_t cell) {
        return m_grid.GetMovementAt(SearchCostGrid::GetColumn(cell), SearchCostGrid::GetRow(cell)) != 0;
    };
    // Both ends are tested before any searching, so a route that cannot begin or finish fails
    // here, with node left unchanged.
    if (!passable(m_startCell) || !passable(m_goalCell))
        return false;
    node = {m_startCell, 10 * Estimate(m_startCell, m_goalCell)};
    return true;
}

bool MapAStarSearchParams::StepCost(int32_t firstCell, int32_t secondCell, int32_t& distance,
                                    int32_t& cost) const {
    int32_t column = SearchCostGrid::GetColumn(firstCell);
    int32_t row = SearchCostGrid::GetRow(firstCell);
    const int32_t endColumn = SearchCostGrid::GetColumn(secondCell);
    const int32_t endRow = SearchCostGrid::GetRow(secondCell);
    // Outside the grid both results stay unset. Past this check they start at 0, and an impassable
    // cell on the way leaves partial sums, so callers should use them only when the result is
    // true.
    if (!m_grid.Contains(column, row) || !m_grid.Contains(endColumn, endRow))
        return false;
    distance = 0;
    cost = 0;
    // Both axes move together until one lines up, so the diagonal steps come first: from (2, 3) to
    // (5, 4) the cells are (3, 4), (4, 4) and (5, 4). Only the cells entered are priced, not the
    // first one, and two equal cells cost 0.
    while (column != endColumn || row != endRow) {
        const int32_t previousColumn = column;
        const int32_t previousRow = row;
        column = StepTowards(column, endColumn);
        row = StepTowards(row, endRow);
        const int32_t price = PriceCell(column, row);
        if (price == kImpassable)
            return false;
        const int32_t length = Estimate(column, row, previousColumn, previousRow);
        distance += length;
        cost += Price(length, price);
    }
    return true;
}

int32_t MapAStarSearchParams::GetGridIndex(int32_t column, int32_t row, int32_t terrainCellSize,
                                           int32_t gridCellSize, int32_t gridWidth) {
    if (gridCellSize <= 0)
        return 0;
    // Goes through map distance because the two grids may have different cell sizes, in 64 bits so
    // that the product cannot wrap. Column 10 and row 5 with cells of 100, on a grid with cells of
    // 400 and a width of 50, give 1 * 50 + 2 = 52.
    const int64_t gridColumn = int64_t{column} * terrainCellSize / gridCellSize;
    const int64_t gridRow = int64_t{row} * terrainCellSize / gridCellSize;
    return static_cast<int32_t>(gridRow * gridWidth + gridColumn);
}

int32_t MapAStarSearchParams::PriceOfSpeed(CKepFloat speed) {
    // The price is the raw 20.12 value, which keeps the fraction in an integer: speed 100 gives
    // 10.0, or 40960, and speed 50 twice that. At the slowest speed it is 32000.0, which still
    // fits in 32 bits.
    return (kFullPrice / std::max(speed, kSlowestSpeed)).GetRaw();
}

const SearchCostGrid::StepCostTable& MapAStarSearchParams::ValueStepCosts() {
    // Built once, on first use, and shared by all searches. It uses the same PriceOfSpeed as
    // PriceCell, so both ways of pricing agree on a cell without danger or cover.
    static const SearchCostGrid::StepCostTable costs =
        SearchCostGrid::MakeStepCosts([](int32_t value, bool diagonal) {
            return Price(diagonal ? kDiagonalLength : kStraightLength, PriceOfSpeed(CKepFloat(value)));
        });
    return costs;
}

int32_t MapAStarSearchParams::PriceCell(int32_t column, int32_t row) const {
    const uint8_t movement = m_grid.GetMovementAt(column, row);
    if (movement == 0)
        return kImpassable;
    CKepFloat speed(movement);
    const KSRouteInput& request = *m_request;
    if (request.HasDangerGrid()) {
        const int32_t cellSize = m_grid.GetCellSize();
        const int32_t threat = request.GetTerrainCost(
            GetGridIndex(column, row, cellSize, request.GetDangerCellSize(), request.GetDangerWidth()),
            GetGridIndex(column, row, cellSize, request.GetControlCellSize(), request.GetControlWidth()));
        // A movement value of 80 at 66 percent becomes about 52.8. The percent is at least 9, so
        // danger slows a cell but does not close it.
        if (threat != 0)
            speed = speed * CKepFloat(request.GetSpeedPercent(threat)) / CKepFloat(100);
    }
    // Cover is added to the speed already slowed by danger. A speed of 50 with a sight loss of
    // 0.25 gives (50 + 100) / 2 = 75, and with no loss 25; the ceiling holds the result to 100. A
    // cell without a layer keeps its speed unhalved.
    if (request.GetCoverMode() == kCoverMode)
        if (const MapRegionLayer* layer = m_table->GetTopLayer(m_grid.GetIndex(column, row)))
            speed = std::min(speed + kCoverWeight * layer->GetSightLoss(m_coverIndex), kCoverCeiling) /
                    CKepFloat(2);
    return PriceOfSpeed(speed);
}
