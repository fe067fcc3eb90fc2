/*
 * Ties a window's DC to an object's lifetime: constructors obtain and attach it, destructors
 * detach it and hand it back to the window system.
 */
#include "platform/framework/CPaintDC.h"

CPaintDC::CPaintDC(HWND window) : m_hWnd(window) {
    Attach(::BeginPaint(window, &m_ps));
}

CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(HWND window) : m_hWnd(window) {
    Attach(::GetDC(window));
}

CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(HWND window) : m_hWnd(window) {
    Attach(::GetWindowDC(window));
}

CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
