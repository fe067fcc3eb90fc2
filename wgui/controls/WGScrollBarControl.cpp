/*
 * Turns presses, drags and wheel turns into a value between the minimum and maximum - page. The
 * geometry helpers count from 0, so the minimum is subtracted before they are called and added
 * back to a dragged value. Arrows, track and wheel go through SetScrollValue, which clamps, while
 * a thumb drag lasts from the press on the thumb to the release.
 */
#include "wgui/controls/WGScrollBarControl.h"

#include "wgui/controls/WGContainerControl.h"
#include "wgui/controls/WGNotification.h"

#include <algorithm>

namespace {

constexpr UINT kScrollBarId = 4294967295u;

} // namespace

WGScrollBarControl::WGScrollBarControl() = default;

void WGScrollBarControl::Create(CRect rect, WGContainerControl* parent) {
    WGControl::Create(rect, parent, "", kScrollBarId);
}

WGScrollBarControl* WGScrollBarControl::CreateAtRightEdge(WGContainerControl* owner) {
    const CSize size = owner->GetControlSize();
    auto* scrollBar = new WGScrollBarControl;
    // For an owner of 200 by 100 pixels this is left 185, top 1, right 199, bottom 99: 14 pixels
    // wide, with the frame left free.
    scrollBar->Create(CRect(size.cx - 1 - WGGraphics::kScrollBarWidth, 1, size.cx - 1, size.cy - 1), owner);
    return scrollBar;
}

void WGScrollBarControl::SetScrollParams(int minimum, int maximum, int page, int step, int value) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_page = page;
    m_step = step;
    // Clamp reads the range and page, so they are stored first.
    m_value = Clamp(value);
    Invalidate();
}

void WGScrollBarControl::SetScrollValue(int value) {
    value = Clamp(value);
    if (value == m_value)
        return;
    m_value = value;
    Invalidate();
}

void WGScrollBarControl::ChangeScrollValueBy(int delta) {
    SetScrollValue(m_value + delta);
}

int WGScrollBarControl::GetMaxScrollValue() const {
    return std::max(m_maximum - m_page, 0);
}

void WGScrollBarControl::Draw(CDC* dc) {
    const CRect client = GetClientRect();
    int position = 0;
    int size = 0;
    WGGraphics::ScrollBar_GetThumb(client.Height(), m_value - m_minimum, m_maximum - m_minimum, m_page,
                                   &position, &size);
    WGGraphics::ScrollBar_Draw(
        dc, CRect(client.left, client.top, client.left + WGGraphics::kScrollBarWidth, client.bottom),
        position, size);
}

void WGScrollBarControl::OnLButtonDown(CPoint local) {
    const int length = GetClientRect().Height();
    const int value = m_value - m_minimum;
    const int range = m_maximum - m_minimum;
    switch (WGGraphics::ScrollBar_HitTest(length, value, range, m_page, local.y)) {
    case WGScrollBarThumb:
        WGGraphics::ScrollBar_BeginDrag(length, value, range, m_page, local.y, &m_drag);
        m_dragging = true;
        break;
    case WGScrollBarPageUp:
        ChangeScrollValueBy(-m_page);
        break;
    case WGScrollBarPageDown:
        // A full page may overshoot, as the value is clamped: with the initial range -5 to 5, page
        // 6 and value -2, the sum 4 becomes -1.
        ChangeScrollValueBy(m_page);
        break;
    case WGScrollBarUpArrow:
        ChangeScrollValueBy(-m_step);
        break;
    case WGScrollBarDownArrow:
        ChangeScrollValueBy(m_step);
        break;
    case WGScrollBarNone:
        break;
    }
    // Sent after the change, so the owner reads the new value, and also when the press changed
    // nothing.
    Notify(kWGNotify_ScrollBarPressed);
}

void WGScrollBarControl::OnLButtonUp(CPoint) {
    m_dragging = false;
}

void WGScrollBarControl::OnLButtonMove(CPoint local) {
    if (!m_dragging)
        return;
    int offset = 0;
    WGGraphics::ScrollBar_DragValue(m_drag, local.y, &offset);
    m_value = m_minimum + offset;
    Invalidate();
}

void WGScrollBarControl::OnMouseWheel(CPoint, MouseWheelDirectionType direction) {
    ChangeScrollValueBy(direction == MouseWheelAwayFromUser ? -m_step : m_step);
}

int WGScrollBarControl::Clamp(int value) const {
    if (value < m_minimum)
        return m_minimum;
    // The value marks the start of the visible page, so it stops one page before the maximum: with
    // 0 to 100 and page 30, 80 becomes 70.
    if (value + m_page > m_maximum)
        return m_maximum - m_page;
    return value;
}
