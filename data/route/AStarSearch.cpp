#include "data/route/AStarSearch.h"

#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "data/route/MapSearchGrid.h"
#include "data/route/MapSearchScratch.h"
#include "data/route/SearchGoalFlood.h"
#include "data/route/SearchRadixQueue.h"

template <class Params>
AStarSearch<Params>::AStarSearch(const Params& params)
    : m_params(params), m_openList(params.GetScratch().template GetOpenList<State>()) {
    m_openList.Clear();
}

template <class Params>
bool AStarSearch<Params>::Run(KSRouteOutput& result) {
    State start;
    if (!m_params.Start(start))
        return false;
    SearchGoalFlood goalFlood(m_params.GetScratch().goalFlood, m_params.GetSearchGrid(),
                              m_params.GetCostGrid(), m_params.GetStartCell(), m_params.GetGoalCell());
    Push(start);
    while (!m_openList.IsEmpty()) {
        const State node = m_openList.Pop();
        if (m_params.IsGoal(node)) {
            m_params.GetCostGrid().TraceRoute(m_params.GetRequest(), result, m_params.IsForward());
            return true;
        }
        if (m_params.Expand(node, *this) && goalFlood.ProvesUnreachable()) {
            ReachRemainingCells();
            return false;
        }
    }
    return false;
}

// A search that cannot reach its goal leaves every cell it can reach at the cell's lowest cost,
// and no order of visits changes that; only the order among equal estimates, which decides the
// cells visited before the goal is taken, is the open list's to keep. So the rest goes the
// quickest way: cheapest cost first from a queue that keeps no order among equal costs, a cell's
// cost stored as soon as a cheaper way to it is seen, so that no losing way is queued twice.
template <class Params>
void AStarSearch<Params>::ReachRemainingCells() {
    SearchCostGrid& costs = m_params.GetCostGrid();
    const MapSearchGrid& grid = m_params.GetSearchGrid();
    SearchRadixQueue& queue = m_params.GetScratch().exhaustQueue;
    queue.Clear();
    const auto offer = [&costs, &queue](int32_t cell, int32_t index, int32_t cost) {
        if (costs.RelaxIndex(index, cost))
            queue.Push(static_cast<uint32_t>(cost), cell);
    };
    m_openList.Drain(
        [&](const State& node) { offer(node.cell, grid.GetIndex(node.cell), m_params.GetCost(node)); });
    while (!queue.IsEmpty()) {
        const SearchRadixQueue::Entry entry = queue.Pop();
        const int32_t cost = static_cast<int32_t>(entry.key);
        // A cheaper way to the cell has been queued since.
        if (costs.GetCost(grid.GetIndex(entry.cell)) != cost)
            continue;
        m_params.ForEachSuccessor(
            entry.cell, cost,
            [&offer](int32_t next, int32_t index, int32_t g, int32_t) { offer(next, index, g); });
    }
}

template <class Params>
bool AStarSearch<Params>::FindRoute(MapTerrainTable& table, const KSRouteInput& request,
                                    KSRouteOutput& result) {
    if constexpr (std::is_same_v<Params, MapDirectPathSearchParams>)
        if (FindDirectRoute(table, request, result))
            return true;
    result.GetWayPoints().clear();
    const Params params(table, request);
    params.GetCostGrid().Resize(table.GetColumns(), table.GetRows(), table.GetCellSize());
    AStarSearch search(params);
    return search.Run(result);
}

template <class Params>
bool AStarSearch<Params>::FindDirectRoute(
    MapTerrainTable& table, const KSRouteInput& request,
    KSRouteOutput& result) requires std::is_same_v<Params, MapDirectPathSearchParams> {
    CKepVector<KSPoint<int32_t>>& points = result.GetWayPoints();
    points.clear();
    table.GetSearchCostGrid().Resize(table.GetColumns(), table.GetRows(), table.GetCellSize());
    table.GetStraightLinePoints(request.GetStart(), request.GetEnd(), points);
    if (result.Evaluate(request))
        return true;
    points.clear();
    return false;
}

template class AStarSearch<MapDirectPathSearchParams>;
template class AStarSearch<MapAStarSearchParams>;
template class AStarSearch<MapExclusionSearch>;

const SearchCostGrid& AStarSearchHeadGet(const MapTerrainTable& table) {
    return table.GetSearchCostGrid();
}
