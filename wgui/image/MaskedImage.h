#pragma once

// A bitmap with a monochrome mask of its transparent colour, for drawing it over a background with
// MaskedImageDC::DrawTransparent. The mask is white where the image has the transparent colour and
// black elsewhere; the image's transparent pixels are made black, so that the image ORs cleanly onto
// the background the mask leaves there.

#include "platform/base/CRect.h"
#include "wgui/image/BetterBitmap.h"

class MaskedImage {
public:
    // A bitmap resource from the module along the resource chain that holds it.
    MaskedImage(UINT bitmapResourceId, COLORREF transparent);
    // A .bmp file, relative to the current folder; a file that cannot be loaded leaves the image
    // without a bitmap.
    MaskedImage(const char* bitmapFile, COLORREF transparent);
    MaskedImage(const MaskedImage&) = delete;
    MaskedImage& operator=(const MaskedImage&) = delete;

    bool IsLoaded() const { return m_image.GetSafeHandle() != nullptr; }
    BetterBitmap& GetImage() { return m_image; }
    BetterBitmap& GetMask() { return m_mask; }
    // 0 × 0 without a bitmap.
    CSize GetSize() const;

private:
    void BuildMask(COLORREF transparent);

    BetterBitmap m_image;
    BetterBitmap m_mask;
};
