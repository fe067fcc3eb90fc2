#pragma once

// The framework's multiple-document child frame, as far as the program uses it: a child window of
// its parent frame's client area, of which one among its siblings is the active one. Activating a
// frame sends WM_MDIACTIVATE to the frame that loses the activation and to the one that gains it,
// both with wParam the frame deactivated and lParam the frame activated; a frame made is activated,
// and when the active frame goes its topmost remaining sibling takes its place.

#include "platform/framework/CWnd.h"

class CMDIChildWnd : public CWnd {
public:
    static constexpr DWORD kDefaultStyle =
        WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE;

    CMDIChildWnd() = default;
    ~CMDIChildWnd() override;

    using CWnd::Create;
    // A child of parent (whose client area stands in for the frame's client window) with the style
    // PreCreateWindow settles on; activated when made.
    virtual BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent);

    // Makes this frame the active one among its siblings and brings it to the top.
    void MDIActivate();
    bool IsActiveChild() const;
    // The active child frame of the parent window; null when it has none.
    static CMDIChildWnd* GetActiveChild(HWND parent);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // activate: whether this frame gains the activation; the frames that gain and lose it.
    virtual void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
    void OnDestroy() override;

private:
    static void ChangeActive(HWND parent, HWND from, HWND to);
    HWND m_parent = nullptr;
};
