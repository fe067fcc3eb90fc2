#pragma once

// The top container of a tree of drawn controls that fills a real window, served by a WGWindowHook.
// It routes the hook's events: presses to the enabled control under the pointer, which then holds
// the mouse until the release; moves without a button to the hover control; keys to the focus
// control. A button's trigger (1101) reaches the window and is sent on as the command 1001 with the
// button as sender, so drawn buttons and real commands arrive alike. Hiding or destroying a control
// drops the capture and hover held by it or by anything inside it; hiding takes the focus with
// OnLoseFocus, destroying takes it silently. Its rectangle is the hooked window's client area.

#include "wgui/controls/WGContainerControl.h"

class CWnd;
class WGWindowHook;

class WGUI_API WGWindow : public WGContainerControl {
public:
    WGWindow();
    ~WGWindow() override;

    bool HasGotCapture() const { return m_capturedControl != nullptr; }
    // The hooked window; null without a hook.
    CWnd* GetWindow();
    // The hook serving the window, for a complete redraw (InvalidateComplete); null without one.
    WGWindowHook* GetWindowHook() const { return m_hook; }
    // Keeps the window's top-left corner.
    void SetWindowSize(CSize size);
    void EnableZoomAppearance(bool enable);

    CPoint GetPositionInScreen() override;
    HICON GetCursor() override;
    void ReceiveNotification(int code, WGControl* sender) override;
    void Notify_ControlDestroyed(WGControl* control) override;
    void Notify_ControlVisibilityChanged(WGControl* control) override;
    void Notify_WantFocus(WGControl* control) override;
    // Only the control's part of the real window is invalidated, so that the paint copies no more of
    // the picture than changed.
    void InvalidateControl(WGControl* control) override;

    // The hook's events, in window coordinates.
    void Delegate_OnLButtonDown(CPoint point);
    void Delegate_OnLButtonDblClick(CPoint point);
    void Delegate_OnLButtonMove(CPoint point);
    void Delegate_OnLButtonUp(CPoint point);
    void Delegate_OnRButtonDown(CPoint point);
    void Delegate_OnRButtonMove(CPoint point);
    void Delegate_OnRButtonUp(CPoint point);
    void Delegate_OnLButtonCaptureLost();
    void Delegate_OnRButtonCaptureLost();
    void Delegate_OnMouseLeave();
    void Delegate_OnMouseMove(CPoint point);
    void Delegate_OnMouseWheel(CPoint point, MouseWheelDirectionType direction);
    // Dropped without a focus control.
    void Delegate_OnKey(int code);
    WGControl* GetFocusControl() const { return m_focusControl; }

private:
    friend class WGWindowHook;

    void Invalidate() override;
    void SetWindowHook(WGWindowHook* hook) { m_hook = hook; }
    // A press on a disabled control is told to it, so that it may say why it takes none.
    void TellDisabledPress(CPoint point);
    // The enabled control under the point, made the captured control; null when there is none.
    WGControl* Capture(CPoint point);
    // Clears the captured control and gives it back.
    WGControl* TakeCapturedControl();
    // A control going away or hiding: the capture and hover held inside it end.
    void ReleaseMouseFrom(WGControl* control);
    void LeaveHoverControl();

    WGWindowHook* m_hook = nullptr;
    // The child being invalidated while the container's invalidation runs.
    WGControl* m_invalidatedChild = nullptr;
    WGControl* m_capturedControl = nullptr;
    WGControl* m_hoverControl = nullptr;
    WGControl* m_focusControl = nullptr;
};
