#pragma once

// A horizontal slider with a fixed number of notches, one of them selected. A press or drag chooses
// the closest notch and, when that is another one, sends kWGNotify_SliderNotchChanged; the receiver
// reads GetSelectedNotch. A selected notch of -1 draws no thumb.

#include "wgui/controls/WGControl.h"

class WGUI_API WGSliderControl : public WGControl {
public:
    WGSliderControl();

    void SetNotchCount(int count);
    int GetNotchCount() const { return m_notchCount; }
    // No notification.
    void SetSelectedNotch(int notch);
    int GetSelectedNotch() const { return m_selectedNotch; }
    void SelectClosestNotch(CPoint local);

    void Draw(CDC* dc) override;
    void OnLButtonDown(CPoint local) override;
    void OnLButtonMove(CPoint local) override;

private:
    int m_notchCount = 10;
    int m_selectedNotch = 0;
};
