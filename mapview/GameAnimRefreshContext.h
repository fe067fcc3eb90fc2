#pragma once

#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <utility>
#include <vector>

class KSMapViewOptions;
struct GameAnimWayPointData;

// A curve point: x doubled, plus 1 when the curve bends towards the point rather than passing
// through it.
using FlaggedPoint = std::pair<int32_t, int32_t>;

// What animated map objects draw through, so that they never touch the platform: the display options
// of the view being drawn, and drawing operations in map units that the platform's context converts.
class GameAnimRefreshContext {
public:
    explicit GameAnimRefreshContext(KSMapViewOptions* options) : m_options(options) {}
    virtual ~GameAnimRefreshContext() = default;
    GameAnimRefreshContext(const GameAnimRefreshContext&) = delete;
    GameAnimRefreshContext& operator=(const GameAnimRefreshContext&) = delete;

    KSMapViewOptions* GetOptions() const { return m_options; }

    // A pixel offset added to every position drawn from now on.
    virtual void SetDrawOffset(int x, int y) = 0;
    virtual void GetDrawOffset(int& x, int& y) = 0;
    // Yellow corner brackets around a map rectangle, each a third of its side long.
    virtual void DrawSelectionFrame(const KSRect<int32_t>& mapRect);
    virtual void DrawRouteWhite(const std::vector<KSPoint<int32_t>>& points) = 0;
    virtual void DrawRouteYellow(const std::vector<KSPoint<int32_t>>& points) = 0;
    virtual void DrawRouteGreyOnBlue(const std::vector<KSPoint<int32_t>>& points) = 0;
    virtual void DrawRouteOchreOnBlue(const std::vector<KSPoint<int32_t>>& points) = 0;
    virtual void DrawRouteGrey(const std::vector<KSPoint<int32_t>>& points) = 0;
    virtual void DrawRouteOchre(const std::vector<KSPoint<int32_t>>& points) = 0;
    virtual void DrawWayPoint(const GameAnimWayPointData& wayPoint) = 0;
    // The circle of the task's objective area around its last way point.
    virtual void DrawWayPointArea(const GameAnimWayPointData& wayPoint) = 0;
    virtual void DrawSelectedWayPoint(const GameAnimWayPointData& wayPoint) = 0;
    // The marker at a way point being dragged.
    virtual void DrawWayPointMarker(const GameAnimWayPointData& wayPoint) = 0;
    virtual void DrawLine(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, KSColor colour,
                          int width) = 0;
    // Unfilled; the radius in map units.
    virtual void DrawCircle(const KSPoint<int32_t>& centre, int radius, KSColor colour, int width) = 0;
    virtual void DrawCurve(const std::vector<FlaggedPoint>& points, KSColor colour, int width) = 0;

private:
    KSMapViewOptions* m_options;
};

// Moves a context's draw offset for as long as it lives.
class GameAnimSetDrawOffset {
public:
    GameAnimSetDrawOffset(GameAnimRefreshContext& context, int dx, int dy);
    ~GameAnimSetDrawOffset();
    GameAnimSetDrawOffset(const GameAnimSetDrawOffset&) = delete;
    GameAnimSetDrawOffset& operator=(const GameAnimSetDrawOffset&) = delete;

private:
    GameAnimRefreshContext& m_context;
    int m_savedX = 0;
    int m_savedY = 0;
};
