#pragma once

#include "data/route/MapAStarSearchParams.h"
#include "data/route/MapDirectPathSearchParams.h"
#include "data/route/MapExclusionSearch.h"
#include "data/route/SearchBucketQueue.h"
#include "data/route/SearchCostGrid.h"

#include <cstdint>
#include <type_traits>

class KSRouteInput;
class KSRouteOutput;
class MapTerrainTable;

// What a search's expansion hands its successors to.
template <class Node>
class SearchExpandContext {
public:
    virtual ~SearchExpandContext() = default;

    virtual void Push(const Node& node) = 0;
};

// The best-first (A*) engine behind every route: the parameters make the start node, price the
// steps and estimate the rest of the way; the engine keeps the queue, the cheapest estimate first,
// settles each cell when it takes it from the queue, and reads the route back along the steps that
// reached the cells once it takes the goal. A cell is queued only when a cheaper way to it is found;
// with an estimate that never shrinks by more than a step costs, as the weighted searches' does,
// that never happens to a settled cell, which is then at its lowest cost. An engine lives for one search, on
// the stack of its entry; its queue and cost grid are the calling thread's working storage.
//
// The plain search's estimate shrinks by more than a step costs, so its goal's cost depends on the
// order in which it takes cells of equal totals. It keeps its own order: an open list kept as a binary
// heap on the total alone in the standard heap algorithms' order (PlainSearchHeap), a node for every way
// found to a cell that is cheaper than the cost the cell was expanded at, and a cell expanded again whenever
// a node brings a lower cost; the goal takes the cost of the first of its nodes taken.
//
// A search that cannot reach its goal, known from the regions of the movement grid before it
// begins or from a flood from the goal where circles are avoided, ends by settling every cell it
// can reach at its lowest cost, cheapest first without an estimate, so that the cost grid shows all
// the reachable cells as a search that ran out of cells would.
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

    void Push(const State& node) override { m_queue.Push(static_cast<uint32_t>(node.f), node.cell); }

private:
    explicit AStarSearch(const Params& params);

    bool Run(KSRouteOutput& result);
    // The search from the start node once the goal may be reached.
    bool RunBestFirst(const SearchCostGrid::Walk& walk, const State& start,
                      KSRouteOutput& result) requires(!std::is_same_v<Params, MapDirectPathSearchParams>);
    bool RunInHeapOrder(const SearchCostGrid::Walk& walk, const State& start,
                        KSRouteOutput& result) requires std::is_same_v<Params, MapDirectPathSearchParams>;
    // Calls offer (record, step, cost, cell) for every neighbour of a cell of the given cost
    // that the step into it reaches more cheaply than its record knows, settled or not. Inline: it
    // is the inner loop of every search.
    template <class Offer>
    [[gnu::always_inline]] inline void ForEachCheaperNeighbour(const SearchCostGrid::Walk& walk, int32_t cell,
                                                               int32_t cost, Offer offer);
    // The cost of the step of the given number from a cell into the neighbour of the bordered
    // index; fresh: the search has not reached the neighbour before.
    [[gnu::always_inline]] int32_t GetStepCost(const uint8_t* movement, const int32_t* costsByValue,
                                               int32_t index, int32_t step, bool fresh, int32_t fromCell) {
        return costsByValue ? costsByValue[2 * movement[index] + SearchCostGrid::kSteps[step].diagonal]
                            : m_params.GetCellStepCost(index, movement[index], step, fresh,
                                                       SearchCostGrid::StepFrom(fromCell, step));
    }
    // Starts reading the records and movement values around the cell the queue gives up next, so
    // that they are at hand when the search takes it. That pays only once the cells a search has
    // touched no longer fit the caches, on a large grid after many cells taken; before, reading
    // ahead costs more than it saves.
    [[gnu::always_inline]] void ReadAhead(const SearchCostGrid::Walk& walk) {
        if (++m_cellsTaken <= m_readAheadFrom)
            return;
        const int32_t cell = m_queue.PeekCell();
        if (cell == SearchBucketQueue::kNone)
            return;
        const int32_t index = m_costs.GetPaddedIndex(cell);
        const uint8_t* const movement = m_grid.GetPaddedValues();
        for (const int32_t row : {walk.GetStepOffset(1), 0, walk.GetStepOffset(6)}) {
            __builtin_prefetch(&walk.Get(index + row - 1));
            __builtin_prefetch(&walk.Get(index + row + 1));
            __builtin_prefetch(movement + index + row);
        }
    }
    // Ends a search that cannot reach its goal, from the cells still queued.
    void SettleReachableCells(const SearchCostGrid::Walk& walk);

    // Grids of more cells than this do not fit the caches.
    static constexpr size_t kCachedCells = size_t{1} << 19;
    static constexpr uint32_t kCellsTakenBeforeReadingAhead = 1024;

    Params m_params;
    SearchCostGrid& m_costs;
    const MapSearchGrid& m_grid;
    SearchBucketQueue& m_queue;
    uint32_t m_cellsTaken = 0;
    uint32_t m_readAheadFrom;
};

extern template class AStarSearch<MapDirectPathSearchParams>;
extern template class AStarSearch<MapAStarSearchParams>;
extern template class AStarSearch<MapExclusionSearch>;

// The cost grid of the calling thread's last search on the table: the route tool marks the cells
// it visited.
const SearchCostGrid& AStarSearchHeadGet(const MapTerrainTable& table);

// The route searches (the FindRoute entries) the calling thread has started on any table, for the
// benchmarks that weigh planning by its searches; nothing in the game reads it.
int64_t AStarSearchCount();
