#include "data/route/SearchCostGrid.h"

#include "data/map/Map.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"

#include <algorithm>

namespace {
struct Offset {
    int32_t column;
    int32_t row;
};

// The order in which the trace-back looks at a cell's neighbours: straight before diagonal, the
// row above before the row below, the column to the left before the column to the right.
constexpr Offset kTraceOrder[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

KSPoint<int32_t> Clamped(const KSRouteInput& request, KSPoint<int32_t> point) {
    if (const Map* map = request.GetMap())
        map->ClampPoint(point);
    return point;
}
} // namespace

void SearchCostGrid::Resize(int32_t columns, int32_t rows, int32_t cellSize) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    if (columns == m_columns && rows == m_rows && cellSize == m_cellSize &&
        m_costs.GetCount() == static_cast<size_t>(columns) * static_cast<size_t>(rows))
        return;
    m_columns = columns;
    m_rows = rows;
    m_cellSize = cellSize;
    m_costs.Reset(static_cast<size_t>(columns) * static_cast<size_t>(rows), kUnreached);
}

void SearchCostGrid::Reset(int32_t columns, int32_t rows, int32_t cellSize) {
    Resize(columns, rows, cellSize);
    m_costs.Reset(m_costs.GetCount(), kUnreached);
}

int32_t SearchCostGrid::GetCostAt(int32_t cell) const {
    const int32_t column = GetColumn(cell);
    const int32_t row = GetRow(cell);
    return IsOnGrid(column, row) ? GetCost(row * m_columns + column) : kUnreached;
}

bool SearchCostGrid::IsVisited(int32_t column, int32_t row) const {
    return IsOnGrid(column, row) && GetCost(row * m_columns + column) != kUnreached;
}

KSPoint<int32_t> SearchCostGrid::GetCellCentre(const KSRouteInput& request, int32_t column,
                                               int32_t row) const {
    return Clamped(request, {column * m_cellSize + m_cellSize / 2, row * m_cellSize + m_cellSize / 2});
}

bool SearchCostGrid::FindLowerNeighbour(int32_t& column, int32_t& row) const {
    int32_t lowest = GetCostAt(PackCell(column, row));
    bool found = false;
    int32_t bestColumn = column;
    int32_t bestRow = row;
    for (const Offset& offset : kTraceOrder) {
        const int32_t cost = GetCostAt(PackCell(column + offset.column, row + offset.row));
        if (cost >= 0 && cost < lowest) {
            lowest = cost;
            bestColumn = column + offset.column;
            bestRow = row + offset.row;
            found = true;
        }
    }
    column = bestColumn;
    row = bestRow;
    return found;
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
    // A cell whose cost is not 0 always has a cheaper neighbour on the way back to the start,
    // because every step costs something; only a damaged grid can lack one, and ends the walk.
    while (GetCostAt(PackCell(column, row)) != 0 && FindLowerNeighbour(column, row))
        m_trace.push_back(GetCellCentre(request, column, row));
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
