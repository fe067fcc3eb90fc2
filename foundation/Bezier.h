#pragma once

#include "foundation/KSGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Turns a closed polygon whose corners are marked plain or curved into an outline for drawing:
// plain corners stay, curved ones become quadratic Bézier arcs. The drawing classes derive from it.
class Bezier {
public:
    struct Point {
        int32_t x;
        int32_t y;

        bool operator==(const Point&) const = default;
    };

    Bezier() = default;
    Bezier(const Bezier&) = default;
    Bezier& operator=(const Bezier&) = default;
    virtual ~Bezier() = default;

    // Empties the outline and the pending corners.
    void Clear();
    // Room for this many corners and the outline they usually make.
    void Reserve(size_t corners);
    void AddCorner(const KSPoint<int32_t>& point, bool curved);
    // The point with both coordinates shifted right by shift bits (0 to 31) first; another shift
    // is refused with std::invalid_argument.
    void AddScaledCorner(const KSPoint<int32_t>& point, int shift, bool curved);
    // The map's vector drawing names the corners points (scaled by the zoom shift) and segment ends.
    void AddPoint(const KSPoint<int32_t>& point, int shift, bool curved) {
        AddScaledCorner(point, shift, curved);
    }
    void AddSegment(const KSPoint<int32_t>& point, bool smooth) { AddCorner(point, smooth); }
    // Closes the pending polygon, appends its outline and starts the next polygon.
    void Flush();

    const std::vector<Point>& GetPoints() const { return m_points; }

private:
    struct Corner {
        int32_t x;
        int32_t y;
        bool curved;
    };

    void Build();
    void AppendCurve(Point start, Point control, Point end);

    std::vector<Point> m_points;
    std::vector<Corner> m_corners;
};
