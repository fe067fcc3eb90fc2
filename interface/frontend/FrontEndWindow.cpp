/*
 * Gives the child windows their closing path: OnClose leads to DestroyWindow, which notifies the
 * observers, and PostNcDestroy then deletes the object, so it must be made with new.
 */
#include "interface/frontend/FrontEndWindow.h"

#include "platform/base/CRect.h"
#include "platform/window/User.h"

BOOL FrontEndWindow::DestroyWindow() {
    // The notice goes out first, while window and object both still exist.
    Notify(kWindowClosed, static_cast<CWnd*>(this));
    return CWnd::DestroyWindow();
}

void FrontEndWindow::RegisterChildClass(const char* className, HCURSOR cursor) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = className;
    ::RegisterClass(&windowClass);
}

bool FrontEndWindow::CreateChild(const char* className, CWnd* parent) {
    CRect client;
    parent->GetClientRect(&client);
    return CreateEx(0, className, "", WS_CHILD | WS_VISIBLE, client, parent, 0) != FALSE;
}

void FrontEndWindow::OnClose() {
    DestroyWindow();
}

void FrontEndWindow::PostNcDestroy() {
    delete this;
}
