/*
 * Paints an arrow button from system colours: the face, then the edge, then a solid triangle.
 * DrawArrowButton finds the area left inside the edge, Triangle turns it into three points, and
 * FillTriangle fills them, once for an enabled arrow and twice, one pixel apart, for a disabled
 * one.
 */
#include "platform/window/ArrowButton.h"

#include "platform/base/Rects.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/Region.h"

#include <algorithm>
#include <array>

namespace user {

namespace {

// A triangle of the given half-width centred in the area, pointing the way asked.
std::array<POINT, 3> Triangle(const RECT& area, ArrowDirection direction) {
    // A quarter of the shorter side, but at least 1 so that a tiny button still has a mark: 12 by
    // 13 gives 3.
    const int half = std::max(1, std::min(area.right - area.left, area.bottom - area.top) / 4);
    const int x = (area.left + area.right) / 2;
    const int y = (area.top + area.bottom) / 2;
    // Moves the base back by half the depth to centre the shape: with half 3, Up has its base at y
    // + 1 and its tip at y - 2.
    const int lean = half / 2;
    switch (direction) {
    case ArrowDirection::Up:
        return {POINT{x - half, y + lean}, POINT{x + half, y + lean}, POINT{x, y + lean - half}};
    case ArrowDirection::Down:
        return {POINT{x - half, y - lean}, POINT{x + half, y - lean}, POINT{x, y - lean + half}};
    case ArrowDirection::Left:
        return {POINT{x + lean, y - half}, POINT{x + lean, y + half}, POINT{x + lean - half, y}};
    default:
        return {POINT{x - lean, y - half}, POINT{x - lean, y + half}, POINT{x - lean + half, y}};
    }
}

void FillTriangle(HDC dc, std::array<POINT, 3> points, int colourIndex, int shift) {
    for (POINT& point : points)
        point = POINT{point.x + shift, point.y + shift};
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    const HGDIOBJ previousPen = SelectObject(dc, pen);
    const HGDIOBJ previousBrush = SelectObject(dc, GetSysColorBrush(colourIndex));
    Polygon(dc, points.data(), static_cast<int>(points.size()));
    // The pen must be out of the device context before it is deleted; the system colour brush is
    // not ours to delete.
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

} // namespace

void DrawArrowButton(HDC dc, RECT area, ArrowDirection direction, bool pushed, bool enabled) {
    if (!gdi::HasArea(area))
        return;
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &area, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (pushed)
        OffsetRect(&area, 1, 1);
    const std::array<POINT, 3> points = Triangle(area, direction);
    if (enabled) {
        FillTriangle(dc, points, COLOR_BTNTEXT, 0);
        return;
    }
    FillTriangle(dc, points, COLOR_3DHILIGHT, 1);
    FillTriangle(dc, points, COLOR_3DSHADOW, 0);
}

} // namespace user
