#pragma once

// A frame cut from the edges of a skin bitmap at any size up to the bitmap's, with an optional gap in
// its top edge (where a group frame sets its caption).

#include "platform/base/CRect.h"
#include "platform/framework/CDC.h"

class WGSizableBorder {
public:
    WGSizableBorder(UINT resourceId, int verticalEdgeWidth, int horizontalEdgeHeight, int cornerWidth,
                    int cornerHeight);
    virtual ~WGSizableBorder();

    void Draw(CDC* dc, CRect rect) { DrawWithGap(dc, rect, 0, 0); }
    // The gap is measured from the rectangle's left edge.
    void DrawWithGap(CDC* dc, CRect rect, int gapStart, int gapWidth);

private:
    UINT m_resourceId;
    int m_cornerWidth;
    int m_cornerHeight;
    int m_edgeWidth;
    int m_edgeHeight;
    CBitmap m_bitmap;
    BITMAP m_info{};
};
