#pragma once

// A drawn window living as a child window inside another real window: a drawn panel embedded where
// the library does not draw. Its real window is a WGChildWindowHost, a child window that offers every
// message to the hook first. A child window has no template, no saved layout, no frame of its own
// and no zoom-in; it draws with the font of the window it was put into (the system font when that
// has none), and gets keys only while its own window has the keyboard focus.

#include "platform/framework/CWnd.h"
#include "wgui/window/WGWindow.h"

class WGChildWindowHost;

class WGUI_API WGChildWindow : public WGWindow {
public:
    WGChildWindow();
    // Deletes the host (its window goes with it), then the controls.
    ~WGChildWindow() override;

    // The rectangle is in the parent's client coordinates; a window made before is destroyed first.
    // False, leaving no host, when the window cannot be made.
    bool Create(CWnd* parent, CRect rect);
    // Destroys the window and the host; nothing without a host.
    void Destroy();

    // Once, after the window was made.
    virtual void OnInitChildWindow();

private:
    WGChildWindowHost* m_host = nullptr;
};

class WGUI_API WGChildWindowHost : public CWnd {
public:
    explicit WGChildWindowHost(WGChildWindow* delegate);
    // Destroys the window while the hook still serves it, then deletes the hook.
    ~WGChildWindowHost() override;

    // The child window "WGChildWindow", visible, with the parent's font.
    bool CreateHostWindow(CWnd* parent, CRect rect);

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    WGWindowHook* m_hook;
};
