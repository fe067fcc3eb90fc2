/*
 * Finds routes over the terrain grid by expanding cells from a start until the goal is taken or
 * proves out of reach. FindRoute sizes the cost grid, builds an engine on the request's parameters
 * and calls Run, which picks one of two search loops by the parameter type. Both loops get their
 * successors from ForEachCheaperNeighbour and differ in when they write a cell's record: on
 * queueing it or on expanding it. The queue, heap and cost grid are shared working storage, so one
 * search must end before the next begins on the same thread.
 */
#include "data/route/AStarSearch.h"

#include "data/map/MapTerrainTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "data/route/MapSearchGrid.h"
#include "data/route/MapSearchScratch.h"
#include "data/route/SearchGoalFlood.h"

#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace {
thread_local int64_t searchesStarted = 0;
} // namespace

// The references are taken from the engine's own copy of the parameters, so m_params must stay
// declared before them. The queue may hold entries of an earlier search and is cleared. On a grid
// of up to 524288 cells the read-ahead threshold is the largest uint32_t, which in effect turns
// reading ahead off.
template <class Params>
AStarSearch<Params>::AStarSearch(const Params& params)
    : m_params(params), m_costs(m_params.GetCostGrid()), m_grid(m_params.GetSearchGrid()),
      m_queue(m_params.GetScratch().queue),
      m_readAheadFrom(m_costs.GetCellCount() > kCachedCells ? kCellsTakenBeforeReadingAhead
                                                            : std::numeric_limits<uint32_t>::max()) {
    m_queue.Clear();
}

template <class Params>
template <class Offer>
void AStarSearch<Params>::ForEachCheaperNeighbour(const SearchCostGrid::Walk& walk, int32_t cell,
                                                  int32_t cost, Offer offer) {
    // The steps make no bounds check; they rely on the border of the padded index, where the
    // neighbours of an edge cell fall.
    const int32_t index = m_costs.GetPaddedIndex(cell);
    // Read once for the eight steps: the queue's pushes would otherwise have them read again.
    const uint8_t* const movement = m_grid.GetPaddedValues();
    // A null table makes GetStepCost ask the parameters for each step. Otherwise a movement value
    // of 3 finds its straight price at entry 6 and its diagonal price at entry 7.
    const int32_t* const costsByValue = m_params.GetStepCostsByValue();
    const auto tryStep = [&](auto stepNumber) {
        constexpr int32_t kStep = decltype(stepNumber)::value;
        const int32_t next = index + walk.GetStepOffset(kStep);
        SearchCostGrid::Record& record = walk.Get(next);
        // The sum is made in 64 bits so that a large cost cannot wrap to a negative one and look
        // cheap; it is narrowed only after the test against kNoWay.
        const int64_t nextCost =
            int64_t{cost} + GetStepCost(movement, costsByValue, next, kStep, !walk.IsCurrent(record), cell);
        if (nextCost < SearchCostGrid::kNoWay && walk.Improves(record, nextCost))
            offer(record, kStep, static_cast<int32_t>(nextCost), SearchCostGrid::StepFrom(cell, kStep));
    };
    // The fold tries steps 0 to 7 in ascending order. The order of pushes decides ties in the
    // plain search's heap, so another order could change its routes.
    [&]<int32_t... Steps>(std::integer_sequence<int32_t, Steps...>) {
        (tryStep(std::integral_constant<int32_t, Steps>()), ...);
    }
    (std::make_integer_sequence<int32_t, 8>());
}

template <class Params>
bool AStarSearch<Params>::Run(KSRouteOutput& result) {
    State start;
    if (!m_params.Start(start))
        return false;
    const SearchCostGrid::Walk walk = m_costs.GetWalk();
    if (!m_params.MayReachGoal()) {
        // The start's cost must be in its record before the call below, which empties the queue
        // and pushes each unsettled cell again under its record's cost.
        walk.Reach(walk.Get(m_costs.GetPaddedIndex(start.cell)), 0, 0);
        m_queue.Push(0, start.cell);
        SettleReachableCells(walk);
        return false;
    }
    if constexpr (std::is_same_v<Params, MapDirectPathSearchParams>)
        return RunInHeapOrder(walk, start, result);
    else
        return RunBestFirst(walk, start, result);
}

template <class Params>
bool AStarSearch<Params>::RunBestFirst(
    const SearchCostGrid::Walk& walk, const State& start,
    KSRouteOutput& result) requires(!std::is_same_v<Params, MapDirectPathSearchParams>) {
    walk.Reach(walk.Get(m_costs.GetPaddedIndex(start.cell)), 0, 0);
    // The flood is built only for parameters that ask for it; without one, an unreachable goal
    // shows only when the queue runs empty.
    std::optional<SearchGoalFlood> goalFlood;
    if (m_params.NeedsGoalFlood())
        goalFlood.emplace(m_params.GetScratch().goalFlood, m_grid, m_costs, start.cell,
                          m_params.GetGoalCell());
    Push(start);
    while (!m_queue.IsEmpty()) {
        const int32_t cell = m_queue.Pop().cell;
        // This follows the pop so that the queue's next cell is the one read ahead.
        ReadAhead(walk);
        SearchCostGrid::Record& record = walk.Get(m_costs.GetPaddedIndex(cell));
        // A cell reached more cheaply is queued again and its older entry stays behind. The entry
        // with the lower total comes out first, and the later one ends here.
        if (record.IsSettled())
            continue;
        record.Settle();
        // The goal is tested when taken, not when first reached, because a cheaper way to it may
        // still turn up while it is queued.
        if (m_params.IsGoal(cell)) {
            m_costs.TraceRoute(m_params.GetRequest(), result, m_params.IsForward());
            return true;
        }
        ForEachCheaperNeighbour(
            walk, cell, record.GetCost(),
            [this, &walk](SearchCostGrid::Record& next, int32_t step, int32_t cost, int32_t nextCell) {
                const int64_t f = int64_t{cost} + m_params.GetEstimate(nextCell);
                // A total beyond 32 bits cannot be queued: such a way is no way.
                if (f > std::numeric_limits<int32_t>::max())
                    return;
                // The queue entry carries only the total, so the record must hold the cost and
                // step by the time the cell is taken.
                walk.Reach(next, cost, step);
                Push({nextCell, static_cast<int32_t>(f)});
            });
        // The cells still queued are the edge of the explored area, from which the rest of the
        // reachable cells are settled.
        if (goalFlood && goalFlood->ProvesUnreachable()) {
            SettleReachableCells(walk);
            return false;
        }
    }
    return false;
}

// A cell's record takes a node's cost and step when the node is expanded, so a node is pushed only
// when it is cheaper than the cost its cell was last expanded at, and expanded only when it still
// is. The same nodes pushed in the same order come out of the heap in the same order, ties included,
// as from any plain search that keeps its open list so.
template <class Params>
bool AStarSearch<Params>::RunInHeapOrder(
    const SearchCostGrid::Walk& walk, const State& start,
    KSRouteOutput& result) requires std::is_same_v<Params, MapDirectPathSearchParams> {
    PlainSearchHeap& open = m_params.GetScratch().plainOpenList;
    open.Restart(PlainSearchHeap::Pack(start.f, start.cell, 0));
    while (!open.IsEmpty()) {
        const PlainSearchHeap::Node node = open.Pop();
        const int32_t cell = PlainSearchHeap::GetCell(node);
        // A node holds the total, not the cost: a total of 42 with an estimate of 12 gives a cost
        // of 30. The estimate of a cell must therefore be the same here as when the node was
        // pushed.
        const int32_t cost = PlainSearchHeap::GetTotal(node) - m_params.GetEstimate(cell);
        SearchCostGrid::Record& record = walk.Get(m_costs.GetPaddedIndex(cell));
        // The goal is never expanded, so its first node finds its record untouched.
        const bool goal = m_params.IsGoal(cell);
        // If nodes of cost 30 and 34 wait for one cell and 30 is expanded first, the 34 no longer
        // improves the record and is dropped.
        if (!goal && !walk.Improves(record, cost))
            continue;
        // The record is written before the goal test because TraceRoute reads the way back from
        // the records, the goal's own step included.
        walk.Reach(record, cost, PlainSearchHeap::GetStep(node));
        record.Settle();
        if (goal) {
            m_costs.TraceRoute(m_params.GetRequest(), result, m_params.IsForward());
            return true;
        }
        ForEachCheaperNeighbour(
            walk, cell, cost,
            [this, &open](SearchCostGrid::Record&, int32_t step, int32_t nextCost, int32_t nextCell) {
                const int64_t f = int64_t{nextCost} + m_params.GetEstimate(nextCell);
                if (f > std::numeric_limits<int32_t>::max())
                    return;
                // The step travels in the node, since the neighbour's record stays untouched until
                // that node is expanded.
                open.Push(PlainSearchHeap::Pack(static_cast<int32_t>(f), nextCell, step));
            });
    }
    return false;
}

// Without an estimate the queue's keys are the costs themselves, so a cell is taken at its lowest
// cost; a settled cell is opened again when a cheaper way to it turns up, which only a search whose
// estimate shrinks by more than a step costs can have left behind.
template <class Params>
void AStarSearch<Params>::SettleReachableCells(const SearchCostGrid::Walk& walk) {
    std::vector<int32_t>& openCells = m_params.GetScratch().cells;
    openCells.clear();
    // The queued keys may include an estimate, so all entries are taken out before any goes back
    // under its plain cost; mixing both kinds would break the cheapest-first order.
    m_queue.Drain([&openCells](const SearchBucketQueue::Entry& entry) { openCells.push_back(entry.cell); });
    for (const int32_t cell : openCells) {
        const SearchCostGrid::Record& record = walk.Get(m_costs.GetPaddedIndex(cell));
        if (!record.IsSettled())
            m_queue.Push(static_cast<uint32_t>(record.GetCost()), cell);
    }
    while (!m_queue.IsEmpty()) {
        const SearchBucketQueue::Entry entry = m_queue.Pop();
        ReadAhead(walk);
        SearchCostGrid::Record& record = walk.Get(m_costs.GetPaddedIndex(entry.cell));
        // A cell queued at 40 and then improved to 35 has two entries. The one with key 35 settles
        // it, and the one with key 40 is passed over.
        if (record.IsSettled() || static_cast<uint32_t>(record.GetCost()) != entry.key)
            continue;
        record.Settle();
        ForEachCheaperNeighbour(
            walk, entry.cell, record.GetCost(),
            [this, &walk](SearchCostGrid::Record& next, int32_t step, int32_t cost, int32_t nextCell) {
                walk.Reach(next, cost, step);
                m_queue.Push(static_cast<uint32_t>(cost), nextCell);
            });
    }
}

template <class Params>
bool AStarSearch<Params>::FindRoute(MapTerrainTable& table, const KSRouteInput& request,
                                    KSRouteOutput& result) {
    // Requests that the straight line answers are counted too.
    ++searchesStarted;
    if constexpr (std::is_same_v<Params, MapDirectPathSearchParams>)
        if (FindDirectRoute(table, request, result))
            return true;
    result.GetWayPoints().clear();
    const Params params(table, request);
    // The grid must have its size before the engine is built, as the constructor reads the cell
    // count.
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
    // The line itself needs no costs, but AStarSearchHeadGet then gives a grid of this table's
    // size even when no search follows.
    table.GetSearchCostGrid().Resize(table.GetColumns(), table.GetRows(), table.GetCellSize());
    table.GetStraightLinePoints(request.GetStart(), request.GetEnd(), points);
    // Evaluate judges the points already written to the result, so a line that fails has to be
    // cleared again.
    if (result.Evaluate(request))
        return true;
    points.clear();
    return false;
}

// The member bodies are in this file, so another parameter type needs a line here and an extern
// declaration in the header.
template class AStarSearch<MapDirectPathSearchParams>;
template class AStarSearch<MapAStarSearchParams>;
template class AStarSearch<MapExclusionSearch>;

// This is the working grid itself, not a copy, so the next search changes what the caller sees.
const SearchCostGrid& AStarSearchHeadGet(const MapTerrainTable& table) {
    return table.GetSearchCostGrid();
}

int64_t AStarSearchCount() {
    return searchesStarted;
}
