#pragma once

// The framework's bitmap button: an owner-drawn push button (BS_OWNERDRAW) that draws itself from
// bitmap resources, the up picture normally, the down picture while pushed and the disabled picture
// (the up picture when it has none) while disabled. The pictures are drawn at the top-left,
// unscaled; the focus picture, when loaded, shows while the button has the focus.

#include "platform/framework/CBitmap.h"
#include "platform/framework/CButton.h"

class CBitmapButton : public CButton {
public:
    // Resources by name; a null name loads nothing for that picture. FALSE when the up picture
    // cannot be loaded; the others are optional.
    BOOL LoadBitmaps(LPCTSTR up, LPCTSTR down = nullptr, LPCTSTR focus = nullptr, LPCTSTR disabled = nullptr);

    virtual void DrawItem(LPDRAWITEMSTRUCT draw);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    // The picture for the item's state.
    const CBitmap& PictureFor(UINT itemState) const;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};
