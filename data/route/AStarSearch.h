#pragma once

#include "data/route/MapAStarSearchParams.h"
#include "data/route/MapDirectPathSearchParams.h"
#include "data/route/MapExclusionSearch.h"
#include "data/route/SearchOpenList.h"

#include <type_traits>

class KSRouteInput;
class KSRouteOutput;
class MapTerrainTable;
class SearchCostGrid;

// What a search's expansion hands its successors to.
template <class Node>
class SearchExpandContext {
public:
    virtual ~SearchExpandContext() = default;

    virtual void Push(const Node& node) = 0;
};

// The best-first (A*) engine behind every route: the parameters make the start node, test for the
// goal and expand a node into its successors; the engine keeps the open list and reads the route
// back from the cost grid once the goal is taken from it. An engine lives for one search, on the
// stack of its entry; its open list and cost grid are the calling thread's working storage. Once a
// flood from the goal shows that the goal is out of reach, the search finishes in the quickest
// order, which leaves the same costs as any other.
//
// The entries take the scenario's terrain table, a request and a result, and answer whether a
// route was written; on failure the result has no points:
// - AStarSearch<MapDirectPathSearchParams>::FindDirectRoute: the straight line, when every point
//   of it is passable;
// - AStarSearch<MapDirectPathSearchParams>::FindRoute: the straight line, else the plain search;
// - AStarSearch<MapAStarSearchParams>::FindRoute: the weighted search;
// - AStarSearch<MapExclusionSearch>::FindRoute: the weighted search around the request's circles.
template <class Params>
class AStarSearch final : public SearchExpandContext<typename Params::State> {
public:
    using State = typename Params::State;

    static bool FindRoute(MapTerrainTable& table, const KSRouteInput& request, KSRouteOutput& result);
    static bool
    FindDirectRoute(MapTerrainTable& table, const KSRouteInput& request,
                    KSRouteOutput& result) requires std::is_same_v<Params, MapDirectPathSearchParams>;

    void Push(const State& node) override { m_openList.Push(node); }

private:
    explicit AStarSearch(const Params& params);

    bool Run(KSRouteOutput& result);
    // Ends a search that cannot reach its goal.
    void ReachRemainingCells();

    Params m_params;
    SearchOpenList<State>& m_openList;
};

extern template class AStarSearch<MapDirectPathSearchParams>;
extern template class AStarSearch<MapAStarSearchParams>;
extern template class AStarSearch<MapExclusionSearch>;

// The cost grid of the calling thread's last search on the table: the route tool marks the cells
// it visited.
const SearchCostGrid& AStarSearchHeadGet(const MapTerrainTable& table);
