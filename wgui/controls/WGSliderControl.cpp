/*
 * Maps the pointer's horizontal position to the closest notch, for presses and drags alike, and
 * draws the result.
 */
#include "wgui/controls/WGSliderControl.h"

#include "wgui/controls/WGContainerControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/skin/WGGraphics.h"

WGSliderControl::WGSliderControl() = default;

void WGSliderControl::SetNotchCount(int count) {
    m_notchCount = count;
    Invalidate();
}

void WGSliderControl::SetSelectedNotch(int notch) {
    m_selectedNotch = notch;
    Invalidate();
}

void WGSliderControl::SelectClosestNotch(CPoint local) {
    const int notch = WGGraphics::Slider_FindClosestNotch(GetClientRect().Width(), m_notchCount, local.x);
    // A drag calls this for each move; without this test the parent would be notified again while
    // the pointer stays near one notch. The notch is stored before Notify, so the receiver reads
    // the new one.
    if (notch == m_selectedNotch)
        return;
    m_selectedNotch = notch;
    Invalidate();
    Notify(kWGNotify_SliderNotchChanged);
}

void WGSliderControl::Draw(CDC* dc) {
    const CRect client = GetClientRect();
    WGGraphics::Slider_Draw(dc, client.TopLeft(), client.Width(), m_notchCount, m_selectedNotch, IsEnabled());
}

void WGSliderControl::OnLButtonDown(CPoint local) {
    SelectClosestNotch(local);
}

void WGSliderControl::OnLButtonMove(CPoint local) {
    SelectClosestNotch(local);
}
