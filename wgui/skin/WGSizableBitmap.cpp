#include "wgui/skin/WGSizableBitmap.h"

WGSizableBitmap::WGSizableBitmap(UINT resourceId, int cornerWidth, int cornerHeight, bool opaque)
    : m_holder(resourceId, opaque), m_cornerWidth(cornerWidth), m_cornerHeight(cornerHeight) {}

WGSizableBitmap::~WGSizableBitmap() = default;

void WGSizableBitmap::Draw(CDC* dc, CRect rect) {
    const CSize bitmap = m_holder.GetSize();
    WGBitmapHolderDC source(&m_holder);
    const int cw = m_cornerWidth;
    const int ch = m_cornerHeight;
    // Where the right and bottom ends start in the bitmap.
    const int endX = bitmap.cx - rect.Width() + cw;
    const int endY = bitmap.cy - rect.Height() + ch;
    source.Blit(0, 0, cw, ch, dc, rect.left, rect.top);
    source.Blit(0, endY, cw, bitmap.cy, dc, rect.left, rect.top + ch);
    source.Blit(endX, 0, bitmap.cx, ch, dc, rect.left + cw, rect.top);
    source.Blit(endX, endY, bitmap.cx, bitmap.cy, dc, rect.left + cw, rect.top + ch);
}
