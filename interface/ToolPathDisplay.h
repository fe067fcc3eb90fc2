#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

// The path the path tool measured, shown on the map until the selection changes.
class ToolPathDisplay {
public:
    explicit ToolPathDisplay(const std::vector<KSPoint<int32_t>>& points) : m_points(points) {}
    virtual ~ToolPathDisplay() = default;

    const std::vector<KSPoint<int32_t>>& GetPoints() const { return m_points; }

private:
    std::vector<KSPoint<int32_t>> m_points;
};
