/*
 * Wraps a GDI region as thin calls on the held handle. The create methods make a new region and
 * hand it to Attach, while CombineRgn, CopyRgn and OffsetRgn change the one already held, so a
 * create call has to come first.
 */
#pragma once

// The framework's region.

#include "platform/framework/CGdiObject.h"

class CDC;

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN handle) { return FromHandleAs<CRgn>(handle); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int left, int top, int right, int bottom) {
        return Attach(::CreateRectRgn(left, top, right, bottom));
    }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int left, int top, int right, int bottom) {
        return Attach(::CreateEllipticRgn(left, top, right, bottom));
    }
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode) {
        return Attach(::CreatePolygonRgn(points, count, mode));
    }
    // The polygons lie one after another in points, and counts gives the corners of each: counts
    // {3, 4} with polygons 2 reads seven points.
    BOOL CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int mode) {
        return Attach(::CreatePolyPolygonRgn(points, counts, polygons, mode));
    }
    // The DC's ended path, in device coordinates; uses the path up.
    BOOL CreateFromPath(CDC* dc);

    // Makes the region this rectangle; nothing without a region.
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect);
    // The result goes into this object's existing region, which may also be one of the sources.
    // The answer is the kind of region that results, or ERROR.
    int CombineRgn(CRgn* first, CRgn* second, int mode) {
        return ::CombineRgn(*this, framework::HandleOf<HRGN>(first), framework::HandleOf<HRGN>(second), mode);
    }
    // RGN_COPY uses the first source alone, so the second may be null.
    int CopyRgn(CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
    BOOL EqualRgn(CRgn* other) const { return ::EqualRgn(*this, framework::HandleOf<HRGN>(other)); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT offset) { return OffsetRgn(offset.x, offset.y); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    BOOL RectInRegion(LPCRECT rect) const { return ::RectInRegion(*this, rect); }
};
