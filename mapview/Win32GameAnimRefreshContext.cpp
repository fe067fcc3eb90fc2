/*
 * Turns map coordinates into client pixels and draws routes, way points, frames, circles and
 * curves with GDI. Every shape passes through MapToScreen, which combines the zoom shift, the
 * view's origin and a draw offset, so those three decide where everything lands. Routes and curves
 * are first gathered in a Win32Bezier and then stroked, a route twice to give it an outline. Pens
 * are selected through a scoped helper, so the device context gets its old pen back after each
 * shape.
 */
#include "mapview/Win32GameAnimRefreshContext.h"

#include "foundation/KSMapViewOptions.h"
#include "mapview/GameAnimTaskData.h"
#include "mapview/GameAnimWayPointData.h"
#include "mapview/icons/Win32Bezier.h"
#include "mapview/icons/Win32TaskIcons.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CPen.h"

namespace {
const KSColor kRouteBlack(0, 0, 0);
const KSColor kRouteBlue(0, 0, 182);
const KSColor kRouteGrey(182, 182, 182);
const KSColor kRouteOchre(166, 166, 0);
const KSColor kFrameYellow(255, 255, 0);
constexpr int kRouteOutlineWidth = 3;
constexpr int kRouteLineWidth = 1;
constexpr int kAreaPenWidth = 2;
// Way-point icon styles by the task's display kind; the selected form adds the task sheet's flag.
constexpr int kOrdersStyle = 0;
constexpr int kForceTaskStyle = 1;
constexpr int kPlanTaskStyle = 2;
constexpr int kHeldObjectiveStyle = 18;
constexpr int kForceTaskKind = 1;
constexpr int kPlanTaskKind = 2;

COLORREF ContextColour(KSColor colour) {
    return RGB(colour.GetRed(), colour.GetGreen(), colour.GetBlue());
}

// Selects a solid pen for the life of the object.
class ContextPen {
public:
    ContextPen(CDC* dc, KSColor colour, int width) : m_dc(dc), m_pen(PS_SOLID, width, ContextColour(colour)) {
        m_old = m_dc->SelectObject(&m_pen);
    }
    // Puts the old pen back before the member m_pen is destroyed, because GDI must not delete a
    // pen that is still selected. The device context must therefore outlive this object.
    ~ContextPen() {
        if (m_old)
            m_dc->SelectObject(m_old);
    }
    ContextPen(const ContextPen&) = delete;
    ContextPen& operator=(const ContextPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old = nullptr;
};

// Picks the base style to which DrawTaskIcon adds the selection flag. A plan task becomes style 18
// if its objective is held and style 2 if it is not held or has no objective; display kinds other
// than force and plan tasks fall back to the orders style.
int WayPointStyle(const GameAnimWayPointData& wayPoint) {
    if (wayPoint.GetDisplayKind() == kForceTaskKind)
        return kForceTaskStyle;
    if (wayPoint.GetDisplayKind() == kPlanTaskKind) {
        const GameAnimObjectiveData* objective = wayPoint.GetObjective();
        return objective != nullptr && objective->held ? kHeldObjectiveStyle : kPlanTaskStyle;
    }
    return kOrdersStyle;
}
} // namespace

Win32GameAnimRefreshContext::Win32GameAnimRefreshContext(CDC* dc, int32_t originX, int32_t originY,
                                                         KSMapViewOptions* options)
    : GameAnimRefreshContext(options), m_dc(dc), m_originX(originX), m_originY(originY) {}

int Win32GameAnimRefreshContext::ZoomShift() const {
    // Without options the default zoom applies, so the coordinate conversions work on a context
    // created with null options.
    return GetOptions() ? GetOptions()->GetZoomShift() : KSMapViewOptions::kDefaultZoomShift;
}

CPoint Win32GameAnimRefreshContext::MapToScreen(const KSPoint<int32_t>& point) const {
    // Scales first and then moves by whole pixels: at shift 3, x = 8000 becomes 1000, and with an
    // origin of 900 and an offset of 5 lands at client x 105.
    const int shift = ZoomShift();
    return CPoint((point.GetX() >> shift) - m_originX + m_offsetX,
                  (point.GetY() >> shift) - m_originY + m_offsetY);
}

KSPoint<int32_t> Win32GameAnimRefreshContext::ScreenToMap(int x, int y) const {
    // Undoes MapToScreen in reverse order. The bits lost to the shift do not come back: at shift
    // 3, map x 8005 and 8000 share a pixel, and both return as 8000.
    const int shift = ZoomShift();
    return KSPoint<int32_t>((x + m_originX - m_offsetX) << shift, (y + m_originY - m_offsetY) << shift);
}

void Win32GameAnimRefreshContext::SetDrawOffset(int x, int y) {
    // The offset is in screen pixels, is not scaled by the zoom and shifts everything drawn later
    // until it is set again.
    m_offsetX = x;
    m_offsetY = y;
}

void Win32GameAnimRefreshContext::GetDrawOffset(int& x, int& y) {
    x = m_offsetX;
    y = m_offsetY;
}

void Win32GameAnimRefreshContext::DrawSelectionFrame(const KSRect<int32_t>& mapRect) {
    const CPoint topLeft = MapToScreen(mapRect.GetTopLeft());
    const CPoint bottomRight = MapToScreen(mapRect.GetBottomRight());
    // Each bracket arm covers a third of the side, leaving the middle third open: corners at x 100
    // and 148 give arms of 16, reaching to 116 and back to 132.
    const int dx = (bottomRight.x - topLeft.x) / 3;
    const int dy = (bottomRight.y - topLeft.y) / 3;
    ContextPen pen(m_dc, kFrameYellow, 0);
    // The signs point from the corner into the frame, so one routine serves all four corners.
    auto bracket = [this, dx, dy](int x, int y, int signX, int signY) {
        m_dc->MoveTo(x + signX * dx, y);
        m_dc->LineTo(x, y);
        m_dc->LineTo(x, y + signY * dy);
    };
    bracket(topLeft.x, topLeft.y, 1, 1);
    bracket(bottomRight.x, topLeft.y, -1, 1);
    bracket(topLeft.x, bottomRight.y, 1, -1);
    bracket(bottomRight.x, bottomRight.y, -1, -1);
}

void Win32GameAnimRefreshContext::DrawRoute(const std::vector<KSPoint<int32_t>>& points, KSColor line,
                                            KSColor outline) {
    Win32Bezier curve;
    curve.Reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const CPoint pixel = MapToScreen(points[i]);
        // Comparing i + 1 with the size avoids subtracting from an unsigned size. A route of one
        // point counts as an end.
        const bool end = i == 0 || i + 1 == points.size();
        curve.AddCorner({pixel.x, pixel.y}, !end);
    }
    curve.Flush();
    // The wide stroke must come first: the one-pixel line then covers its middle and leaves a
    // pixel of outline on either side.
    DrawBezier(curve, outline, kRouteOutlineWidth);
    DrawBezier(curve, line, kRouteLineWidth);
}

void Win32GameAnimRefreshContext::DrawBezier(const Win32Bezier& curve, KSColor colour, int width) {
    ContextPen pen(m_dc, colour, width);
    curve.DrawPolyline(m_dc);
}

void Win32GameAnimRefreshContext::DrawRouteWhite(const std::vector<KSPoint<int32_t>>& points) {
    DrawRoute(points, KSColor(255, 255, 255), kRouteBlack);
}

void Win32GameAnimRefreshContext::DrawRouteYellow(const std::vector<KSPoint<int32_t>>& points) {
    DrawRoute(points, KSColor(255, 255, 0), kRouteBlack);
}

void Win32GameAnimRefreshContext::DrawRouteGreyOnBlue(const std::vector<KSPoint<int32_t>>& points) {
    DrawRoute(points, kRouteGrey, kRouteBlue);
}

void Win32GameAnimRefreshContext::DrawRouteOchreOnBlue(const std::vector<KSPoint<int32_t>>& points) {
    DrawRoute(points, kRouteOchre, kRouteBlue);
}

void Win32GameAnimRefreshContext::DrawRouteGrey(const std::vector<KSPoint<int32_t>>& points) {
    DrawRoute(points, kRouteGrey, kRouteBlack);
}

void Win32GameAnimRefreshContext::DrawRouteOchre(const std::vector<KSPoint<int32_t>>& points) {
    DrawRoute(points, kRouteOchre, kRouteBlack);
}

void Win32GameAnimRefreshContext::DrawPathGreen(const std::vector<KSPoint<int32_t>>& points) {
    DrawRoute(points, KSColor(0, 255, 0), kRouteBlack);
}

void Win32GameAnimRefreshContext::DrawTaskIcon(const GameAnimWayPointData& wayPoint, int extraStyle) {
    Win32TaskIcons::Instance().DrawIcon(m_dc, MapToScreen(wayPoint.position), wayPoint.icon,
                                        WayPointStyle(wayPoint) + extraStyle);
}

void Win32GameAnimRefreshContext::DrawWayPoint(const GameAnimWayPointData& wayPoint) {
    DrawTaskIcon(wayPoint, 0);
}

void Win32GameAnimRefreshContext::DrawSelectedWayPoint(const GameAnimWayPointData& wayPoint) {
    DrawTaskIcon(wayPoint, Win32TaskIcons::kSelectedFlag);
}

void Win32GameAnimRefreshContext::DrawWayPointArea(const GameAnimWayPointData& wayPoint) {
    const GameAnimObjectiveData* objective = wayPoint.GetObjective();
    // Only plan tasks with an objective have an area. Its radius is in map units, so the circle
    // grows and shrinks with the zoom.
    if (wayPoint.GetDisplayKind() == kPlanTaskKind && objective != nullptr)
        DrawCircle(wayPoint.position, objective->areaRadius, kFrameYellow, kAreaPenWidth);
}

void Win32GameAnimRefreshContext::DrawWayPointMarker(const GameAnimWayPointData& wayPoint) {
    Win32TaskIcons::DrawCellOutline(m_dc, MapToScreen(wayPoint.position));
}

void Win32GameAnimRefreshContext::DrawLine(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                                           KSColor colour, int width) {
    ContextPen pen(m_dc, colour, width);
    m_dc->MoveTo(MapToScreen(from));
    m_dc->LineTo(MapToScreen(to));
}

void Win32GameAnimRefreshContext::DrawCircle(const KSPoint<int32_t>& centre, int radius, KSColor colour,
                                             int width) {
    ContextPen pen(m_dc, colour, width);
    // Ellipse fills its inside with the current brush, so the null brush is needed to keep the map
    // visible within the circle.
    CGdiObject* oldBrush = m_dc->SelectStockObject(NULL_BRUSH);
    // The bounding box is converted corner by corner: centre x 8000 with radius 800 at shift 3
    // spans pixels 900 to 1100 before origin and offset.
    const CPoint topLeft = MapToScreen({centre.GetX() - radius, centre.GetY() - radius});
    const CPoint bottomRight = MapToScreen({centre.GetX() + radius, centre.GetY() + radius});
    m_dc->Ellipse(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    if (oldBrush)
        m_dc->SelectObject(oldBrush);
}

void Win32GameAnimRefreshContext::DrawCurve(const std::vector<FlaggedPoint>& points, KSColor colour,
                                            int width) {
    Win32Bezier curve;
    curve.Reserve(points.size());
    for (const auto& [x2, y] : points) {
        // The x value is stored doubled, with the bend flag in its lowest bit: 2001 means x = 1000
        // with the flag set, 2000 the same x without it.
        const CPoint pixel = MapToScreen({x2 >> 1, y});
        curve.AddCorner({pixel.x, pixel.y}, (x2 & 1) != 0);
    }
    curve.Flush();
    DrawBezier(curve, colour, width);
}
