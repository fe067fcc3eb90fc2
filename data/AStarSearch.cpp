/*
 * Finds a route across a terrain table with an open-list search whose start, goal test and
 * expansion come from the parameter type. FindRoute prepares the cost grid, then builds a search
 * and runs it; Run pops nodes until one is the goal and has the cost grid trace the way points.
 * The open list lives in scratch storage and the cost grid in the table, so their contents last
 * beyond one search.
 */
#include "data/AStarSearch.h"

#include "data/KSRouteInput.h"
#include "data/KSRouteOutput.h"
#include "data/MapSearchScratch.h"
#include "data/MapTerrainTable.h"

template <class Params>
AStarSearch<Params>::AStarSearch(const Params& params)
    : m_params(params), m_openList(params.GetScratch().template GetOpenList<State>()) {
    // Run returns at the goal with nodes possibly still queued, so a reused list must be emptied
    // first.
    m_openList.Clear();
}

template <class Params>
bool AStarSearch<Params>::Run(KSRouteOutput& result) {
    State start;
    if (!m_params.Start(start))
        return false;
    Push(start);
    while (!m_openList.IsEmpty()) {
        const State node = m_openList.Pop();
        if (m_params.IsGoal(node)) {
            m_params.GetCostGrid().TraceRoute(m_params.GetRequest(), result, m_params.IsForward());
            return true;
        }
        // Only the start is pushed here; later nodes can reach the list only through Expand, which
        // is given the search for that.
        m_params.Expand(node, *this);
    }
    return false;
}

template <class Params>
bool AStarSearch<Params>::FindRoute(MapTerrainTable& table, const KSRouteInput& request,
                                    KSRouteOutput& result) {
    // Only the direct-path search tries a straight line first; if that is refused, the full search
    // follows.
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
    // Removes the refused line's points so that the caller is not left with a route that failed
    // evaluation.
    points.clear();
    return false;
}

// The member templates are defined in this source file, so a new parameter type needs its own
// instantiation here.
template class AStarSearch<MapDirectPathSearchParams>;
template class AStarSearch<MapAStarSearchParams>;
template class AStarSearch<MapExclusionSearch>;

const SearchCostGrid& AStarSearchHeadGet(const MapTerrainTable& table) {
    return table.GetSearchCostGrid();
}
