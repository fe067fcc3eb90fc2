#pragma once

// A push button that tells a left from a right click: a right press, drag and release follow the same
// rule as a left one, and the trigger sends kWGNotify_LeftClickTriggered or
// kWGNotify_RightClickTriggered.

#include "wgui/controls/WGButtonControl.h"

class WGUI_API WGLeftRightClickButtonControl : public WGButtonControl {
public:
    WGLeftRightClickButtonControl();

    void OnLButtonDown(CPoint local) override;
    void OnRButtonDown(CPoint local) override;
    void OnRButtonUp(CPoint local) override;
    void OnRButtonMove(CPoint local) override;
    void OnButtonTriggered() override;

    virtual void OnButtonTriggeredLeftClick();
    virtual void OnButtonTriggeredRightClick();

private:
    bool m_rightClick = false;
};
