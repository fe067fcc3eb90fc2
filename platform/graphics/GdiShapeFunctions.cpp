// GDI functions that draw lines and shapes with the selected pen and brush, or record them in the
// path being recorded.
#include "platform/base/LastError.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/PolyFigures.h"
#include "platform/graphics/RoundedBox.h"
#include "platform/graphics/ShapePainter.h"

#include <optional>
#include <utility>
#include <vector>

using namespace gdi;

namespace {

constexpr std::size_t kPolylineMinimum = 2;

// Null means a bad DC or null points, but only null points set the last error here. The returned
// pointer shares ownership, so the context outlives a deletion of its handle during the call.
std::shared_ptr<DeviceContext> FindWithPoints(HDC dc, const void* points) {
    auto context = Find<DeviceContext>(dc);
    if (context && !points) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return context;
}

// The returned function refers to the context, so it must not outlive it; DrawPoly uses it while
// holding the shared pointer.
auto DeviceMapping(const DeviceContext& context) {
    return [&context](POINT logical) { return context.ToDevice(logical); };
}

// Adds the figures to the path being recorded, or draws them: the inside first when filled, then
// the outline.
BOOL DrawFigures(DeviceContext& context, const std::optional<std::vector<Figure>>& figures, bool filled) {
    if (!figures) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Path& path = context.State().shapes.path;
    // While recording, nothing is painted and filled has no effect. Whether the figures are filled
    // or stroked is decided by the function that later uses the path.
    if (path.IsRecording()) {
        for (const Figure& figure : *figures)
            path.AddFigure(figure);
        return TRUE;
    }
    const ShapePainter painter(context);
    // The inside goes first because its edge pixels would otherwise cover the outline.
    if (filled)
        painter.FillFigures(*figures, context.State().shapes.polyFillMode);
    painter.StrokeFigures(*figures);
    return TRUE;
}

// Count is a template parameter because PolyPolyline passes DWORD counts and the other callers
// pass INT. For closed figures one flag does two jobs: it is given to SplitFigures and also asks
// for filling.
template <class Count>
BOOL DrawPoly(HDC dc, const POINT* points, const Count* counts, std::size_t figureCount, bool closed) {
    const auto context = FindWithPoints(dc, points);
    if (!context)
        return FALSE;
    return DrawFigures(
        *context,
        SplitFigures(points, counts, figureCount, kPolylineMinimum, closed, DeviceMapping(*context)), closed);
}

BOOL DrawBox(HDC dc, const RECT& logical, auto&& makeShape) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return FALSE;
    // The shape is made only after mapping and normalising, so makeShape receives a device box
    // whose edges are in order, whichever corners the caller gave.
    const RoundedBox shape = makeShape(Normalised(context->ToDevice(logical)));
    Path& path = context->State().shapes.path;
    if (path.IsRecording())
        path.AddFigure(shape.Outline());
    else
        ShapePainter(*context).DrawBox(shape);
    return TRUE;
}

} // namespace

// 0 works as the failure value because neither valid mode is 0. A refused mode leaves the current
// one in place.
int SetPolyFillMode(HDC dc, int mode) {
    const auto context = Find<DeviceContext>(dc);
    if (!context || (mode != ALTERNATE && mode != WINDING))
        return 0;
    return std::exchange(context->State().shapes.polyFillMode, mode);
}

int GetPolyFillMode(HDC dc) {
    const auto context = Find<DeviceContext>(dc);
    return context ? context->State().shapes.polyFillMode : 0;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return FALSE;
    // The position is stored in logical coordinates and mapped only when a line is drawn, so it
    // follows later changes to the DC's mapping.
    const POINT old = std::exchange(context->State().currentPosition, POINT{x, y});
    if (previous)
        *previous = old;
    // The path gets no position because its LineTo is given both ends of each segment.
    context->State().shapes.path.MoveTo();
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
    // Also makes a null position fail with ERROR_INVALID_PARAMETER.
    const auto context = FindWithPoints(dc, position);
    if (!context)
        return FALSE;
    *position = context->State().currentPosition;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    const POINT to{x, y};
    return PolylineTo(dc, &to, 1);
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
    const auto context = FindWithPoints(dc, points);
    if (!context)
        return FALSE;
    if (count == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DcState& state = context->State();
    // The current position becomes the first point. From (0,0), LineTo to (5,5) gives the line
    // {(0,0), (5,5)}, a point count of 2 and a new position of (5,5).
    std::vector<POINT> line{state.currentPosition};
    line.insert(line.end(), points, points + count);
    state.currentPosition = line.back();
    // Recording goes segment by segment instead of through DrawPoly, which would add each call as
    // a figure of its own. Successive LineTo calls can thus extend one figure, which CloseFigure
    // may then close.
    if (state.shapes.path.IsRecording()) {
        for (std::size_t i = 1; i < line.size(); ++i)
            state.shapes.path.LineTo(ToSubpixels(context->ToDevice(line[i - 1])),
                                     ToSubpixels(context->ToDevice(line[i])));
        return TRUE;
    }
    const INT pointCount = static_cast<INT>(line.size());
    return DrawPoly(dc, line.data(), &pointCount, 1, false);
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    // Unlike PolylineTo, this neither starts from the current position nor changes it.
    return DrawPoly(dc, points, &count, 1, false);
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
    return DrawPoly(dc, points, counts, polylines, false);
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    return DrawPoly(dc, points, &count, 1, true);
}

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
    // A negative count has to be caught while it is still signed, as the cast below would make it
    // huge. PolyPolyline needs no such test because its count is a DWORD.
    if (polygons < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return DrawPoly(dc, points, counts, static_cast<std::size_t>(polygons), true);
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    // Corner sizes of 0 make a plain rectangle, so all three box functions share DrawBox for both
    // recording and painting.
    return DrawBox(dc, RECT{left, top, right, bottom}, [](const RECT& box) { return RoundedBox(box, 0, 0); });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    return DrawBox(dc, RECT{left, top, right, bottom},
                   [width, height](const RECT& box) { return RoundedBox(box, width, height); });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return DrawBox(dc, RECT{left, top, right, bottom},
                   [](const RECT& box) { return RoundedBox::Ellipse(box); });
}
