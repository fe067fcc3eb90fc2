#pragma once

// The refresh context on a map view's device context: map points become client points at the view's
// zoom shift, measured from the map pixel at the client area's top-left corner.

#include "foundation/KSGeometry.h"
#include "mapview/GameAnimRefreshContext.h"
#include "platform/base/CRect.h"

class CDC;

class Win32GameAnimRefreshContext : public GameAnimRefreshContext {
public:
    // origin: the map pixel (at the options' zoom) at the client area's top-left corner.
    Win32GameAnimRefreshContext(CDC* dc, int32_t originX, int32_t originY, KSMapViewOptions* options);

    CDC* GetDC() const { return m_dc; }
    CPoint MapToScreen(const KSPoint<int32_t>& point) const;
    KSPoint<int32_t> ScreenToMap(int x, int y) const;

private:
    int ZoomShift() const;

    CDC* m_dc;
    int32_t m_originX;
    int32_t m_originY;
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
};
