/*
 * Settles whether the goal can be reached by growing a region back from it, one pending cell per
 * step. Visit marks and queues cells, Grow expands them, and TouchesStart decides once none are
 * left. Marks, round and pending cells live in the caller's storage, so two floods must not run on
 * the same storage at once.
 */
#include "data/route/SearchGoalFlood.h"

#include "data/route/MapSearchGrid.h"
#include "data/route/SearchCostGrid.h"

SearchGoalFlood::SearchGoalFlood(Storage& storage, const MapSearchGrid& grid, const SearchCostGrid& costs,
                                 int32_t startCell, int32_t goalCell)
    : m_storage(storage), m_grid(grid), m_costs(costs), m_startColumn(SearchCostGrid::GetColumn(startCell)),
      m_startRow(SearchCostGrid::GetRow(startCell)), m_goalCell(goalCell) {
    if (startCell == goalCell)
        m_verdict = Verdict::kReachable;
}

void SearchGoalFlood::StartRound() {
    std::vector<uint32_t>& marks = m_storage.marks;
    // Marks of another size, or a round counter that has wrapped to 0, cannot be compared any
    // more, so all marks become 0 and the round restarts at 1, which no cleared mark equals.
    if (marks.size() != m_costs.GetCellCount() || ++m_storage.round == 0) {
        marks.assign(m_costs.GetCellCount(), 0);
        m_storage.round = 1;
    }
    m_storage.pending.clear();
    Visit(SearchCostGrid::GetColumn(m_goalCell), SearchCostGrid::GetRow(m_goalCell));
}

void SearchGoalFlood::Grow() {
    // The head start, 1024, is a multiple of the pace, 16, so the first call to get here is number
    // 1024; were it not a multiple, no round would start.
    if (m_calls == kHeadStart)
        StartRound();
    std::vector<int32_t>& pending = m_storage.pending;
    // Also empty straight after StartRound when the goal cell itself is impassable or excluded;
    // nothing is marked then, and the verdict is unreachable.
    if (pending.empty()) {
        m_verdict = TouchesStart() ? Verdict::kReachable : Verdict::kUnreachable;
        return;
    }
    const int32_t cell = pending.back();
    pending.pop_back();
    const int32_t column = SearchCostGrid::GetColumn(cell);
    const int32_t row = SearchCostGrid::GetRow(cell);
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                Visit(column + dx, row + dy);
}

void SearchGoalFlood::Visit(int32_t column, int32_t row) {
    if (!m_grid.Contains(column, row))
        return;
    uint32_t& mark = m_storage.marks[static_cast<size_t>(m_grid.GetIndex(column, row))];
    if (mark == m_storage.round || m_grid.GetMovementAt(column, row) == 0 ||
        m_costs.GetCostAt(SearchCostGrid::PackCell(column, row)) == SearchCostGrid::kExcluded)
        return;
    // Marked when queued, not when popped, so a cell enters pending at most once a round.
    mark = m_storage.round;
    m_storage.pending.push_back(SearchCostGrid::PackCell(column, row));
    if (m_costs.IsReached(column, row))
        m_verdict = Verdict::kReachable;
}

bool SearchGoalFlood::IsMarked(int32_t column, int32_t row) const {
    return m_grid.Contains(column, row) &&
           m_storage.marks[static_cast<size_t>(m_grid.GetIndex(column, row))] == m_storage.round;
}

// The search enters every passable neighbour of its start, so a region cell beside the start, or
// the start itself, is reached.
bool SearchGoalFlood::TouchesStart() const {
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (IsMarked(m_startColumn + dx, m_startRow + dy))
                return true;
    return false;
}
