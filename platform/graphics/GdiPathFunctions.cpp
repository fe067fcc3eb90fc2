// GDI functions on paths, and regions made from polygons and ellipses.
#include "platform/base/LastError.h"
#include "platform/graphics/BandBuilder.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/PolyFigures.h"
#include "platform/graphics/RoundedBox.h"
#include "platform/graphics/ScanConverter.h"
#include "platform/graphics/ShapePainter.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using namespace gdi;

namespace {

// A region of more rectangles than this (64 MB) comes only from bad input.
constexpr std::size_t kMaxRegionRects = std::size_t{1} << 22;
constexpr std::size_t kPolygonMinimum = 2;

// Serves as the point mapping for SplitFigures, where the drawing functions pass the
// logical-to-device conversion. A region made from points has no DC, so apart from the limit they
// are taken as given.
POINT LimitedPoint(POINT point) {
    return POINT{LimitedCoordinate(point.x), LimitedCoordinate(point.y)};
}

// Overflow is tested before the region is built, so a shape past the rectangle limit fails as a
// whole instead of being registered with part of its area.
HRGN RegisterRegion(const BandBuilder& pixels) {
    if (pixels.Overflowed()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return Register<HRGN>(std::make_shared<RegionObject>(pixels.ToRegion()));
}

// Missing figures and an unknown mode both count as a bad parameter. A list that is present but
// empty is no error here and goes on to rasterizing.
HRGN RegionFromFigures(const std::optional<std::vector<Figure>>& figures, int mode) {
    if (!figures || (mode != ALTERNATE && mode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // All figures share one converter, so the mode also settles how they overlap. For a square
    // inside a larger one, both drawn in the same direction, ALTERNATE leaves a hole and WINDING
    // fills it.
    ScanConverter inside(mode);
    for (const Figure& figure : *figures)
        inside.AddPolygon(figure.points);
    BandBuilder pixels(kMaxRegionRects);
    inside.Rasterize(inside.Bounds(), pixels);
    return RegisterRegion(pixels);
}

// Calls use(context, figures) with the figures of the DC's ended path, which is used up; false when
// there is none.
template <class Use>
bool UsePath(HDC dc, Use&& use) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return false;
    Path& path = context->State().shapes.path;
    if (!path.IsReady()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Take runs before the body of use, so the path is spent even if the use then fails, as when
    // PathToRegion exceeds the rectangle limit. True means that a path was ready, not that the use
    // succeeded.
    use(*context, path.Take());
    return true;
}

// Runs change on the DC's path and turns a false result into ERROR_INVALID_PARAMETER. A change
// that cannot fail returns true, which leaves a bad DC as the only cause of FALSE.
template <class Change>
BOOL ChangePath(HDC dc, Change&& change) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return FALSE;
    if (!change(context->State().shapes.path)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL BeginPath(HDC dc) {
    return ChangePath(dc, [](Path& path) {
        path.Begin();
        return true;
    });
}

BOOL EndPath(HDC dc) {
    return ChangePath(dc, [](Path& path) { return path.End(); });
}

BOOL CloseFigure(HDC dc) {
    // The recording test short-circuits, so the path's CloseFigure is not called outside
    // recording.
    return ChangePath(dc, [](Path& path) { return path.IsRecording() && path.CloseFigure(); });
}

BOOL AbortPath(HDC dc) {
    return ChangePath(dc, [](Path& path) {
        path.Abort();
        return true;
    });
}

// The shape functions convert points to device coordinates while recording, so nothing is mapped
// here. The fill mode, by contrast, is the one set now, not the one in force during recording.
BOOL FillPath(HDC dc) {
    return UsePath(dc, [](const DeviceContext& context, const std::vector<Figure>& figures) {
        ShapePainter(context).FillFigures(figures, context.State().shapes.polyFillMode);
    });
}

BOOL StrokePath(HDC dc) {
    return UsePath(dc, [](const DeviceContext& context, const std::vector<Figure>& figures) {
        ShapePainter(context).StrokeFigures(figures);
    });
}

// Both steps share one UsePath call because it uses the path up: FillPath followed by StrokePath
// would find nothing left to stroke. Filling first keeps the outline on top.
BOOL StrokeAndFillPath(HDC dc) {
    return UsePath(dc, [](const DeviceContext& context, const std::vector<Figure>& figures) {
        const ShapePainter painter(context);
        painter.FillFigures(figures, context.State().shapes.polyFillMode);
        painter.StrokeFigures(figures);
    });
}

HRGN PathToRegion(HDC dc) {
    // Stays null when UsePath finds no DC or no ended path, so its result need not be checked.
    HRGN region = nullptr;
    UsePath(dc, [&region](const DeviceContext& context, const std::vector<Figure>& figures) {
        region = RegionFromFigures(figures, context.State().shapes.polyFillMode);
    });
    return region;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int mode) {
    // The address of count serves as an array of one entry.
    return CreatePolyPolygonRgn(points, &count, 1, mode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int mode) {
    // Must precede the cast to std::size_t, which would turn -1 into an enormous figure count.
    if (polygons < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return RegionFromFigures(
        SplitFigures(points, counts, static_cast<std::size_t>(polygons), kPolygonMinimum, true, LimitedPoint),
        mode);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    const RoundedBox ellipse = RoundedBox::Ellipse(RECT{LimitedCoordinate(left), LimitedCoordinate(top),
                                                        LimitedCoordinate(right), LimitedCoordinate(bottom)});
    BandBuilder pixels(kMaxRegionRects);
    // The ellipse writes its own pixels into the builder without going through figures, but
    // RegisterRegion still applies the same limit and error.
    ellipse.Rasterize(ellipse.Box(), nullptr, pixels);
    return RegisterRegion(pixels);
}
