#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

// The path the path tool measured, shown on the map until the selection changes, with the cells
// its search visited. The cells are copied when the path is made: the search's own grid belongs to
// the thread that searched and changes with its next search.
class ToolPathDisplay {
public:
    // visited: the centre of each cell the search visited, in map units.
    ToolPathDisplay(const std::vector<KSPoint<int32_t>>& points, const std::vector<KSPoint<int32_t>>& visited)
        : m_points(points), m_visited(visited) {}
    virtual ~ToolPathDisplay() = default;

    const std::vector<KSPoint<int32_t>>& GetPoints() const { return m_points; }
    const std::vector<KSPoint<int32_t>>& GetVisitedCells() const { return m_visited; }

private:
    std::vector<KSPoint<int32_t>> m_points;
    std::vector<KSPoint<int32_t>> m_visited;
};
