/*
 * Answers WM_SETFONT and WM_GETFONT from a member and reports them as handled, so CDialog does not
 * see them; other messages go on to CDialog.
 */
#include "wgui/replacement/WGFontSettingDummyDialog.h"

WGFontSettingDummyDialog::WGFontSettingDummyDialog() = default;

BOOL WGFontSettingDummyDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        *result = 0;
        return TRUE;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(m_font);
        return TRUE;
    default:
        return CDialog::OnWndMsg(message, wParam, lParam, result);
    }
}
