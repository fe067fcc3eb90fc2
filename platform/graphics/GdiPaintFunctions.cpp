// GDI functions that paint rectangles and regions with a brush or invert them.
#include "platform/base/LastError.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/RasterOp.h"
#include "platform/graphics/ShapePainter.h"

#include <algorithm>
#include <vector>

using namespace gdi;

namespace {

constexpr std::uint8_t kPatternCopy = Rop3Code(PATCOPY);
constexpr std::uint8_t kInvert = Rop3Code(DSTINVERT);

std::vector<RECT> DeviceRects(const DeviceContext& context, const Region& logical) {
    const POINT offset = context.ToDevice(POINT{0, 0});
    std::vector<RECT> rects;
    for (const RECT& rect : logical.Rects())
        rects.push_back(Shifted(rect, offset.x, offset.y));
    return rects;
}

// The border of a rectangle, one pixel wide, as rectangles that do not overlap.
std::vector<RECT> Border(const RECT& rect) {
    std::vector<RECT> border{RECT{rect.left, rect.top, rect.right, rect.top + 1}};
    if (rect.bottom - rect.top > 1)
        border.push_back(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom});
    border.push_back(RECT{rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1});
    if (rect.right - rect.left > 1)
        border.push_back(RECT{rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1});
    return border;
}

Region Moved(const Region& region, int dx, int dy) {
    Region moved = region;
    moved.Offset(dx, dy);
    return moved;
}

// base ∩ (by moved distance steps of (dx, dy) either way).
Region Within(const Region& base, const Region& by, int distance, int dx, int dy) {
    const Region ahead = Region::Combine(base, Moved(by, distance * dx, distance * dy), RGN_AND);
    return Region::Combine(ahead, Moved(by, -distance * dx, -distance * dy), RGN_AND);
}

// The pixels whose neighbours up to reach steps of (dx, dy) either way all lie in region. With E(r)
// that erosion, E(a + b) = Within(E(a), E(b), a), so reaches build up from powers of two.
Region Eroded(const Region& region, int reach, int dx, int dy) {
    // Beyond the region's extent every pixel goes; the limit keeps the doubling small.
    const RECT& bounds = region.Bounds();
    reach = std::min(reach, dx ? bounds.right - bounds.left : bounds.bottom - bounds.top);
    Region result = region;
    int done = 0;
    Region power = Within(region, region, 1, dx, dy);
    for (int size = 1; reach > 0 && !result.IsEmpty(); size *= 2, reach >>= 1) {
        if (reach & 1) {
            result = Within(result, power, done, dx, dy);
            done += size;
        }
        if (reach > 1)
            power = Within(power, power, size, dx, dy);
    }
    return result;
}

// Paints with the context of dc and the object behind handle; false when either handle is not one.
template <class Object, class Paint>
BOOL WithContextAnd(HDC dc, HGDIOBJ handle, Paint&& paint) {
    const auto context = Find<DeviceContext>(dc);
    const auto object = context ? Find<Object>(handle) : nullptr;
    if (!object)
        return FALSE;
    paint(*context, ShapePainter(*context), *object);
    return TRUE;
}

// Paints the rectangles that shape makes of the device rectangle with the brush.
template <class Shape>
BOOL PaintRectWithBrush(HDC dc, const RECT* rect, HBRUSH brush, Shape&& shape) {
    if (!rect)
        return FALSE;
    return WithContextAnd<BrushObject>(
        dc, brush, [&](const DeviceContext& context, const ShapePainter& painter, const BrushObject& object) {
            if (HasArea(*rect))
                painter.PaintWithBrush(shape(context.ToDevice(*rect)), object, kPatternCopy);
        });
}

} // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return PaintRectWithBrush(dc, rect, brush, [](const RECT& device) { return std::vector<RECT>{device}; });
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    return PaintRectWithBrush(dc, rect, brush, &Border);
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    const auto context = Find<DeviceContext>(dc);
    if (!context || !rect)
        return FALSE;
    if (HasArea(*rect))
        ShapePainter(*context).Paint({context->ToDevice(*rect)}, nullptr, kInvert);
    return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    const auto object = Find<BrushObject>(brush);
    if (!object)
        return FALSE;
    return WithContextAnd<RegionObject>(
        dc, region,
        [&](const DeviceContext& context, const ShapePainter& painter, const RegionObject& shape) {
            painter.PaintWithBrush(DeviceRects(context, shape.Get()), *object, kPatternCopy);
        });
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
    const auto object = Find<BrushObject>(brush);
    if (!object)
        return FALSE;
    if (width < 1 || height < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithContextAnd<RegionObject>(
        dc, region,
        [&](const DeviceContext& context, const ShapePainter& painter, const RegionObject& shape) {
            const Region& pixels = shape.Get();
            const Region inner =
                Region::Combine(Eroded(pixels, width, 1, 0), Eroded(pixels, height, 0, 1), RGN_AND);
            painter.PaintWithBrush(DeviceRects(context, Region::Combine(pixels, inner, RGN_DIFF)), *object,
                                   kPatternCopy);
        });
}

BOOL PaintRgn(HDC dc, HRGN region) {
    return WithContextAnd<RegionObject>(
        dc, region, [](const DeviceContext& context, const ShapePainter& painter, const RegionObject& shape) {
            painter.PaintWithBrush(DeviceRects(context, shape.Get()), *context.State().brush,
                                   painter.MixCode());
        });
}

BOOL InvertRgn(HDC dc, HRGN region) {
    return WithContextAnd<RegionObject>(
        dc, region, [](const DeviceContext& context, const ShapePainter& painter, const RegionObject& shape) {
            painter.Paint(DeviceRects(context, shape.Get()), nullptr, kInvert);
        });
}
