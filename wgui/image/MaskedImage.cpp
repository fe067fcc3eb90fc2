/*
 * Loads a bitmap and, still in the constructor, derives its one-bit mask and blackens the
 * transparent pixels, so that later drawing needs no colour comparison. A failed load gives a size
 * of 0 × 0, at which BuildMask stops. Drawing goes through one context shared by counted users, so
 * each GetDC needs its ReleaseDC.
 */
#include "wgui/image/MaskedImage.h"

#include "wgui/image/MaskedImageDC.h"

#include "platform/framework/AfxResources.h"
#include "platform/framework/CDC.h"
#include "platform/window/User.h"

MaskedImage::MaskedImage(UINT bitmapResourceId, COLORREF transparent) : m_transparent(transparent) {
    const LPCTSTR name = MAKEINTRESOURCE(static_cast<WORD>(bitmapResourceId));
    if (const HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP))
        m_image.Attach(::LoadBitmap(module, name));
    BuildMask();
}

MaskedImage::MaskedImage(const char* bitmapFile, COLORREF transparent) : m_transparent(transparent) {
    m_image.LoadFromFile(bitmapFile);
    BuildMask();
}

// The shared context is declared after the bitmaps and so is destroyed first, letting go of the
// one it holds before they are deleted.
MaskedImage::~MaskedImage() = default;

MaskedImageDC* MaskedImage::GetDC() {
    if (!m_sharedDC)
        m_sharedDC = std::make_unique<MaskedImageDC>(this);
    ++m_users;
    return m_sharedDC.get();
}

void MaskedImage::ReleaseDC() {
    // With two users the first release leaves the count at 1 and the second deletes the context,
    // ending every pointer GetDC gave out.
    if (m_users > 0 && --m_users == 0)
        m_sharedDC.reset();
}

CSize MaskedImage::GetSize() const {
    BITMAP description{};
    if (!IsLoaded() || !m_image.GetBitmap(&description))
        return CSize(0, 0);
    return CSize(description.bmWidth, description.bmHeight);
}

void MaskedImage::BuildMask() {
    const CSize size = GetSize();
    if (size.cx == 0 || !m_mask.CreateBitmap(size.cx, size.cy, 1, 1, nullptr))
        return;
    CDC imageDC;
    CDC maskDC;
    imageDC.CreateCompatibleDC(nullptr);
    maskDC.CreateCompatibleDC(nullptr);
    CBitmap* imageBefore = imageDC.SelectObject(&m_image);
    CBitmap* maskBefore = maskDC.SelectObject(&m_mask);
    // Colour to monochrome: pixels of the source's background colour become white.
    imageDC.SetBkColor(m_transparent);
    // Must come before the AND, which overwrites the colour the mask is found by.
    maskDC.BitBlt(0, 0, size.cx, size.cy, &imageDC, 0, 0, SRCCOPY);
    // Monochrome to colour: the mask's white paints the background colour (black), its black the text
    // colour (white), so the AND blackens exactly the transparent pixels.
    imageDC.SetBkColor(RGB(0, 0, 0));
    imageDC.SetTextColor(RGB(255, 255, 255));
    imageDC.BitBlt(0, 0, size.cx, size.cy, &maskDC, 0, 0, SRCAND);
    // A bitmap can be selected into only one DC at a time, and MaskedImageDC selects these later.
    imageDC.SelectObject(imageBefore);
    maskDC.SelectObject(maskBefore);
}
