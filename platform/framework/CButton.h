#pragma once

// The framework's button: a CWnd of the "Button" class (push button, check box, radio button or group
// box by its style).

#include "platform/framework/CWnd.h"

class CButton : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    // TRUE shows the button pushed.
    void SetState(BOOL highlight);
    // The BS_ type and flags of the window's style.
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};
