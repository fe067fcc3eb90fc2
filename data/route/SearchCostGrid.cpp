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
    const size_t records = static_cast<size_t>(columns + 2) * static_cast<size_t>(rows + 2);
    if (columns == m_columns && rows == m_rows && cellSize == m_cellSize && m_records.size() == records)
        return;
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
    m_records.assign(records, {kNoWay, 0});
    m_search = kFirstSearch;
}

void SearchCostGrid::Reset(int32_t columns, int32_t rows, int32_t cellSize) {
    Resize(columns, rows, cellSize);
    m_search += kFirstSearch;
    // After some 268 million searches the numbers come round again: no record may keep an old one.
    if (m_search == 0) {
        std::fill(m_records.begin(), m_records.end(), Record{kNoWay, 0});
        m_search = kFirstSearch;
    }
}

const SearchCostGrid::Record* SearchCostGrid::FindCurrent(int32_t column, int32_t row) const {
    if (!IsOnGrid(column, row))
        return nullptr;
    const Record& record = m_records[static_cast<size_t>(GetPaddedIndex(column, row))];
    return (record.state & ~kFlags) == m_search ? &record : nullptr;
}

bool SearchCostGrid::Relax(int32_t column, int32_t row, int32_t cost) {
    if (!IsOnGrid(column, row))
        return false;
    Record& record = GetWalk().Touch(GetPaddedIndex(column, row));
    if (record.IsSettled() && record.cost <= cost)
        return false;
    record.cost = cost;
    record.Settle();
    return true;
}

bool SearchCostGrid::RelaxIndex(int32_t index, int32_t cost) {
    return m_columns > 0 && index >= 0 && Relax(index % m_columns, index / m_columns, cost);
}

int32_t SearchCostGrid::GetCost(int32_t index) const {
    if (m_columns <= 0 || index < 0)
        return kUnreached;
    const Record* record = FindCurrent(index % m_columns, index / m_columns);
    return record && record->IsSettled() ? record->cost : kUnreached;
}

int32_t SearchCostGrid::GetCostAt(int32_t cell) const {
    const Record* record = FindCurrent(GetColumn(cell), GetRow(cell));
    return record && record->IsSettled() ? record->cost : kUnreached;
}

bool SearchCostGrid::IsVisited(int32_t column, int32_t row) const {
    const Record* record = FindCurrent(column, row);
    return record && record->IsSettled();
}

bool SearchCostGrid::IsReached(int32_t column, int32_t row) const {
    const Record* record = FindCurrent(column, row);
    return record && record->cost >= 0 && record->cost != kNoWay;
}

KSPoint<int32_t> SearchCostGrid::GetCellCentre(const KSRouteInput& request, int32_t column,
                                               int32_t row) const {
    return Clamped(request, {column * m_cellSize + m_cellSize / 2, row * m_cellSize + m_cellSize / 2});
}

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
    for (const Record* record = FindCurrent(column, row);
         record && record->IsSettled() && record->cost > 0;) {
        const Step& step = kSteps[record->GetStep()];
        const int32_t cost = record->cost;
        column -= step.column;
        row -= step.row;
        record = FindCurrent(column, row);
        if (!record || !record->IsSettled() || record->cost >= cost)
            break;
        m_trace.push_back(GetCellCentre(request, column, row));
    }
    CKepVector<KSPoint<int32_t>>& points = result.GetWayPoints();
    if (m_trace.size() == 1) {
        points.assign({request.GetStart(), request.GetEnd()});
    } else {
        m_trace.front() = forward ? request.GetEnd() : request.GetStart();
        m_trace.back() = forward ? request.GetStart() : request.GetEnd();
        if (forward)
            std::reverse(m_trace.begin(), m_trace.end());
        points.reserve(m_trace.size());
        for (const KSPoint<int32_t>& point : m_trace)
            points.push_back(Clamped(request, point));
    }
    result.Evaluate(request);
}
