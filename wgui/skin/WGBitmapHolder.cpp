/*
 * Loads one bitmap on demand into a plain CBitmap or a MaskedImage, as the opaque flag decides,
 * and copies pieces of it. Load also stores the bitmap's description, whose width is the sign of
 * success that IsLoaded and the drawing context go by. The drawing context triggers the load
 * itself and keeps the bitmap selected, or the image's context taken, until its destructor, so the
 * holder must outlive it.
 */
#include "wgui/skin/WGBitmapHolder.h"

#include "platform/framework/AfxResources.h"
#include "platform/window/User.h"
#include "wgui/image/BetterBitmap.h"
#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

namespace {

constexpr COLORREF kTransparent = RGB(255, 255, 255);

} // namespace

WGBitmapHolder::WGBitmapHolder(UINT resourceId, bool opaque) : m_resourceId(resourceId), m_opaque(opaque) {}

WGBitmapHolder::WGBitmapHolder(const char* fileName, bool opaque)
    : m_resourceId(0), m_fileName(fileName), m_opaque(opaque) {}

WGBitmapHolder::~WGBitmapHolder() = default;

void WGBitmapHolder::Load() {
    // Either pointer is set even when the loading failed, so a missing bitmap is looked for only
    // once.
    if (m_maskedImage || m_plainBitmap)
        return;
    CBitmap* loaded = nullptr;
    if (m_opaque) {
        m_plainBitmap = std::make_unique<CBitmap>();
        LoadResourceBitmap(m_plainBitmap.get(), m_resourceId);
        loaded = m_plainBitmap.get();
    } else {
        m_maskedImage = m_resourceId != 0 ? std::make_unique<MaskedImage>(m_resourceId, kTransparent)
                                          : std::make_unique<MaskedImage>(m_fileName, kTransparent);
        loaded = &m_maskedImage->GetImage();
    }
    // Without a handle the description stays zeroed, which gives size 0 × 0.
    if (loaded->GetSafeHandle())
        loaded->GetBitmap(&m_info);
}

CSize WGBitmapHolder::GetSize() {
    Load();
    return CSize(m_info.bmWidth, m_info.bmHeight);
}

bool WGBitmapHolder::IsLoaded() const {
    return m_info.bmWidth > 0;
}

void WGBitmapHolder::LoadResourceBitmap(CBitmap* bitmap, UINT id) {
    const LPCTSTR name = MAKEINTRESOURCE(static_cast<WORD>(id));
    const HINSTANCE module = AfxFindResourceHandle(name, RT_BITMAP);
    CBitmap loaded;
    BITMAP size{};
    if (!module || !loaded.Attach(::LoadBitmap(module, name)) || !loaded.GetBitmap(&size))
        return;
    // Kept at the screen's depth, so that every later copy is a plain blit.
    CDC source;
    CDC target;
    source.CreateCompatibleDC(nullptr);
    target.CreateCompatibleDC(nullptr);
    BetterBitmap copy;
    if (!copy.CreateCompatible(&target, size.bmWidth, size.bmHeight))
        return;
    CBitmap* sourceBefore = source.SelectObject(&loaded);
    CBitmap* targetBefore = target.SelectObject(&copy);
    target.BitBlt(0, 0, size.bmWidth, size.bmHeight, &source, 0, 0, SRCCOPY);
    // Both bitmaps leave their contexts before the handle is passed on, because GDI neither
    // deletes a selected bitmap nor selects it into a second memory context.
    source.SelectObject(sourceBefore);
    target.SelectObject(targetBefore);
    // Detach gives up ownership, so the local's destructor does not delete the handle the caller
    // now holds.
    bitmap->Attach(copy.Detach());
}

WGBitmapHolderDC::WGBitmapHolderDC(WGBitmapHolder* holder) : m_holder(holder) {
    holder->Load();
    if (!holder->IsLoaded())
        return;
    if (holder->IsOpaque()) {
        m_dc.CreateCompatibleDC(nullptr);
        m_previous = m_dc.SelectObject(holder->GetPlainBitmap());
    } else {
        m_maskedDC = holder->GetMaskedImage()->GetDC();
    }
}

// Undoes whichever of the two bindings the constructor made; after a failed load there is neither.
WGBitmapHolderDC::~WGBitmapHolderDC() {
    if (m_previous)
        m_dc.SelectObject(m_previous);
    if (m_maskedDC)
        m_holder->GetMaskedImage()->ReleaseDC();
}

void WGBitmapHolderDC::Blit(int left, int top, int right, int bottom, CDC* destination, int x, int y) {
    // Right and bottom are exclusive, so 0, 0, 6, 11 copies 6 × 11 pixels. Empty or reversed
    // rectangles draw nothing.
    if (!m_holder->IsLoaded() || right <= left || bottom <= top)
        return;
    if (m_maskedDC)
        m_maskedDC->DrawTransparent(left, top, right, bottom, destination, x, y);
    else
        destination->BitBlt(x, y, right - left, bottom - top, &m_dc, left, top, SRCCOPY);
}
