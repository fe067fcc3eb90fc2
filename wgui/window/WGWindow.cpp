/*
 * Passes the hook's mouse and key events on to single controls in the tree and passes redraw
 * requests back down to the hook. Three pointers carry the state between events: the control
 * holding the press, the control under the pointer and the control taking keys. A press sets the
 * first through Capture, moves with a button held follow it, and the release or loss takes it out
 * before the control is told. Controls that hide or are destroyed must be reported through the
 * Notify methods, or these pointers would outlive them.
 */
#include "wgui/window/WGWindow.h"

#include "platform/framework/CWnd.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/skin/WGCursor.h"
#include "wgui/window/WGWindowHook.h"

#include <utility>

namespace {

// A null control lies inside nothing, so callers can pass any of the three pointers without
// testing it first.
bool IsIn(const WGControl* control, const WGControl* container) {
    return control && control->IsContainedIn(container);
}

} // namespace

WGWindow::WGWindow() = default;

WGWindow::~WGWindow() {
    // The hook keeps a plain pointer to this window and would go on sending it events after its
    // destruction.
    if (m_hook)
        m_hook->SetDelegate(nullptr);
}

CWnd* WGWindow::GetWindow() {
    return m_hook ? m_hook->GetHookedWindow() : nullptr;
}

void WGWindow::SetWindowSize(CSize size) {
    CWnd* window = GetWindow();
    if (!window)
        return;
    WINDOWPLACEMENT placement{};
    // GetWindowPlacement fails unless length holds the structure's size beforehand.
    placement.length = sizeof placement;
    ::GetWindowPlacement(window->GetSafeHwnd(), &placement);
    // The corner is that of the normal, restored rectangle, so for a maximized or minimized window
    // it is not the corner now on screen.
    window->MoveWindow(placement.rcNormalPosition.left, placement.rcNormalPosition.top, size.cx, size.cy,
                       TRUE);
}

void WGWindow::EnableZoomAppearance(bool enable) {
    if (m_hook)
        m_hook->EnableZoomAppearance(enable);
}

CPoint WGWindow::GetPositionInScreen() {
    return m_hook ? m_hook->GetPositionInScreen() + GetControlPosition() : GetControlPosition();
}

void WGWindow::Invalidate() {
    if (!m_hook)
        return;
    // A child is set only while InvalidateControl runs; at other times the whole client area is
    // invalidated.
    if (m_invalidatedChild)
        m_hook->InvalidateArea(
            CRect(m_invalidatedChild->GetPositionInWindow(), m_invalidatedChild->GetControlSize()));
    else
        m_hook->Invalidate();
}

void WGWindow::InvalidateControl(WGControl* control) {
    // Set just for the base call, so that an Invalidate made within it is narrowed to this child;
    // left set, later calls would repaint too little.
    m_invalidatedChild = control;
    WGContainerControl::InvalidateControl(control);
    m_invalidatedChild = nullptr;
}

HICON WGWindow::GetCursor() {
    // The hover control can be this window itself, and asking it would call this method again
    // without end.
    if (m_hoverControl && m_hoverControl != this) {
        const HICON cursor = m_hoverControl->GetCursor();
        if (cursor != kWGNoCursor)
            return cursor;
    }
    return WGCursor::GetStandardCursor(WGStandardCursorArrow);
}

void WGWindow::ReceiveNotification(int code, WGControl* sender) {
    // The command goes to the button's direct parent, and the trigger itself stops here. A trigger
    // without a sender or parent takes the base's way.
    if (code == kWGNotify_ButtonTriggered && sender && sender->GetParent()) {
        sender->GetParent()->ReceiveNotification(kWGNotify_Command, sender);
        return;
    }
    WGContainerControl::ReceiveNotification(code, sender);
}

void WGWindow::ReleaseMouseFrom(WGControl* control) {
    if (IsIn(m_capturedControl, control)) {
        // The capture change that follows at once ends the press through the capture-lost path.
        if (m_hook)
            m_hook->CancelCapture();
        // With a hook, the capture-lost path has normally emptied the pointer by now; without one,
        // nothing else would clear it.
        if (IsIn(m_capturedControl, control))
            m_capturedControl = nullptr;
    }
    if (IsIn(m_hoverControl, control))
        LeaveHoverControl();
}

void WGWindow::LeaveHoverControl() {
    // Emptied before the call, so that a handler leading back here finds no hover control and the
    // leave is told once.
    if (WGControl* hover = std::exchange(m_hoverControl, nullptr))
        hover->OnMouseLeave();
}

void WGWindow::Notify_ControlDestroyed(WGControl* control) {
    WGContainerControl::Notify_ControlDestroyed(control);
    // This may still call the capture-lost and leave handlers of the control or of one inside it,
    // so the notification must come while they can be called.
    ReleaseMouseFrom(control);
    if (IsIn(m_focusControl, control))
        m_focusControl = nullptr;
}

void WGWindow::Notify_ControlVisibilityChanged(WGControl* control) {
    WGContainerControl::Notify_ControlVisibilityChanged(control);
    if (control->IsVisible())
        return;
    ReleaseMouseFrom(control);
    // The pointer is already null when OnLoseFocus runs, so keys or focus requests arising there
    // do not meet the hidden control.
    if (IsIn(m_focusControl, control))
        std::exchange(m_focusControl, nullptr)->OnLoseFocus();
}

void WGWindow::Notify_WantFocus(WGControl* control) {
    if (control == m_focusControl)
        return;
    // The old control is told while it still counts as the focus control. The new one gets no
    // call, and null simply leaves the window without focus.
    if (m_focusControl)
        m_focusControl->OnLoseFocus();
    m_focusControl = control;
}

WGControl* WGWindow::Capture(CPoint point) {
    WGControl* control = GetControlFromPoint(point);
    // On failure the captured control stays as it was.
    if (!control || !control->IsEnabled())
        return nullptr;
    m_capturedControl = control;
    return control;
}

WGControl* WGWindow::TakeCapturedControl() {
    // Callers tell the control only after this, so HasGotCapture is already false in its release
    // and loss handlers.
    return std::exchange(m_capturedControl, nullptr);
}

void WGWindow::Delegate_OnLButtonDown(CPoint point) {
    // Controls get points relative to their own corner: a press at (50, 40) on a control at (30,
    // 30) arrives as (20, 10).
    if (WGControl* control = Capture(point))
        control->OnLButtonDown(point - control->GetPositionInWindow());
    else
        TellDisabledPress(point);
}

void WGWindow::TellDisabledPress(CPoint point) {
    // Runs only after Capture found no enabled control, so a control found here is a disabled one.
    if (WGControl* disabled = GetControlFromPoint(point))
        disabled->OnDisabledLButtonDown();
}

void WGWindow::Delegate_OnLButtonDblClick(CPoint point) {
    if (WGControl* control = Capture(point))
        control->OnLButtonDblClick(point - control->GetPositionInWindow());
    else
        TellDisabledPress(point);
}

void WGWindow::Delegate_OnRButtonDown(CPoint point) {
    if (WGControl* control = Capture(point))
        control->OnRButtonDown(point - control->GetPositionInWindow());
}

void WGWindow::Delegate_OnLButtonMove(CPoint point) {
    // The pointer may have left the control during the press, so the point can be negative: (10,
    // 40) for a control at (30, 30) gives (-20, 10).
    if (m_capturedControl)
        m_capturedControl->OnLButtonMove(point - m_capturedControl->GetPositionInWindow());
}

void WGWindow::Delegate_OnRButtonMove(CPoint point) {
    if (m_capturedControl)
        m_capturedControl->OnRButtonMove(point - m_capturedControl->GetPositionInWindow());
}

void WGWindow::Delegate_OnLButtonUp(CPoint point) {
    if (WGControl* control = TakeCapturedControl())
        control->OnLButtonUp(point - control->GetPositionInWindow());
}

void WGWindow::Delegate_OnRButtonUp(CPoint point) {
    if (WGControl* control = TakeCapturedControl())
        control->OnRButtonUp(point - control->GetPositionInWindow());
}

void WGWindow::Delegate_OnLButtonCaptureLost() {
    // No point is passed, and the control hears a loss instead of a release, so it can drop the
    // press without acting on it.
    if (WGControl* control = TakeCapturedControl())
        control->OnLButtonCaptureLost();
}

void WGWindow::Delegate_OnRButtonCaptureLost() {
    if (WGControl* control = TakeCapturedControl())
        control->OnRButtonCaptureLost();
}

void WGWindow::Delegate_OnMouseLeave() {
    LeaveHoverControl();
}

void WGWindow::Delegate_OnMouseMove(CPoint point) {
    WGControl* control = GetControlFromPoint(point);
    // The old control is left before the new one is tested, so moving onto a disabled control or
    // onto none still ends the hover.
    if (m_hoverControl && m_hoverControl != control)
        LeaveHoverControl();
    if (!control || !control->IsEnabled())
        return;
    m_hoverControl = control;
    control->OnMouseMove(point - control->GetPositionInWindow());
}

// The point is given relative to the control's rectangle in its own container.
void WGWindow::Delegate_OnMouseWheel(CPoint point, MouseWheelDirectionType direction) {
    // The wheel goes to the control under the pointer, whichever control has the focus or the
    // capture.
    WGControl* control = GetControlFromPoint(point);
    if (control && control->IsEnabled())
        control->OnMouseWheel(point - control->GetControlPosition(), direction);
}

void WGWindow::Delegate_OnKey(int code) {
    if (m_focusControl)
        m_focusControl->OnKey(code);
}
