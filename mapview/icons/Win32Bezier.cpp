/*
 * Copies the curve's points into the POINT array that Polyline takes, leaving the context
 * untouched when there are none.
 */
#include "mapview/icons/Win32Bezier.h"

#include "platform/framework/CDC.h"

#include <vector>

void Win32Bezier::DrawPolyline(CDC* dc) const {
    const std::vector<Point>& points = GetPoints();
    if (points.empty())
        return;
    std::vector<POINT> line;
    line.reserve(points.size());
    for (const Point& point : points)
        line.push_back(POINT{point.x, point.y});
    dc->Polyline(line.data(), int(line.size()));
}
