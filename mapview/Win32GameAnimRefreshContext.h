#pragma once

// The refresh context on a map view's device context: map points become client points at the view's
// zoom shift, measured from the map pixel at the client area's top-left corner.

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimRefreshContext.h"
#include "platform/base/CRect.h"

#include <vector>

class CDC;
class Win32Bezier;

class Win32GameAnimRefreshContext : public GameAnimRefreshContext {
public:
    // origin: the map pixel (at the options' zoom) at the client area's top-left corner.
    Win32GameAnimRefreshContext(CDC* dc, int32_t originX, int32_t originY, KSMapViewOptions* options);

    CDC* GetDC() const { return m_dc; }
    CPoint MapToScreen(const KSPoint<int32_t>& point) const;
    KSPoint<int32_t> ScreenToMap(int x, int y) const;

    void SetDrawOffset(int x, int y) override;
    void GetDrawOffset(int& x, int& y) override;
    void DrawSelectionFrame(const KSRect<int32_t>& mapRect) override;
    void DrawRouteWhite(const std::vector<KSPoint<int32_t>>& points) override;
    void DrawRouteYellow(const std::vector<KSPoint<int32_t>>& points) override;
    void DrawRouteGreyOnBlue(const std::vector<KSPoint<int32_t>>& points) override;
    void DrawRouteOchreOnBlue(const std::vector<KSPoint<int32_t>>& points) override;
    void DrawRouteGrey(const std::vector<KSPoint<int32_t>>& points) override;
    void DrawRouteOchre(const std::vector<KSPoint<int32_t>>& points) override;
    // The path tool's route.
    void DrawPathGreen(const std::vector<KSPoint<int32_t>>& points);
    void DrawWayPoint(const GameAnimWayPointData& wayPoint) override;
    void DrawWayPointArea(const GameAnimWayPointData& wayPoint) override;
    void DrawSelectedWayPoint(const GameAnimWayPointData& wayPoint) override;
    void DrawWayPointMarker(const GameAnimWayPointData& wayPoint) override;
    void DrawLine(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, KSColor colour,
                  int width) override;
    void DrawCircle(const KSPoint<int32_t>& centre, int radius, KSColor colour, int width) override;
    void DrawCurve(const std::vector<FlaggedPoint>& points, KSColor colour, int width) override;

private:
    int ZoomShift() const;
    // A route: ends as corners, every point between as a bend; wide in the outline colour, then
    // thin in the line colour.
    void DrawRoute(const std::vector<KSPoint<int32_t>>& points, KSColor line, KSColor outline);
    void DrawBezier(const Win32Bezier& curve, KSColor colour, int width);
    void DrawTaskIcon(const GameAnimWayPointData& wayPoint, int extraStyle);

    CDC* m_dc;
    int32_t m_originX;
    int32_t m_originY;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};
