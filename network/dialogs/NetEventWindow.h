#pragma once

#include "platform/framework/CStatic.h"

// A hidden child of a modal dialog that network events wake with a double click while the dialog's
// own message loop holds the interface thread. Its destruction gives the event target back.
class NetEventWindow : public CStatic {
public:
    static constexpr UINT kWindowId = 0xFFFF;
    static constexpr UINT kWakeMessage = WM_LBUTTONDBLCLK;

    // Makes the window; when that works the events wake it from then on, and those already
    // waiting run at once.
    bool Create(CWnd* parent);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
