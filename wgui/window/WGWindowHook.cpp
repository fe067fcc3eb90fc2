/*
 * Stands between a real window's messages and its drawn window: HookWndMsg sorts them, OnWndMsg
 * and the framework's map call the handlers, and these call the delegate. Painting runs through
 * UpdateWindowImage, which brings the off-screen picture up to date before the zoom-in or OnPaint
 * copies it. Mouse input depends on m_captureState, set by BeginPress and cleared by EndPress or a
 * capture change, so that a press ends in either a release or a loss. The handlers use the
 * delegate and the hooked window unchecked, so both must be set before messages arrive.
 */
#include "wgui/window/WGWindowHook.h"

#include "platform/base/Clock.h"
#include "platform/framework/CPaintDC.h"
#include "wgui/controls/WGDummyControls.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGTextFieldControl.h"
#include "wgui/replacement/WGControlReplacement.h"
#include "wgui/window/WGWindow.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kNoButton = 0;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// Registered when the library loads.
const UINT g_wheelMessage = ::RegisterWindowMessage("MSWHEEL_ROLLMSG");

// The zoom-in starts at this percentage of the window's size.
constexpr int kZoomStart = 10;
constexpr int kZoomEnd = 100;

} // namespace

WGWindowHook::WGWindowHook(CWnd* hooked) : m_hookedWindow(hooked) {}

WGWindowHook::~WGWindowHook() {
    m_toolTip.Destroy();
    m_picture.DeleteObject();
    // The drawn window may outlive the hook; with its pointer cleared, its later calls find no
    // hook and do nothing.
    if (m_delegate)
        m_delegate->SetWindowHook(nullptr);
}

UINT WGWindowHook::GetWheelMessage() {
    return g_wheelMessage;
}

void WGWindowHook::SetDelegate(WGWindow* window) {
    // Null clears the hook's side only. WGWindow's destructor makes that call, when its own
    // pointer no longer matters.
    if (window)
        window->SetWindowHook(this);
    m_delegate = window;
}

BOOL WGWindowHook::HookWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    // This test stands for all handlers below, which use m_delegate without looking. Until a drawn
    // window is linked, the host handles everything itself.
    if (!m_delegate)
        return FALSE;
    switch (message) {
    case WM_NCCREATE:
        OnNcCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
        // FALSE lets the host carry on with the creation after the hook has read the styles and
        // title.
        return FALSE;
    case WM_NCDESTROY:
        m_toolTip.Destroy();
        return FALSE;
    case WM_SETTEXT:
        // The drawn caption shows the window's text; the window keeps it as well.
        if (m_delegate->GetNonClientFlags() & kWGNonClientCaption) {
            const auto* text = reinterpret_cast<const char*>(lParam);
            m_delegate->SetControlText(text ? text : "");
            // The caption lies outside the children that a partial redraw repaints.
            m_delegate->InvalidateAll();
        }
        return FALSE;
    case WM_COMMAND:
        // The host still handles the command: a dialog closes on IDOK and IDCANCEL.
        OnWin32Command(wParam);
        return FALSE;
    default:
        // A message outside the list goes straight back to the host, without passing through the
        // framework's map.
        return IsHandled(message) ? OnWndMsg(message, wParam, lParam, result) : FALSE;
    }
}

bool WGWindowHook::IsHandled(UINT message) {
    // A new handler needs its message here as well; without it HookWndMsg never lets the message
    // reach OnWndMsg.
    switch (message) {
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PAINT:
    case WM_NCHITTEST:
    case WM_NCACTIVATE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
    case WM_CAPTURECHANGED:
    case WM_MOUSELEAVE:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_SETCURSOR:
    case WM_GETFONT:
    case WM_SETFONT:
        return true;
    default:
        // The registered number is known only at run time, so it cannot be a case label.
        return message == g_wheelMessage;
    }
}

// The messages the framework's map does not name; the others reach the handlers through it.
BOOL WGWindowHook::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_NCCALCSIZE:
        OnNcCalcSize();
        return TRUE;
    case WM_NCPAINT:
        OnNcPaint();
        return TRUE;
    case WM_NCACTIVATE:
        *result = OnNcActivate();
        return TRUE;
    case WM_MOUSELEAVE:
        *result = OnMouseLeave();
        return TRUE;
    case WM_GETFONT:
        *result = OnGetFont();
        return TRUE;
    case WM_SETFONT:
        *result = OnSetFont(wParam);
        return TRUE;
    case WM_MOUSEWHEEL:
        *result = OnMouseWheel(wParam, lParam);
        return TRUE;
    default:
        if (message == g_wheelMessage) {
            *result = OnMouseWheel(wParam, lParam);
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
}

void WGWindowHook::OnNcCreate(const CREATESTRUCT* create) {
    const auto style = static_cast<DWORD>(create->style);
    // WS_CAPTION is made of two style bits, one of them WS_BORDER, so a plain nonzero test would
    // take a bordered window for a captioned one.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        m_delegate->ModifyNonClientFlags(kWGNonClientCaption, 0);
        // The name can be a resource number instead of a pointer, and reading that as text would
        // crash.
        const bool named = create->lpszName && !IS_INTRESOURCE(create->lpszName);
        m_delegate->SetControlText(named ? create->lpszName : "");
    }
    if (style & DS_MODALFRAME)
        m_delegate->ModifyNonClientFlags(kWGNonClientFrame, 0);
    const bool topLevel = !(style & WS_CHILD);
    m_ownFrame = topLevel;
    // Creation overwrites this flag, so EnableZoomAppearance takes effect only when called after
    // it and before the first non-client paint.
    m_zoomPending = topLevel;
    // The system draws no caption: the drawn window draws its own.
    if (topLevel)
        ::SetWindowLong(m_hookedWindow->GetSafeHwnd(), GWL_STYLE,
                        static_cast<LONG>(m_hookedWindow->GetStyle() & ~WS_CAPTION));
    m_toolTip.Create(m_hookedWindow);
}

void WGWindowHook::OnWin32Command(WPARAM wParam) {
    // The high word is the notification code and the low word the identifier: wParam 0x00000001 is
    // code 0 from IDOK. Other codes, such as an edit field's changes, are dropped.
    const WORD code = HIWORD(static_cast<DWORD>(wParam));
    // Menu items and buttons (0) and accelerators (1).
    if (code != 0 && code != 1)
        return;
    // The sender lives only until this method returns, so a receiver must not keep the pointer.
    WGCommandDummyControl sender;
    sender.SetControlID(LOWORD(static_cast<DWORD>(wParam)));
    m_delegate->ReceiveNotification(kWGNotify_Command, &sender);
}

// A dialog shown again makes its template's controls again; the drawn ones exist already, so the new
// Win32 children only go, after the saved layout has placed the window.
void WGWindowHook::ReplaceWin32Controls() {
    // While this is set, OnPaint draws nothing, so a half-converted window does not show.
    m_replacingNow = true;
    if (m_controlsReplaced)
        WGControlReplacement::DiscardWin32Controls(m_hookedWindow, m_dialogResourceId);
    else
        WGControlReplacement::ReplaceWin32Controls(m_hookedWindow, m_dialogResourceId, m_delegate, nullptr);
    m_replacingNow = false;
    m_controlsReplaced = true;
}

void WGWindowHook::Invalidate() {
    // Only asks for a paint. The picture stays valid, so UpdateWindowImage redraws just what the
    // drawn window reports as needing it.
    if (m_hookedWindow && m_hookedWindow->GetSafeHwnd())
        m_hookedWindow->InvalidateRect(nullptr, TRUE);
}

void WGWindowHook::InvalidateArea(const CRect& area) {
    if (m_hookedWindow && m_hookedWindow->GetSafeHwnd())
        m_hookedWindow->InvalidateRect(&area, TRUE);
}

void WGWindowHook::InvalidateComplete() {
    // Sends the next UpdateWindowImage through the full path, background included.
    m_imageValid = false;
    Invalidate();
}

CPoint WGWindowHook::GetPositionInScreen() {
    CPoint position = m_delegate->GetControlPosition();
    m_hookedWindow->ClientToScreen(&position);
    return position;
}

// Unlike EndPress, this leaves m_captureState set, so the capture change that follows reaches
// OnCaptureChanged as a lost press and the control is told.
void WGWindowHook::CancelCapture() {
    ::ReleaseCapture();
}

void WGWindowHook::InitDoubleClick() {
    m_doubleClickArmed = false;
}

void WGWindowHook::StartDoubleClick(CPoint point) {
    m_firstClickPoint = point;
    m_firstClickTime = GetTickCount();
    m_doubleClickArmed = true;
}

// Differences of tick counts stay right when the count wraps.
bool WGWindowHook::TestDoubleClick(CPoint point) {
    // The distance limit is exclusive and the time limit inclusive: after a press at (100, 100),
    // one at (119, 100) 1000 ms later counts, one at (120, 100) or after 1001 ms does not. Across
    // a wrap, 0x64 minus 0xFFFFFF00 gives 356 ms.
    return m_doubleClickArmed && std::abs(point.x - m_firstClickPoint.x) < kDoubleClickDistance &&
           std::abs(point.y - m_firstClickPoint.y) < kDoubleClickDistance &&
           GetTickCount() - m_firstClickTime <= kDoubleClickTime;
}

void WGWindowHook::UpdateDoubleClick(CPoint point) {
    // Disarming is final: a pointer that strays too far and comes back does not make a double
    // click with the earlier press.
    if (m_doubleClickArmed && !TestDoubleClick(point))
        InitDoubleClick();
}

CPoint WGWindowHook::Local(CPoint client) const {
    return client - m_delegate->GetControlPosition();
}

bool WGWindowHook::IsInWindow(CPoint client) const {
    // Takes client coordinates, as the control's rectangle already includes its position; a point
    // from Local would be shifted twice. The right and bottom edges count as outside.
    return m_delegate->GetControlRect().PtInRect(client) != FALSE;
}

void WGWindowHook::UpdateWindowImage() {
    CRect windowRect;
    m_hookedWindow->GetWindowRect(&windowRect);
    CRect client;
    m_hookedWindow->GetClientRect(&client);
    BITMAP picture{};
    // A missing picture or a changed window size calls for a new bitmap. The old content is then
    // worthless, and the drawn window takes the new client rectangle before it is drawn.
    if (!m_picture.GetSafeHandle() || !m_picture.GetBitmap(&picture) ||
        picture.bmWidth != windowRect.Width() || picture.bmHeight != windowRect.Height()) {
        m_picture.DeleteObject();
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        m_picture.CreateCompatible(&screen, windowRect.Width(), windowRect.Height());
        m_imageValid = false;
        m_delegate->SetControlRect(client);
    }
    // Nothing changed since the last drawing, so repeated paints cost only the copy.
    if (m_imageValid && !m_delegate->NeedsUpdating())
        return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const HGDIOBJ previousBitmap = dc.SelectObject(m_picture.GetSafeHandle());
    // Asked by message, so the answer is the font that OnSetFont stored; without one the device
    // context keeps its default font.
    const auto font = reinterpret_cast<HFONT>(m_hookedWindow->SendMessage(WM_GETFONT));
    const HGDIOBJ previousFont = font ? dc.SelectObject(font) : nullptr;
    // A valid picture only has its changed controls drawn over; a new or invalidated one is built
    // up from the background.
    if (m_imageValid) {
        m_delegate->Redraw(&dc);
    } else {
        m_delegate->DrawBackground(&dc, client);
        m_delegate->Draw(&dc);
    }
    if (previousFont)
        dc.SelectObject(previousFont);
    // A bitmap can be selected into only one device context at a time, and PlayZoomIn selects this
    // one into its own.
    dc.SelectObject(previousBitmap);
    m_imageValid = true;
}

// The proposed rectangle stays untouched and the answer is 0, which makes the whole window client
// area. The system thus leaves no room for a frame, and the picture of the window's size fits the
// client area.
void WGWindowHook::OnNcCalcSize() {}

void WGWindowHook::OnNcPaint() {
    // The controls are converted first, so that the picture, and the zoom-in made from it, already
    // shows the drawn ones.
    if (!m_controlsReplaced)
        ReplaceWin32Controls();
    UpdateWindowImage();
    if (m_zoomPending) {
        // Cleared before playing, so that another non-client paint does not start the zoom-in
        // again.
        m_zoomPending = false;
        PlayZoomIn();
    }
}

// The picture grows from a tenth of the window's size around its centre, by as many percent per step
// as milliseconds passed, and at least one, so that a clock that stands still cannot hold it up.
void WGWindowHook::PlayZoomIn() {
    CRect windowRect;
    m_hookedWindow->GetWindowRect(&windowRect);
    const int width = windowRect.Width();
    const int height = windowRect.Height();
    CDC picture;
    picture.CreateCompatibleDC(nullptr);
    const HGDIOBJ previousBitmap = picture.SelectObject(m_picture.GetSafeHandle());
    const CPoint centre(width / 2, height / 2);
    DWORD stepTime = GetTickCount();
    for (int percent = kZoomStart;;) {
        // Adding 50 rounds to the nearest pixel. A window of 300 by 200 starts at 30 by 20, spread
        // around (150, 100), so from (135, 90) to (165, 110).
        const int zoomedWidth = (width * percent + 50) / 100;
        const int zoomedHeight = (height * percent + 50) / 100;
        CRect zoomed(centre, centre);
        zoomed.InflateRect(zoomedWidth / 2, zoomedHeight / 2);
        {
            // Each step is shown as it is drawn.
            CWindowDC window(m_hookedWindow->GetSafeHwnd());
            window.StretchBlt(zoomed.left, zoomed.top, zoomed.Width(), zoomed.Height(), &picture, 0, 0, width,
                              height, SRCCOPY);
        }
        // Tested after the drawing, so the last step shown is the one at 100 percent.
        if (percent == kZoomEnd)
            break;
        const DWORD now = GetTickCount();
        // A step that took 16 ms goes from 10 to 26 percent; from 95 it is cut off at 100, which
        // the end test needs to meet exactly.
        percent = std::min(kZoomEnd, percent + static_cast<int>(std::max<DWORD>(1, now - stepTime)));
        stepTime = now;
    }
    picture.SelectObject(previousBitmap);
}

BOOL WGWindowHook::OnEraseBkgnd(CDC*) {
    // Claims the background as erased, so the system does not fill it and cause flicker before the
    // picture is copied.
    return TRUE;
}

BOOL WGWindowHook::OnNcActivate() {
    // TRUE lets the change of activation go on, while skipping the default processing that would
    // draw a system caption.
    return TRUE;
}

void WGWindowHook::OnPaint() {
    // Constructed even when nothing will be drawn: it validates the invalid area, which would
    // otherwise bring WM_PAINT again and again.
    CPaintDC dc(m_hookedWindow->GetSafeHwnd());
    if (m_replacingNow)
        return;
    // Controls may have changed since the last non-client paint. The whole picture is copied, but
    // the paint context clips it to the invalid area.
    UpdateWindowImage();
    ::DrawState(dc.GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_picture.GetSafeHandle()), 0, 0,
                0, 0, 0, DST_BITMAP);
}

LRESULT WGWindowHook::OnNcHitTest(CPoint point) {
    m_hookedWindow->ScreenToClient(&point);
    if (!IsInWindow(point))
        return HTNOWHERE;
    // HTCAPTION lets the system move the window by its drawn caption. Presses there arrive as
    // non-client messages, which the hook leaves to the host, so the controls see only those
    // answered with HTCLIENT.
    switch (m_delegate->GetNonClientItemAt(Local(point))) {
    case kWGNonClientNone:
        return HTCLIENT;
    case kWGNonClientCaptionItem:
        return HTCAPTION;
    case kWGNonClientFrameItem:
        return HTBORDER;
    default:
        return HTNOWHERE;
    }
}

bool WGWindowHook::BeginPress(int button, CPoint point) {
    // A second button pressed while the first is held is ignored, and so is its release, since
    // EndPress compares the button.
    if (m_captureState != kNoButton || !IsInWindow(point))
        return false;
    m_hookedWindow->SetCapture();
    m_captureState = button;
    return true;
}

// The state is cleared first, so that the capture change the release causes reports nothing.
bool WGWindowHook::EndPress(int button) {
    if (m_captureState != button)
        return false;
    m_captureState = kNoButton;
    ::ReleaseCapture();
    return true;
}

void WGWindowHook::OnLButtonDown(UINT, CPoint point) {
    if (!BeginPress(kLeftButton, point))
        return;
    const CPoint local = Local(point);
    if (TestDoubleClick(local)) {
        // Disarmed so that a third quick press begins anew: three presses give down, double click,
        // down.
        InitDoubleClick();
        m_delegate->Delegate_OnLButtonDblClick(local);
    } else {
        // Armed before the event goes out, so a handler that calls ResetDoubleClick has the last
        // word.
        StartDoubleClick(local);
        m_delegate->Delegate_OnLButtonDown(local);
    }
}

void WGWindowHook::OnLButtonDblClk(UINT flags, CPoint point) {
    // The system's own double click counts as an ordinary press; TestDoubleClick alone decides, by
    // the hook's limits.
    OnLButtonDown(flags, point);
}

void WGWindowHook::OnLButtonUp(UINT, CPoint point) {
    // The capture brings the release here even from outside the window; a release whose press was
    // not taken is dropped.
    if (EndPress(kLeftButton))
        m_delegate->Delegate_OnLButtonUp(Local(point));
}

// There is no right double click.
void WGWindowHook::OnRButtonDown(UINT, CPoint point) {
    // Done even when the press is refused, so a right press between two left ones keeps them from
    // making a double click.
    InitDoubleClick();
    if (BeginPress(kRightButton, point))
        m_delegate->Delegate_OnRButtonDown(Local(point));
}

void WGWindowHook::OnRButtonDblClk(UINT flags, CPoint point) {
    OnRButtonDown(flags, point);
}

void WGWindowHook::OnRButtonUp(UINT, CPoint point) {
    if (EndPress(kRightButton))
        m_delegate->Delegate_OnRButtonUp(Local(point));
}

void WGWindowHook::OnMouseMove(UINT, CPoint point) {
    const CPoint local = Local(point);
    // Comes before the returns for a held button, so the tip also follows the pointer during a
    // press. The control's address serves as its identity, and a control without tip text counts
    // as none.
    WGControl* tool = m_delegate->GetControlFromPoint(local);
    const char* tip = tool ? tool->GetToolTipText() : nullptr;
    m_toolTip.NotifyMouseOverTool(tip ? reinterpret_cast<DWORD_PTR>(tool) : 0, tip);
    if (m_captureState == kLeftButton) {
        UpdateDoubleClick(local);
        m_delegate->Delegate_OnLButtonMove(local);
        return;
    }
    if (m_captureState == kRightButton) {
        m_delegate->Delegate_OnRButtonMove(local);
        return;
    }
    const bool inside = IsInWindow(point);
    // Moves outside the drawn window's rectangle count as leaving it. Clearing the flag keeps a
    // later WM_MOUSELEAVE from reporting the same leave twice.
    if (!inside) {
        if (m_mouseTracked) {
            m_mouseTracked = false;
            m_delegate->Delegate_OnMouseLeave();
        }
        return;
    }
    // One request yields a single WM_MOUSELEAVE, so it is made again on each entry, not on each
    // move.
    if (!m_mouseTracked) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hookedWindow->GetSafeHwnd(), 0};
        _TrackMouseEvent(&track);
        m_mouseTracked = true;
    }
    UpdateDoubleClick(local);
    m_delegate->Delegate_OnMouseMove(local);
}

LRESULT WGWindowHook::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
    // The position is in screen coordinates and signed: on a monitor left of the main one a word
    // of 0xFFF6 means -10, not 65526.
    CPoint point(static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
                 static_cast<short>(HIWORD(static_cast<DWORD>(lParam))));
    m_hookedWindow->ScreenToClient(&point);
    const auto turn = static_cast<short>(HIWORD(static_cast<DWORD>(wParam)));
    // Only the sign of the turn counts: 120 is away from the user, -120 towards, and the size of
    // the turn is not passed on.
    m_delegate->Delegate_OnMouseWheel(point, turn >= 0 ? MouseWheelAwayFromUser : MouseWheelTowardsUser);
    return 0;
}

void WGWindowHook::OnCaptureChanged(CWnd*) {
    // EndPress has already set the state to no button, so an ordinary release does nothing here. A
    // button still noted means the capture was taken away or cancelled.
    const int state = std::exchange(m_captureState, kNoButton);
    if (state == kLeftButton) {
        InitDoubleClick();
        m_delegate->Delegate_OnLButtonCaptureLost();
    } else if (state == kRightButton) {
        m_delegate->Delegate_OnRButtonCaptureLost();
    }
}

LRESULT WGWindowHook::OnMouseLeave() {
    InitDoubleClick();
    // Without tracking, the leave was already told by OnMouseMove or the pointer never came in.
    if (m_mouseTracked) {
        m_mouseTracked = false;
        m_delegate->Delegate_OnMouseLeave();
        m_toolTip.NotifyMouseOverTool(0, "");
    }
    return 0;
}

void WGWindowHook::OnChar(UINT character, UINT, UINT) {
    m_delegate->Delegate_OnKey(static_cast<int>(character));
}

void WGWindowHook::OnKeyDown(UINT key, UINT, UINT) {
    // Virtual keys are mapped to edit keys first, while OnChar passes characters unchanged; both
    // arrive at the focus control through the same Delegate_OnKey.
    m_delegate->Delegate_OnKey(WGMapVirtualKeyToEditKey(static_cast<int>(key)));
}

BOOL WGWindowHook::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(m_delegate->GetCursor());
    // TRUE ends the processing; otherwise the default handling could put the window class's cursor
    // back.
    return TRUE;
}

LRESULT WGWindowHook::OnGetFont() {
    return reinterpret_cast<LRESULT>(m_font);
}

LRESULT WGWindowHook::OnSetFont(WPARAM font) {
    // Only the handle is kept: the hook does not delete the font, so it must stay alive while in
    // use. No redraw is started either; the new font shows when controls are next drawn.
    m_font = reinterpret_cast<HFONT>(font);
    return 0;
}
