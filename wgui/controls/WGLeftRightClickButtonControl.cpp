/*
 * Sends right-button presses, drags and releases down the left-button path, with m_rightClick
 * recording which button began the press. OnButtonTriggered reads that flag to choose the
 * notification.
 */
#include "wgui/controls/WGLeftRightClickButtonControl.h"

#include "wgui/controls/WGNotification.h"

WGLeftRightClickButtonControl::WGLeftRightClickButtonControl() = default;

void WGLeftRightClickButtonControl::OnLButtonDown(CPoint) {
    // The flag is set at the press because the shared release path receives only a point and could
    // not tell the buttons apart.
    m_rightClick = false;
    SetPressed(true);
}

void WGLeftRightClickButtonControl::OnRButtonDown(CPoint) {
    m_rightClick = true;
    SetPressed(true);
}

void WGLeftRightClickButtonControl::OnRButtonUp(CPoint local) {
    OnLButtonUp(local);
}

void WGLeftRightClickButtonControl::OnRButtonMove(CPoint local) {
    OnLButtonMove(local);
}

void WGLeftRightClickButtonControl::OnButtonTriggered() {
    if (m_rightClick)
        OnButtonTriggeredRightClick();
    else
        OnButtonTriggeredLeftClick();
}

void WGLeftRightClickButtonControl::OnButtonTriggeredLeftClick() {
    Notify(kWGNotify_LeftClickTriggered);
}

void WGLeftRightClickButtonControl::OnButtonTriggeredRightClick() {
    Notify(kWGNotify_RightClickTriggered);
}
