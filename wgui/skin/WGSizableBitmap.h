#pragma once

// A skin bitmap drawn at any size up to its own by cutting, never stretching: the destination shows
// the bitmap's top-left corner and, beside and below it, the bitmap's right and bottom ends.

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
