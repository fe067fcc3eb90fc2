#pragma once

// A skin bitmap loaded on first use, from a resource of the library or from a file, either opaque
// (a plain bitmap at the screen's depth) or with white as its transparent colour (a MaskedImage).
// WGBitmapHolderDC draws pieces of it. A bitmap that cannot be loaded draws nothing.

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/framework/CDC.h"
#include "wgui/WGUIExport.h"

#include <memory>

class MaskedImage;
class MaskedImageDC;

class WGBitmapHolder {
public:
    WGBitmapHolder(UINT resourceId, bool opaque);
    WGBitmapHolder(const char* fileName, bool opaque);
    ~WGBitmapHolder();
    WGBitmapHolder(const WGBitmapHolder&) = delete;
    WGBitmapHolder& operator=(const WGBitmapHolder&) = delete;

    // Loads on the first call; later calls do nothing.
    void Load();
    // Loads, then answers the bitmap's size (0 × 0 when it could not be loaded).
    CSize GetSize();
    bool IsOpaque() const { return m_opaque; }
    bool IsLoaded() const;
    MaskedImage* GetMaskedImage() const { return m_maskedImage.get(); }
    CBitmap* GetPlainBitmap() const { return m_plainBitmap.get(); }

    // Fills the bitmap from the resource of that id found along the resource chain, as a
    // device-dependent bitmap at the screen's depth; it stays without handle when there is none.
    WGUI_API static void LoadResourceBitmap(CBitmap* bitmap, UINT id);

private:
    UINT m_resourceId;
    CString m_fileName;
    std::unique_ptr<MaskedImage> m_maskedImage;
    std::unique_ptr<CBitmap> m_plainBitmap;
    BITMAP m_info{};
    bool m_opaque;
};

// A device context bound to a holder for the time pieces of its bitmap are drawn.
class WGBitmapHolderDC {
public:
    explicit WGBitmapHolderDC(WGBitmapHolder* holder);
    ~WGBitmapHolderDC();
    WGBitmapHolderDC(const WGBitmapHolderDC&) = delete;
    WGBitmapHolderDC& operator=(const WGBitmapHolderDC&) = delete;

    // Copies the source rectangle to (x, y) of the destination; a transparent holder leaves the
    // destination's pixels under white unchanged.
    void Blit(int left, int top, int right, int bottom, CDC* destination, int x, int y);

private:
    WGBitmapHolder* m_holder;
    CDC m_dc;
    CBitmap* m_previous = nullptr;
    // The image's shared context, while this holds it.
    MaskedImageDC* m_maskedDC = nullptr;
};
