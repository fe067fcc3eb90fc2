// GDI functions on regions and on a device context's clip region.
#include "platform/base/LastError.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"

#include <algorithm>
#include <cstdint>

using namespace gdi;

namespace {

// Edges may come in either order: {10, 20, 5, 8} is first turned into {5, 8, 10, 20}, and only
// then is each coordinate limited.
Region RegionOf(const RECT& rect) {
    const RECT normal = Normalised(rect);
    return Region(RECT{LimitedCoordinate(normal.left), LimitedCoordinate(normal.top),
                       LimitedCoordinate(normal.right), LimitedCoordinate(normal.bottom)});
}

// Accepts the modes that need two sources, which are consecutive from RGN_AND to RGN_DIFF.
// RGN_COPY lies outside the range, so callers must deal with it beforehand.
bool IsCombination(int mode) {
    return mode >= RGN_AND && mode <= RGN_DIFF;
}

RECT DeviceRect(const DeviceContext& context, int left, int top, int right, int bottom) {
    return Normalised(context.ToDevice(RECT{left, top, right, bottom}));
}

// The clip region is kept in device coordinates, so the logical rectangle is mapped before it is
// combined.
int CombineWithClip(HDC dc, int left, int top, int right, int bottom, int mode) {
    const auto context = Find<DeviceContext>(dc);
    return context ? context->CombineClip(Region(DeviceRect(*context, left, top, right, bottom)), mode)
                   : ERROR;
}

} // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    return CombineWithClip(dc, left, top, right, bottom, RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    return CombineWithClip(dc, left, top, right, bottom, RGN_DIFF);
}

int SelectClipRgn(HDC dc, HRGN region) {
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return ERROR;
    // A null region and a handle that is not a region must stay apart: the first is a valid
    // request with RGN_COPY, the second an error.
    const auto object = region ? Find<RegionObject>(region) : nullptr;
    if (region && !object)
        return ERROR;
    // A null region passes SelectClip a null pointer in place of a region. The other modes need a
    // real region and fail below without one. The region's coordinates are used unmapped, as
    // device coordinates.
    if (mode == RGN_COPY)
        return context->SelectClip(object ? &object->Get() : nullptr);
    if (!object || !IsCombination(mode)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    return context->CombineClip(object->Get(), mode);
}

int GetClipBox(HDC dc, LPRECT rect) {
    const auto context = Find<DeviceContext>(dc);
    if (!context || !rect)
        return ERROR;
    // An empty clip gives a zero rectangle directly, since mapping empty bounds to logical
    // coordinates could move them away from 0. Otherwise the caller gets logical coordinates, the
    // reverse of the mapping in RectVisible.
    const Region& clip = context->Clip();
    *rect = clip.IsEmpty() ? RECT{0, 0, 0, 0} : Normalised(context->ToLogical(clip.Bounds()));
    return clip.Type();
}

BOOL RectVisible(HDC dc, const RECT* rect) {
    const auto context = Find<DeviceContext>(dc);
    // The mapped rectangle is normalised, so the caller may pass its edges in either order.
    return context && rect && context->Clip().Intersects(Normalised(context->ToDevice(*rect)));
}

BOOL PtVisible(HDC dc, int x, int y) {
    const auto context = Find<DeviceContext>(dc);
    if (!context)
        return FALSE;
    const POINT device = context->ToDevice(POINT{x, y});
    return context->Clip().Contains(device.x, device.y);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return Register<HRGN>(std::make_shared<RegionObject>(RegionOf(RECT{left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode) {
    const auto target = Find<RegionObject>(destination);
    const auto a = Find<RegionObject>(first);
    if (!target || !a)
        return ERROR;
    // Copying is handled before the second handle is looked up, so that handle may be null or
    // invalid in this mode.
    if (mode == RGN_COPY) {
        target->Get() = a->Get();
        return target->Get().Type();
    }
    const auto b = Find<RegionObject>(second);
    if (!b || !IsCombination(mode))
        return ERROR;
    // Combine builds its result before the assignment, so the destination may also be one of the
    // sources.
    target->Get() = Region::Combine(a->Get(), b->Get(), mode);
    return target->Get().Type();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    const auto object = Find<RegionObject>(region);
    if (!object)
        return ERROR;
    const RECT& bounds = object->Get().Bounds();
    // The sums are made in 64 bits because dx and dy can be any int: 10 + 2147483647 is
    // 2147483657, which no longer fits in 32 bits and would escape the test.
    const auto outside = [](int64_t value) { return value < -kCoordinateLimit || value > kCoordinateLimit; };
    // All four edges are tested before anything moves, so a refused offset leaves the region as it
    // was. An empty region has no edges to keep in range and skips the test.
    if (!object->Get().IsEmpty() &&
        (outside(int64_t{bounds.left} + dx) || outside(int64_t{bounds.right} + dx) ||
         outside(int64_t{bounds.top} + dy) || outside(int64_t{bounds.bottom} + dy))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return ERROR;
    }
    object->Get().Offset(dx, dy);
    return object->Get().Type();
}

// The box is in the region's own coordinates; with no DC involved, nothing is mapped, unlike in
// GetClipBox.
int GetRgnBox(HRGN region, LPRECT rect) {
    const auto object = Find<RegionObject>(region);
    if (!object || !rect)
        return ERROR;
    *rect = object->Get().Bounds();
    return object->Get().Type();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    const auto object = Find<RegionObject>(region);
    return object && object->Get().Contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    const auto object = Find<RegionObject>(region);
    return object && rect && object->Get().Intersects(Normalised(*rect));
}

// Compares the areas, not the handles: two separate regions can be equal, while an invalid handle
// is not equal even to itself.
BOOL EqualRgn(HRGN first, HRGN second) {
    const auto a = Find<RegionObject>(first);
    const auto b = Find<RegionObject>(second);
    return a && b && a->Get() == b->Get();
}
