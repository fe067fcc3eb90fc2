/*
 * Shows a borrowed image at its natural size, keeping the template control's top left corner when
 * it replaces one.
 */
#include "datawindows/MaskedImageControl.h"

#include "wgui/image/MaskedImage.h"
#include "wgui/image/MaskedImageDC.h"

MaskedImageControl::MaskedImageControl(MaskedImage* image) : m_image(image) {}

void MaskedImageControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    WGControl::ReplaceControl(container, win32Control);
    // Without a loaded image there is no size to take, so the rectangle from the base class
    // stands.
    if (m_image != nullptr && m_image->IsLoaded()) {
        const CSize size = m_image->GetSize();
        const CPoint origin = GetControlPosition();
        SetControlRect(CRect(origin.x, origin.y, origin.x + size.cx, origin.y + size.cy));
    }
}

void MaskedImageControl::Draw(CDC* dc) {
    if (m_image == nullptr || !m_image->IsLoaded())
        return;
    const CSize size = m_image->GetSize();
    // GetDC and ReleaseDC form a pair, so no return may come between them.
    MaskedImageDC* imageDC = m_image->GetDC();
    imageDC->DrawTransparent(0, 0, size.cx, size.cy, dc, 0, 0);
    m_image->ReleaseDC();
}
