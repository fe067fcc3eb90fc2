/*
 * Hands network event wake-ups to an empty-sized child window while it exists and runs the waiting
 * main-thread calls at each wake.
 */
#include "network/dialogs/NetEventWindow.h"

#include "network/events/NetEvent.h"

bool NetEventWindow::Create(CWnd* parent) {
    if (!CStatic::Create("netevents", WS_CHILD, CRect(0, 0, 0, 0), parent, kWindowId))
        return false;
    // Pushed before the new target is set, so the pop at WM_DESTROY can undo it.
    PushNetEventTarget();
    SetNetEventTarget(m_hWnd, kWakeMessage);
    RunMainThreadCalls();
    return true;
}

BOOL NetEventWindow::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == kWakeMessage) {
        RunMainThreadCalls();
        if (result)
            *result = 0;
        return TRUE;
    }
    if (message == WM_DESTROY)
        PopNetEventTarget();
    return CStatic::OnWndMsg(message, wParam, lParam, result);
}
