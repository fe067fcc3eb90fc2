#pragma once

// The focus window and the active window, and the application's own active state (which the back end
// changes when the device focus comes and goes). The interface thread's state; windows are held by
// handle, so a destroyed window is simply no longer found.

#include "platform/window/Window.h"

namespace user {

class Activation {
public:
    static Activation& Instance();

    Window* Focus() const;
    Window* Active() const;
    // SetFocus's work (null removes the focus); activates the window's top-level window first.
    // Answers the previous focus window.
    HWND SetFocus(Window* window);
    // Activates a top-level window (null: none); how is WA_ACTIVE or WA_CLICKACTIVE. A disabled window
    // is refused (null). Answers the previous active window.
    HWND Activate(Window* topLevel, WORD how);
    // The window is hidden or destroyed: the focus leaves it and its descendants, and the activation
    // passes to its owner or the next visible top-level window.
    void WindowGoesAway(Window& window);
    // The window is disabled: the focus leaves it and its descendants.
    void WindowDisabled(Window& window);
    void SetApplicationActive(bool active);
    bool IsApplicationActive() const { return m_applicationActive; }
    void Reset();

private:
    void SendActivateApp(bool active) const;
    Window* NextToActivate(const Window& leaving) const;

    HWND m_focus = nullptr;
    HWND m_active = nullptr;
    HWND m_lastActive = nullptr;
    bool m_applicationActive = false;
};

} // namespace user
