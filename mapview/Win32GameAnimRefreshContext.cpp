#include "mapview/Win32GameAnimRefreshContext.h"

#include "foundation/KSMapViewOptions.h"

Win32GameAnimRefreshContext::Win32GameAnimRefreshContext(CDC* dc, int32_t originX, int32_t originY,
                                                         KSMapViewOptions* options)
    : GameAnimRefreshContext(options), m_dc(dc), m_originX(originX), m_originY(originY) {}

int Win32GameAnimRefreshContext::ZoomShift() const {
    return GetOptions() ? GetOptions()->GetZoomShift() : KSMapViewOptions::kDefaultZoomShift;
}

CPoint Win32GameAnimRefreshContext::MapToScreen(const KSPoint<int32_t>& point) const {
    const int shift = ZoomShift();
    return CPoint((point.GetX() >> shift) - m_originX + m_offsetX,
                  (point.GetY() >> shift) - m_originY + m_offsetY);
}

KSPoint<int32_t> Win32GameAnimRefreshContext::ScreenToMap(int x, int y) const {
    const int shift = ZoomShift();
    return KSPoint<int32_t>((x + m_originX - m_offsetX) << shift, (y + m_originY - m_offsetY) << shift);
}
