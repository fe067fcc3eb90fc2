/*
 * Draws a frame by copying strips of a skin bitmap unscaled, near the top-left corner from the
 * bitmap's start and elsewhere counted back from its right and bottom ends. The first drawing
 * loads the bitmap and its size, which later ones reuse. Only the top edge takes the gap into
 * account.
 */
#include "wgui/skin/WGSizableBorder.h"

#include "wgui/skin/WGBitmapHolder.h"

#include <algorithm>

WGSizableBorder::WGSizableBorder(UINT resourceId, int verticalEdgeWidth, int horizontalEdgeHeight,
                                 int cornerWidth, int cornerHeight)
    : m_resourceId(resourceId), m_cornerWidth(cornerWidth), m_cornerHeight(cornerHeight),
      m_edgeWidth(verticalEdgeWidth), m_edgeHeight(horizontalEdgeHeight) {}

WGSizableBorder::~WGSizableBorder() = default;

void WGSizableBorder::DrawWithGap(CDC* dc, CRect rect, int gapStart, int gapWidth) {
    if (!m_bitmap.GetSafeHandle()) {
        WGBitmapHolder::LoadResourceBitmap(&m_bitmap, m_resourceId);
        if (!m_bitmap.GetSafeHandle())
            return;
        m_bitmap.GetBitmap(&m_info);
    }
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* previous = source.SelectObject(&m_bitmap);
    const auto copy = [&](int x, int y, int width, int height, int sourceX, int sourceY) {
        if (width > 0 && height > 0)
            dc->BitBlt(x, y, width, height, &source, sourceX, sourceY, SRCCOPY);
    };
    const int w = rect.Width();
    const int h = rect.Height();
    const int cw = m_cornerWidth;
    const int ch = m_cornerHeight;
    const int ew = m_edgeWidth;
    const int eh = m_edgeHeight;
    const int bw = m_info.bmWidth;
    const int bh = m_info.bmHeight;
    copy(rect.left, rect.top, ew, ch, 0, 0);
    // The source row is counted back from the bitmap's end, so the strip finishes with its bottom
    // corner: bh 321, h 100 and ch 10 copy rows 231 to 320.
    copy(rect.left, rect.top + ch, ew, h - ch, 0, bh - h + ch);
    copy(rect.left + ew, rect.bottom - eh, cw - ew, eh, ew, bh - eh);
    copy(rect.left + cw, rect.bottom - eh, w - cw, eh, bw - w + cw, bh - eh);
    copy(rect.right - ew, rect.top + ch, ew, h - ch - eh, bw - ew, bh - h + ch);
    copy(rect.right - ew, rect.top, ew, ch, bw - ew, 0);
    const int gapEnd = gapStart + gapWidth;
    // With cw 10, a gap from 30 to 50 gives pastGap 40: the right piece starts at 50, the others
    // fill ew to 10 and 10 to 30. Without a gap, gapEnd is 0 and the piece from 0 draws the whole
    // corner width.
    const int pastGap = std::max(gapEnd - cw, 0);
    copy(rect.left + cw + pastGap, rect.top, w - ew - cw - pastGap, eh, bw - w + cw + pastGap, 0);
    copy(rect.left + ew, rect.top, std::min(cw, gapStart) - ew, eh, ew, 0);
    if (gapEnd < cw)
        copy(rect.left + gapEnd, rect.top, cw - gapEnd, eh, gapEnd, 0);
    else if (gapStart > cw)
        copy(rect.left + cw, rect.top, gapStart - cw, eh, bw - w + cw, 0);
    if (previous)
        source.SelectObject(previous);
}
