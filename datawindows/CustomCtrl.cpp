/*
 * Ties a control object's life to its window: subclassing attaches it, WindowProc keeps the font,
 * and the end of the window deletes it.
 */
#include "datawindows/CustomCtrl.h"

LRESULT CustomCtrl::AttachAndDispatch(CustomCtrl* control, HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
    // Without the subclassing PostNcDestroy would never run for this object, so it is deleted
    // here.
    if (!control->SubclassWindow(window)) {
        delete control;
        return ::DefWindowProc(window, message, wParam, lParam);
    }
    return FrameworkWindowProcedure(window, message, wParam, lParam);
}

LRESULT CustomCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // A nonzero lParam is the sender's request to redraw at once.
        if (lParam)
            Invalidate();
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CustomCtrl::PostNcDestroy() {
    delete this;
}
