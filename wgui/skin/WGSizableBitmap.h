#pragma once

// A skin bitmap drawn at any size by cutting, never stretching: the destination shows the bitmap's
// top-left corner and, beside and below it, the bitmap's right and bottom ends, repeated towards the
// corner where the destination is larger than the bitmap.

#include "wgui/skin/WGBitmapHolder.h"

class WGSizableBitmap {
public:
    WGSizableBitmap(UINT resourceId, int cornerWidth, int cornerHeight, bool opaque);
    virtual ~WGSizableBitmap();

    void Draw(CDC* dc, CRect rect);
    CSize GetEdgeSize() const { return CSize(m_cornerWidth, m_cornerHeight); }

private:
    WGBitmapHolder m_holder;
    int m_cornerWidth;
    int m_cornerHeight;
};
