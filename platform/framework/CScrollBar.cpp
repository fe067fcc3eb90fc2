/*
 * Creates a "ScrollBar" control and forwards to the window system's scroll functions with SB_CTL,
 * which selects the control's own bar instead of a window's standard ones.
 */
#include "platform/framework/CScrollBar.h"

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("ScrollBar", nullptr, style, rect, parent, id);
}

int CScrollBar::SetScrollPos(int position, BOOL redraw) {
    return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw);
}

int CScrollBar::GetScrollPos() const {
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL redraw) {
    ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw);
}

void CScrollBar::GetScrollRange(LPINT minimum, LPINT maximum) const {
    ::GetScrollRange(m_hWnd, SB_CTL, minimum, maximum);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
    // The size is filled in for the caller, but fMask has to be set by then to say which fields
    // count; info may not be null.
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
    info->cbSize = sizeof(SCROLLINFO);
    // Overwrites the caller's fMask, so only the mask argument decides which fields are fetched.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}
