/*
 * Copies rectangles of an image or its mask to a destination, every drawing method ending in Blit
 * with its own raster operation. DrawTransparent combines two of them, first cutting a black hole
 * with the mask and then filling it from the image. The image is held by plain pointer and must
 * outlive the drawing.
 */
#include "wgui/image/MaskedImageDC.h"

#include "wgui/image/MaskedImage.h"

MaskedImageDC::MaskedImageDC(MaskedImage* image) : m_image(image) {
    CreateCompatibleDC(nullptr);
    m_startBitmap = ::GetCurrentObject(m_hDC, OBJ_BITMAP);
    m_selected = m_startBitmap;
    m_startTextColor = GetTextColor();
    m_startBkColor = GetBkColor();
}

MaskedImageDC::~MaskedImageDC() {
    // GDI does not delete a bitmap that is still selected, so the image's must leave this context
    // first.
    SelectObject(m_startBitmap);
    SetTextColor(m_startTextColor);
    SetBkColor(m_startBkColor);
}

void MaskedImageDC::Blit(CBitmap& source, DWORD rasterOperation, int left, int top, int right, int bottom,
                         CDC* destination, int x, int y) {
    if (!m_image->IsLoaded())
        return;
    // m_selected mirrors what the context holds; a bitmap selected by another route would make
    // this test wrong.
    if (m_selected != source.GetSafeHandle()) {
        SelectObject(source.GetSafeHandle());
        m_selected = source.GetSafeHandle();
    }
    // Right and bottom lie outside the piece: 16 to 32 copies 16 pixels.
    destination->BitBlt(x, y, right - left, bottom - top, this, left, top, rasterOperation);
}

void MaskedImageDC::DrawOpaque(int left, int top, int right, int bottom, CDC* destination, int x, int y) {
    Blit(m_image->GetImage(), SRCCOPY, left, top, right, bottom, destination, x, y);
}

void MaskedImageDC::DrawTransparent(int left, int top, int right, int bottom, CDC* destination, int x,
                                    int y) {
    if (!m_image->IsLoaded())
        return;
    PrepareDestination(destination);
    // An opaque pixel becomes D AND 0 = 0, then 0 OR S = S; a transparent one stays D AND white =
    // D, then D OR 0 = D.
    AndMask(left, top, right, bottom, destination, x, y);
    Blit(m_image->GetImage(), SRCPAINT, left, top, right, bottom, destination, x, y);
}

void MaskedImageDC::DrawMask(int left, int top, int right, int bottom, CDC* destination, int x, int y) {
    Blit(m_image->GetMask(), SRCCOPY, left, top, right, bottom, destination, x, y);
}

// Works with the destination's current colours, so a direct caller runs PrepareDestination first.
void MaskedImageDC::AndMask(int left, int top, int right, int bottom, CDC* destination, int x, int y) {
    Blit(m_image->GetMask(), SRCAND, left, top, right, bottom, destination, x, y);
}

void MaskedImageDC::PaintMask(int left, int top, int right, int bottom, CDC* destination, int x, int y) {
    Blit(m_image->GetMask(), SRCPAINT, left, top, right, bottom, destination, x, y);
}

void MaskedImageDC::PrepareDestination(CDC* destination) {
    SetDestinationColours(destination, RGB(0, 0, 0), RGB(255, 255, 255));
}

void MaskedImageDC::SetDestinationColours(CDC* destination, COLORREF text, COLORREF background) {
    destination->SetTextColor(text);
    destination->SetBkColor(background);
}
