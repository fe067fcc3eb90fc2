#pragma once

// A control of a window class of the program's own, which dialog templates name by class. The class's
// procedure attaches a new object of the control's type to any window of the class that has none, on
// its first message; the object keeps the font it is given and deletes itself after its window's last
// message.

#include "platform/framework/CWnd.h"

class CustomCtrl : public CWnd {
public:
    // The window procedure of a class whose windows are controls of type Control.
    template <class Control>
    static LRESULT ClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (CWnd::FromHandlePermanent(window))
            return ::DefWindowProc(window, message, wParam, lParam);
        return AttachAndDispatch(new Control, window, message, wParam, lParam);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    static LRESULT AttachAndDispatch(CustomCtrl* control, HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam);

    HFONT m_font = nullptr;
};
