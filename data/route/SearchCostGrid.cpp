/*
 * Keeps one record per cell for a path search and turns the finished records into a route. Reset
 * starts a search by changing the number that marks records as current; the search then writes
 * through a Walk or Relax, and the queries show settled or excluded cells. TraceRoute must run
 * before the next Reset, because it follows the steps stored in the current records.
 */
#include "data/route/SearchCostGrid.h"

#include "data/map/Map.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"

#include <algorithm>

namespace {
KSPoint<int32_t> Clamped(const KSRouteInput& request, KSPoint<int32_t> point) {
    if (const Map* map = request.GetMap())
        map->ClampPoint(point);
    return point;
}
} // namespace

void SearchCostGrid::Resize(int32_t columns, int32_t rows, int32_t cellSize) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    // Two more columns and rows make room for the border on both sides.
    const size_t records = static_cast<size_t>(columns + 2) * static_cast<size_t>(rows + 2);
    if (columns == m_columns && rows == m_rows && cellSize == m_cellSize && m_records.size() == records)
        return;
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
    m_records.assign(records, Record());
    // Blank records carry the number 0, so starting from the first nonzero number leaves them all
    // unreached.
    m_search = kFirstSearch;
}

void SearchCostGrid::Reset(int32_t columns, int32_t rows, int32_t cellSize) {
    Resize(columns, rows, cellSize);
    // The number sits above the cost, flag and step bits, so adding its lowest bit counts up by
    // one and leaves those bits 0.
    m_search += kFirstSearch;
    // After some 134 million searches the numbers come round again: no record may keep an old one.
    if (m_search == 0) {
        std::fill(m_records.begin(), m_records.end(), Record());
        m_search = kFirstSearch;
    }
}

const SearchCostGrid::Record* SearchCostGrid::FindCurrent(int32_t column, int32_t row) const {
    if (!IsOnGrid(column, row))
        return nullptr;
    const Record& record = m_records[static_cast<size_t>(GetPaddedIndex(column, row))];
    return (record.m_bits & kSearchMask) == m_search ? &record : nullptr;
}

bool SearchCostGrid::Relax(int32_t column, int32_t row, int32_t cost) {
    if (!IsOnGrid(column, row))
        return false;
    const Walk walk = GetWalk();
    Record& record = walk.Touch(GetPaddedIndex(column, row));
    // An exclusion is final. A cell settled at 50 refuses 50 and takes 49, while one not yet
    // settled takes any cost; kExcluded is negative, so it also overrides a settled cost.
    if (record.IsExcluded() || (record.IsSettled() && record.GetCost() <= cost))
        return false;
    if (cost == kExcluded) {
        walk.Exclude(record);
    } else {
        walk.Reach(record, cost, 0);
        // Reach rewrites the whole word and so drops the settled flag; settling has to come after
        // it.
        record.Settle();
    }
    return true;
}

bool SearchCostGrid::RelaxIndex(int32_t index, int32_t cost) {
    // With 10 columns, index 23 is column 3, row 2. An index past the last row is turned away by
    // Relax.
    return m_columns > 0 && index >= 0 && Relax(index % m_columns, index / m_columns, cost);
}

int32_t SearchCostGrid::GetCost(int32_t index) const {
    // Guards the division below against zero columns, and keeps a negative index from yielding
    // column 0 of a real row.
    if (m_columns <= 0 || index < 0)
        return kUnreached;
    return GetVisibleCost(FindCurrent(index % m_columns, index / m_columns));
}

int32_t SearchCostGrid::GetCostAt(int32_t cell) const {
    return GetVisibleCost(FindCurrent(GetColumn(cell), GetRow(cell)));
}

bool SearchCostGrid::IsVisited(int32_t column, int32_t row) const {
    const Record* record = FindCurrent(column, row);
    return record && record->IsSettled();
}

bool SearchCostGrid::IsReached(int32_t column, int32_t row) const {
    const Record* record = FindCurrent(column, row);
    // A record can be current without a way to it: Touch marks it with kNoWay first.
    return record && !record->IsExcluded() && record->GetCost() != kNoWay;
}

int32_t SearchCostGrid::GetVisibleCost(const Record* record) {
    if (!record || !record->IsSettled())
        return kUnreached;
    // Excluded cells also carry the settled flag, so they get this far. Their cost bits are 0,
    // which GetCost would read as -1, the value of kUnreached.
    return record->IsExcluded() ? kExcluded : record->GetCost();
}

KSPoint<int32_t> SearchCostGrid::GetCellCentre(const KSRouteInput& request, int32_t column,
                                               int32_t row) const {
    return Clamped(request, {column * m_cellSize + m_cellSize / 2, row * m_cellSize + m_cellSize / 2});
}

// Walks from the search's goal to its start, collecting cell centres, then puts them in the
// request's order. Without a cell size the result stays as cleared and is not evaluated.
void SearchCostGrid::TraceRoute(const KSRouteInput& request, KSRouteOutput& result, bool forward) {
    result.Clear();
    m_trace.clear();
    if (m_cellSize <= 0)
        return;
    const KSPoint<int32_t>& goal = forward ? request.GetEnd() : request.GetStart();
    int32_t column = goal.GetX() / m_cellSize;
    int32_t row = goal.GetY() / m_cellSize;
    m_trace.push_back(GetCellCentre(request, column, row));
    // Every step costs something, so each cell's way comes from a cheaper settled cell and the walk
    // ends at the start, the cell of cost 0; a walk that finds otherwise ends where it is.
    for (int32_t cost = GetVisibleCost(FindCurrent(column, row)); cost > 0;) {
        // The stored step led into this cell, so it is subtracted: a cell reached by step 4, one
        // column to the right, came from column - 1.
        const Step& step = kSteps[FindCurrent(column, row)->GetStep()];
        column -= step.column;
        row -= step.row;
        const int32_t previous = cost;
        cost = GetVisibleCost(FindCurrent(column, row));
        // A negative cost is an unreached or excluded cell. Demanding a strict fall in cost also
        // keeps the walk from going round in a circle.
        if (cost < 0 || cost >= previous)
            break;
        m_trace.push_back(GetCellCentre(request, column, row));
    }
    CKepVector<KSPoint<int32_t>>& points = result.GetWayPoints();
    // One point means that the goal lies in the start cell, was never settled, or has no valid
    // cell before it; the route is then the straight pair of start and end.
    if (m_trace.size() == 1) {
        points.assign({request.GetStart(), request.GetEnd()});
    } else {
        // The trace runs from goal to start. Its outer cell centres give way to the request's
        // exact points, and only a forward search needs reversing, since a backward one has its
        // goal at the request's start.
        m_trace.front() = forward ? request.GetEnd() : request.GetStart();
        m_trace.back() = forward ? request.GetStart() : request.GetEnd();
        if (forward)
            std::reverse(m_trace.begin(), m_trace.end());
        points.reserve(m_trace.size());
        // The centres are already clamped, but the two exact end points are not.
        for (const KSPoint<int32_t>& point : m_trace)
            points.push_back(Clamped(request, point));
    }
    result.Evaluate(request);
}
