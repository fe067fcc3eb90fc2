#pragma once

// A bitmap with a monochrome mask of its transparent colour, for drawing it over a background with
// MaskedImageDC::DrawTransparent. The mask is white where the image has the transparent colour and
// black elsewhere; the image's transparent pixels are made black, so that the image ORs cleanly onto
// the background the mask leaves there.

#include "platform/base/CRect.h"
#include "wgui/WGUIExport.h"
#include "wgui/image/BetterBitmap.h"

#include <memory>

class MaskedImageDC;

class WGUI_API MaskedImage {
public:
    // A bitmap resource from the module along the resource chain that holds it.
    MaskedImage(UINT bitmapResourceId, COLORREF transparent);
    // A .bmp file, relative to the current folder; a file that cannot be loaded leaves the image
    // without a bitmap.
    MaskedImage(const char* bitmapFile, COLORREF transparent);
    ~MaskedImage();
    MaskedImage(const MaskedImage&) = delete;
    MaskedImage& operator=(const MaskedImage&) = delete;

    bool IsLoaded() const { return m_image.GetSafeHandle() != nullptr; }
    BetterBitmap& GetImage() { return m_image; }
    BetterBitmap& GetMask() { return m_mask; }
    COLORREF GetTransparentColour() const { return m_transparent; }
    // 0 × 0 without a bitmap.
    CSize GetSize() const;

    // The one context all users of the image draw through, made by the first user. Every GetDC
    // counts a user, every ReleaseDC takes one away; the context goes with the last.
    MaskedImageDC* GetDC();
    void ReleaseDC();
    int GetUserCount() const { return m_users; }

private:
    void BuildMask();

    BetterBitmap m_image;
    BetterBitmap m_mask;
    COLORREF m_transparent;
    std::unique_ptr<MaskedImageDC> m_sharedDC;
    int m_users = 0;
};
