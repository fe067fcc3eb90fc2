/*
 * Draws underlined link text and, when triggered, passes a web address to the shell. The address
 * is m_url, or the control's text while m_url is empty, and its scheme is checked before anything
 * is opened. The main window is minimised only after the shell reports success.
 */
#include "wgui/controls/WGLinkButtonControl.h"

#include "platform/base/Shell.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CWnd.h"
#include "wgui/skin/WGCursor.h"

namespace {

constexpr UINT kLinkId = 4294967295u;

// Only web addresses go to the browser: the shell would open a file or a program just as willingly.
bool IsWebAddress(const CString& target) {
    CString scheme = target.Left(8);
    scheme.MakeLower();
    return scheme.Left(7) == "http://" || scheme == "https://";
}

void MinimiseMainWindow() {
    if (CWinApp* application = AfxGetApp(); application && application->m_pMainWnd)
        application->m_pMainWnd->ShowWindow(SW_MINIMIZE);
}

} // namespace

WGLinkButtonControl::WGLinkButtonControl() = default;

void WGLinkButtonControl::Create(CRect rect, WGContainerControl* parent, const char* text) {
    WGControl::Create(rect, parent, text, kLinkId);
}

void WGLinkButtonControl::SetURL(const char* url) {
    m_url = url;
}

void WGLinkButtonControl::SetFont(CFont* font) {
    m_font = font;
    Invalidate();
}

void WGLinkButtonControl::SetColor(COLORREF colour) {
    m_colour = colour;
    Invalidate();
}

void WGLinkButtonControl::ReplaceControl(WGContainerControl* container, CWnd* win32Control) {
    WGControl::ReplaceControl(container, win32Control);
    // Runs after the base call, which fills m_text from the template. An address set earlier is
    // kept.
    if (m_url.IsEmpty())
        m_url = m_text;
}

void WGLinkButtonControl::Draw(CDC* dc) {
    if (m_text.IsEmpty())
        return;
    CFont* previousFont = m_font ? dc->SelectObject(m_font) : nullptr;
    dc->SetTextColor(m_colour);
    dc->SetBkMode(TRANSPARENT);
    CRect area = GetClientRect();
    // The measuring pass draws nothing but fits area to the text, so the underline below spans the
    // text and not the whole control.
    dc->DrawText(m_text, &area, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    dc->DrawText(m_text, &area, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    CPen underline(PS_SOLID, 0, m_colour);
    CPen* previousPen = dc->SelectObject(&underline);
    dc->MoveTo(area.left, area.bottom - 2);
    dc->LineTo(area.right, area.bottom - 2);
    // The pen is a local object and must be out of the device context before it is destroyed at
    // the end of the function.
    if (previousPen)
        dc->SelectObject(previousPen);
    if (previousFont)
        dc->SelectObject(previousFont);
}

void WGLinkButtonControl::OnMouseMove(CPoint) {
    // Moves keep arriving while the pointer is over the link, so only the first one causes a
    // repaint.
    if (m_hover)
        return;
    m_hover = true;
    Invalidate();
}

void WGLinkButtonControl::OnMouseLeave() {
    if (!m_hover)
        return;
    m_hover = false;
    Invalidate();
}

HICON WGLinkButtonControl::GetCursor() {
    return WGCursor::GetStandardCursor(WGStandardCursorHand);
}

void WGLinkButtonControl::OnButtonTriggered() {
    const CString& target = m_url.IsEmpty() ? m_text : m_url;
    if (!IsWebAddress(target))
        return;
    // ShellExecute reports success with a value above 32; lower values are error codes, and the
    // main window then stays as it is.
    constexpr INT_PTR kOpened = 32;
    const HINSTANCE result = ShellExecute(nullptr, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > kOpened)
        MinimiseMainWindow();
}
