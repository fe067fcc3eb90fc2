#pragma once

// The framework's device contexts of a window: CPaintDC between BeginPaint and EndPaint (for
// WM_PAINT), CClientDC over the client area and CWindowDC over the whole window; a null window gives
// the screen to the latter two. Each gives its DC back when destroyed. They take the window's handle:
// the framework's CWnd* constructors come with CWnd. A DC the window system cannot give leaves the
// object without one.

#include "platform/framework/CDC.h"
#include "platform/window/UserPaint.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND window);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(HWND window);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(HWND window);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
