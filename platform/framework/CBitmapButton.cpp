/*
 * Loads up to four pictures and draws the one that fits the button's state when WM_DRAWITEM is
 * passed to it through OnChildNotify. If no picture fits, nothing is drawn.
 */
#include "platform/framework/CBitmapButton.h"

#include "platform/graphics/Gdi.h"

namespace {

// The old picture goes first, so a null name on a later call empties the slot.
void LoadOptional(CBitmap& bitmap, LPCTSTR name) {
    bitmap.DeleteObject();
    if (name)
        bitmap.LoadBitmap(name);
}

} // namespace

BOOL CBitmapButton::LoadBitmaps(LPCTSTR up, LPCTSTR down, LPCTSTR focus, LPCTSTR disabled) {
    LoadOptional(m_bitmap, up);
    LoadOptional(m_bitmapSel, down);
    LoadOptional(m_bitmapFocus, focus);
    LoadOptional(m_bitmapDisabled, disabled);
    return m_bitmap.GetSafeHandle() != nullptr;
}

// Pushed comes before disabled, and disabled before focus. A state without a picture falls
// through: a pushed, focused button with no down picture shows the focus picture.
const CBitmap& CBitmapButton::PictureFor(UINT itemState) const {
    if ((itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        return m_bitmapSel;
    if ((itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        return m_bitmapDisabled;
    if ((itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        return m_bitmapFocus;
    return m_bitmap;
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT draw) {
    const CBitmap& picture = PictureFor(draw->itemState);
    BITMAP size{};
    if (!picture.GetSafeHandle() || !picture.GetBitmap(&size))
        return;
    const HDC source = CreateCompatibleDC(draw->hDC);
    const HGDIOBJ previous = SelectObject(source, static_cast<HBITMAP>(picture));
    BitBlt(draw->hDC, draw->rcItem.left, draw->rcItem.top, size.bmWidth, size.bmHeight, source, 0, 0,
           SRCCOPY);
    // The picture must leave the memory DC before that is deleted, so that it can be selected
    // again at the next draw.
    SelectObject(source, previous);
    DeleteDC(source);
}

BOOL CBitmapButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_DRAWITEM)
        return CButton::OnChildNotify(message, wParam, lParam, result);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *result = TRUE;
    return TRUE;
}
