#pragma once

// A check box: a push button whose trigger toggles its check mark and sends
// kWGNotify_CheckBoxToggled. The program's SetChecked sends nothing.

#include "wgui/controls/WGButtonControl.h"

class WGUI_API WGCheckBoxControl : public WGButtonControl {
public:
    WGCheckBoxControl();

    void SetChecked(bool checked);
    bool IsChecked() const { return m_checked; }

    void Draw(CDC* dc) override;
    void OnButtonTriggered() override;

private:
    bool m_checked = false;
};
