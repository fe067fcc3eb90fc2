#pragma once

// The frontage or depth of a task in the task edit pane: a button that steps through the usual
// widths, up with a left click and down with a right click, or shows "Auto" while the width is left
// to the staff.

#include "wgui/controls/WGLeftRightClickButtonControl.h"

#include <cstdint>

class KVFrontageDepthControl : public WGLeftRightClickButtonControl {
public:
    // Sent to the parent, with the control as sender, after every click.
    static const int kNotifyFrontageDepthChanged;

    KVFrontageDepthControl();

    void SetAuto(bool automatic);
    bool IsAuto() const { return m_auto; }
    // Metres.
    void SetValue(int32_t metres);
    int32_t GetValue() const { return m_value; }

    void OnButtonTriggeredLeftClick() override;
    void OnButtonTriggeredRightClick() override;

private:
    void UpdateText();
    // A click while automatic starts from nothing.
    void LeaveAuto();
    void Changed();

    int32_t m_value = 300;
    bool m_auto = false;
};
