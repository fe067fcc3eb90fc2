#pragma once

// A label: its text, word-wrapped, in the device context's current font. Boxed labels sit on the
// panel picture inside a dark frame.

#include "wgui/controls/WGControl.h"

constexpr int kWGStaticTextRight = 1;
constexpr int kWGStaticTextCentred = 2;
constexpr int kWGStaticTextBoxed = 4;

class WGUI_API WGStaticTextControl : public WGControl {
public:
    WGStaticTextControl();

    static WGStaticTextControl* New(CRect rect, WGContainerControl* parent, const char* text, int flags,
                                    UINT id);
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }

    // Alignment from SS_RIGHT and SS_CENTER, boxed from WS_EX_CLIENTEDGE.
    void ReplaceControl(WGContainerControl* container, CWnd* win32Control) override;
    void Draw(CDC* dc) override;

    virtual COLORREF GetTextColor();

private:
    int m_flags = 0;
};
