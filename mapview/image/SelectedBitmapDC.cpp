/*
 * The destructor deselects the bitmap but does not delete it; that stays with the caller.
 */
#include "mapview/image/SelectedBitmapDC.h"

SelectedBitmapDC::SelectedBitmapDC(CDC* compatible, HBITMAP bitmap) {
    CreateCompatibleDC(compatible);
    m_previous = ::SelectObject(m_hDC, bitmap);
}

SelectedBitmapDC::~SelectedBitmapDC() {
    if (m_previous)
        ::SelectObject(m_hDC, m_previous);
}
