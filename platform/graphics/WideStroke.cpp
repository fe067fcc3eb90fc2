/*
 * Builds a thick line as overlapping polygons collected in one ScanConverter. The constructor
 * prepares a disc for the pen's width; AddFigure stamps it on each point and lays a rectangle
 * along each segment. The pieces must turn the same way, because opposite windings could cancel
 * and leave holes.
 */
#include "platform/graphics/WideStroke.h"

#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi {

namespace {

constexpr int kMaxDiscCorners = 256;

// Twice the signed area; positive for a polygon turning from +x towards +y.
double TwiceArea(const std::vector<SubpixelPoint>& polygon) {
    double sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const SubpixelPoint& a = polygon[i];
        const SubpixelPoint& b = polygon[(i + 1) % polygon.size()];
        sum += static_cast<double>(a.x) * static_cast<double>(b.y) -
               static_cast<double>(b.x) * static_cast<double>(a.y);
    }
    return sum;
}

} // namespace

WideStroke::WideStroke(int width) : m_halfWidth(kSubpixels / 2.0 * width), m_shape(WINDING) {
    const int corners = std::clamp(4 * width, 8, kMaxDiscCorners);
    for (int i = 0; i < corners; ++i) {
        // The half step keeps corners off the axes: with 8 corners the first is at 22.5 degrees.
        // Growing angles make the disc turn positively, so AddDisc needs no check.
        const double angle = (i + 0.5) * 2 * std::numbers::pi / corners;
        m_disc.push_back(SubpixelPoint{std::llround(m_halfWidth * std::cos(angle)),
                                       std::llround(m_halfWidth * std::sin(angle))});
    }
}

void WideStroke::AddFigure(const Figure& figure) {
    const std::size_t count = figure.points.size();
    for (std::size_t i = 0; i < count; ++i) {
        AddDisc(figure.points[i]);
        // A closed figure of two points would only repeat its one segment; a single point gets
        // just its disc.
        if (i + 1 < count || (figure.closed && count > 2))
            AddBand(figure.points[i], figure.points[(i + 1) % count]);
    }
}

void WideStroke::AddDisc(SubpixelPoint centre) {
    std::vector<SubpixelPoint> disc = m_disc;
    for (SubpixelPoint& point : disc)
        point = SubpixelPoint{point.x + centre.x, point.y + centre.y};
    m_shape.AddPolygon(disc);
}

void WideStroke::AddBand(SubpixelPoint from, SubpixelPoint to) {
    const double dx = static_cast<double>(to.x - from.x);
    const double dy = static_cast<double>(to.y - from.y);
    const double length = std::hypot(dx, dy);
    // Avoids dividing by zero; the disc already covers the point.
    if (length == 0)
        return;
    // The normal scaled to half the width: direction (30, 40) with half width 10 gives (-8, 6).
    const std::int64_t nx = std::llround(-dy * m_halfWidth / length);
    const std::int64_t ny = std::llround(dx * m_halfWidth / length);
    AddTurningPositively({SubpixelPoint{from.x + nx, from.y + ny}, SubpixelPoint{to.x + nx, to.y + ny},
                          SubpixelPoint{to.x - nx, to.y - ny}, SubpixelPoint{from.x - nx, from.y - ny}});
}

void WideStroke::AddTurningPositively(std::vector<SubpixelPoint> polygon) {
    if (TwiceArea(polygon) < 0)
        std::reverse(polygon.begin(), polygon.end());
    m_shape.AddPolygon(polygon);
}

} // namespace gdi
