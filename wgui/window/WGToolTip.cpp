/*
 * Shows a small popup with a tool's text near the pointer. Callers report the tool under the
 * pointer through NotifyMouseOverTool, which shows the tip at once if one is visible or was hidden
 * a moment ago, and otherwise starts a timer that shows it later. The window text carries the
 * tip's text from ShowToolTip to OnPaint.
 */
#include "wgui/window/WGToolTip.h"

#include "platform/base/Clock.h"
#include "platform/framework/CPaintDC.h"

namespace {

constexpr const char* kClassName = "WGToolTip";
constexpr COLORREF kInkColour = RGB(32, 32, 16);
constexpr COLORREF kPaperColour = RGB(255, 255, 224);

// A window class with no class style, cursor, brush or icon.
bool RegisterToolTipClass() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.lpszClassName = kClassName;
    return ::RegisterClass(&windowClass) != 0;
}

} // namespace

int WGToolTip::s_offsetX = 10;
int WGToolTip::s_offsetY = 10;

WGToolTip::WGToolTip() = default;

WGToolTip::~WGToolTip() = default;

BOOL WGToolTip::Create(CWnd* parent) {
    // The static registers the class once, at the first Create. Its result is not tested here;
    // CreateEx fails if the class does not exist.
    [[maybe_unused]] static const bool registered = RegisterToolTipClass();
    if (!CreateEx(WS_EX_TOPMOST, kClassName, "ToolTip", WS_POPUP, CRect(0, 0, 100, 20), parent, 0))
        return FALSE;
    m_font.CreateFont(-12, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
    return TRUE;
}

void WGToolTip::Destroy() {
    DestroyWindow();
}

void WGToolTip::NotifyMouseOverTool(DWORD_PTR tool, const char* text) {
    // Without its window the tip has nothing to show, and a timer would belong to no window.
    if (!m_hWnd)
        return;
    if (tool == 0) {
        m_tool = 0;
        KillTimer(kShowTimer);
        // Hide only a visible tip: Hide stamps m_hideTime, and stamping it at every report of no
        // tool would keep renewing the time in which tips appear without delay.
        if (IsWindowVisible())
            Hide();
        return;
    }
    if (IsWindowVisible()) {
        if (tool != m_tool) {
            m_tool = tool;
            ShowToolTip(text);
        }
        return;
    }
    m_tool = tool;
    // Differences of tick counts stay right when the count wraps.
    if (GetTickCount() - m_hideTime < kReshowTime) {
        ShowToolTip(text);
        return;
    }
    m_pendingText = text;
    // Setting the timer again under the same id restarts it, so the delay counts from the latest
    // report.
    SetTimer(kShowTimer, kShowDelay);
}

void WGToolTip::ShowToolTip(const char* text) {
    CPoint position;
    ::GetCursorPos(&position);
    position.Offset(s_offsetX, s_offsetY);
    CClientDC dc(m_hWnd);
    CFont* previousFont = dc.SelectObject(&m_font);
    CRect measured;
    GetClientRect(&measured);
    // DT_CALCRECT only measures. The inset added next makes room for the 3 pixels that OnPaint
    // takes off each side, 1 for the frame and 2 for space.
    dc.DrawText(text, -1, &measured, DT_CALCRECT | DT_NOPREFIX);
    measured.InflateRect(kTextInset, kTextInset);
    SetWindowText(text);
    MoveWindow(position.x, position.y, measured.Width(), measured.Height(), TRUE);
    dc.SelectObject(previousFont);
    Invalidate();
    // Showing without activating leaves the keyboard focus where the user is working.
    ShowWindow(SW_SHOWNOACTIVATE);
}

void WGToolTip::Hide() {
    ShowWindow(SW_HIDE);
    m_hideTime = GetTickCount();
}

void WGToolTip::OnMouseMove(UINT, CPoint) {
    Hide();
}

void WGToolTip::OnTimer(UINT_PTR id) {
    if (id != kShowTimer)
        return;
    // Windows timers repeat until killed, and the tip is to be shown once.
    KillTimer(kShowTimer);
    ShowToolTip(m_pendingText);
}

void WGToolTip::OnPaint() {
    CPaintDC dc(m_hWnd);
    CFont* previousFont = dc.SelectObject(&m_font);
    CRect area;
    GetClientRect(&area);
    CString text;
    GetWindowText(text);
    dc.Draw3dRect(&area, kInkColour, kInkColour);
    area.DeflateRect(1, 1);
    dc.FillSolidRect(&area, kPaperColour);
    dc.SetTextColor(kInkColour);
    dc.SetBkMode(TRANSPARENT);
    area.DeflateRect(2, 2);
    dc.DrawText(text, &area, DT_NOPREFIX);
    dc.SelectObject(previousFont);
}
