#include "wgui/image/MaskedImageDC.h"

#include "wgui/image/MaskedImage.h"

MaskedImageDC::MaskedImageDC(MaskedImage* image) : m_image(image) {
    CreateCompatibleDC(nullptr);
    m_startBitmap = ::GetCurrentObject(m_hDC, OBJ_BITMAP);
    m_startTextColor = GetTextColor();
    m_startBkColor = GetBkColor();
}

MaskedImageDC::~MaskedImageDC() {
    SelectObject(m_startBitmap);
    SetTextColor(m_startTextColor);
    SetBkColor(m_startBkColor);
}

void MaskedImageDC::DrawTransparent(int left, int top, int right, int bottom, CDC* destination, int x,
                                    int y) {
    if (!m_image->IsLoaded())
        return;
    destination->SetTextColor(RGB(0, 0, 0));
    destination->SetBkColor(RGB(255, 255, 255));
    SelectObject(&m_image->GetMask());
    destination->BitBlt(x, y, right - left, bottom - top, this, left, top, SRCAND);
    SelectObject(&m_image->GetImage());
    destination->BitBlt(x, y, right - left, bottom - top, this, left, top, SRCPAINT);
}
