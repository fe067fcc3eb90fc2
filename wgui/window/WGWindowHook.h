#pragma once

// Takes a real window over for a drawn window. The window's host object offers every message to
// HookWndMsg before its own processing; the hook keeps a picture of the whole window in an
// off-screen bitmap and paints only from it, lets the system draw no frame or caption, answers hit
// tests from the drawn frame and caption strip, turns mouse and key messages into the drawn window's
// events (with its own capture and double-click rule) and commands into notification 1001, and
// shows the tooltips. The hook is a CWnd without a window of its own: it acts on the hooked window
// and handles the messages it takes through its own handlers.
//
// On the first non-client paint it converts the window's template controls (once per hook) and,
// for a top-level window, plays the zoom-in: the picture grows from a tenth of its size to the whole
// window around its centre.

#include "platform/framework/CWnd.h"
#include "wgui/image/BetterBitmap.h"
#include "wgui/window/WGToolTip.h"

class WGWindow;

class WGUI_API WGWindowHook : public CWnd {
public:
    // Presses this close in both axes, and this soon, make a double click.
    static constexpr int kDoubleClickDistance = 20;
    static constexpr DWORD kDoubleClickTime = 1000;

    explicit WGWindowHook(CWnd* hooked = nullptr);
    ~WGWindowHook() override;

    // Links the drawn window and the hook both ways; null unlinks the hook from its window.
    void SetDelegate(WGWindow* window);
    void SetHookedWindow(CWnd* window) { m_hookedWindow = window; }
    CWnd* GetHookedWindow() const { return m_hookedWindow; }
    void SetDialogResourceID(UINT id) { m_dialogResourceId = id; }
    void EnableZoomAppearance(bool enable) { m_zoomPending = enable; }
    bool IsZoomPending() const { return m_zoomPending; }
    // The hooked window's tooltip; without a window until the hooked window is made.
    WGToolTip& GetToolTip() { return m_toolTip; }

    // TRUE when the message was handled, with *result its answer; the host then does nothing more.
    virtual BOOL HookWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Converts the hooked window's Win32 controls into the drawn window, once; a window made again
    // from the template later only loses its Win32 controls.
    void ReplaceWin32Controls();
    bool HasReplacedControls() const { return m_controlsReplaced; }
    // For a new hook of a drawn window whose template was converted before.
    void SetControlsReplaced() { m_controlsReplaced = true; }
    void Invalidate();
    // A part of the window, in client coordinates.
    void InvalidateArea(const CRect& area);
    // The next paint redraws every control.
    void InvalidateComplete();
    CPoint GetPositionInScreen();
    void CancelCapture();

    // The double-click rule in steps: disarm; arm with a press; disarm on a move too far or too late;
    // whether a press now is the second of a double click.
    void InitDoubleClick();
    void ResetDoubleClick() { InitDoubleClick(); }
    void StartDoubleClick(CPoint point);
    void UpdateDoubleClick(CPoint point);
    bool TestDoubleClick(CPoint point);

    // The registered wheel message of older mice.
    static UINT GetWheelMessage();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void UpdateWindowImage();

    void OnNcCreate(const CREATESTRUCT* create);
    void OnWin32Command(WPARAM wParam);
    void OnNcCalcSize();
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnNcActivate();
    void OnPaint() override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnCaptureChanged(CWnd* window) override;
    LRESULT OnMouseLeave();
    void OnChar(UINT character, UINT repeat, UINT flags) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    LRESULT OnGetFont();
    LRESULT OnSetFont(WPARAM font);

private:
    // Whether the hook's own handlers take the message.
    static bool IsHandled(UINT message);
    // The point relative to the drawn window's top-left.
    CPoint Local(CPoint client) const;
    bool IsInWindow(CPoint client) const;
    // A press of the button (1 left, 2 right) inside the window takes the system capture; false, with
    // nothing done, while a button is held or outside the window.
    bool BeginPress(int button, CPoint point);
    // The release of the button that took the capture gives it back; false for any other.
    bool EndPress(int button);
    void PlayZoomIn();

    bool m_controlsReplaced = false;
    UINT m_dialogResourceId = 0;
    bool m_ownFrame = true;
    bool m_zoomPending = false;
    bool m_replacingNow = false;
    bool m_imageValid = false;
    BetterBitmap m_picture;
    // 0: no button held; 1: the left button; 2: the right button.
    int m_captureState = 0;
    bool m_mouseTracked = false;
    CPoint m_firstClickPoint;
    DWORD m_firstClickTime = 0;
    bool m_doubleClickArmed = false;
    CWnd* m_hookedWindow;
    HFONT m_font = nullptr;
    WGWindow* m_delegate = nullptr;
    WGToolTip m_toolTip;
};
