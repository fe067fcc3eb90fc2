/*
 * Both constructors set the rectangle and let Begin prepare the buffer; the destructor copies it
 * out. The target must therefore outlive this object.
 */
#include "mapview/image/OffscreenDC.h"

#include "platform/framework/CPaintDC.h"
#include "platform/window/User.h"

OffscreenDC::OffscreenDC(CPaintDC* target) : m_target(target), m_rect(target->m_ps.rcPaint) {
    Begin();
}

OffscreenDC::OffscreenDC(CDC* target, const CRect& rectangle) : m_target(target), m_rect(rectangle) {
    Begin();
}

void OffscreenDC::Begin() {
    if (m_rect.IsRectNull())
        ::GetClientRect(::WindowFromDC(m_target->GetSafeHdc()), &m_rect);
    CreateCompatibleDC(m_target);
    if (m_bitmap.CreateCompatibleBitmap(m_target, m_rect.Width(), m_rect.Height()))
        m_replaced = SelectObject(&m_bitmap);
    // Maps the rectangle's corner to the bitmap's first pixel: with left = 100, drawing at x = 100
    // lands in buffer column 0.
    SetWindowOrg(m_rect.left, m_rect.top);
}

OffscreenDC::~OffscreenDC() {
    // Without a selected bitmap there is nothing to copy or put back.
    if (!m_replaced)
        return;
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                     SRCCOPY);
    // Releases m_bitmap from the context before the member is destroyed.
    SelectObject(m_replaced);
}
