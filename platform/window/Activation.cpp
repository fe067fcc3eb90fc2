/*
 * Keeps the focus window, the active top-level window and the application's active state, and
 * sends the messages that go with each change. SetFocus may call Activate to bring up the window's
 * top level, and Activate calls SetFocus only with null, which does not activate in turn. Windows
 * are remembered by handle and looked up at each use, so one that is gone reads as null. Message
 * handlers may change all of this, so the new state is stored before sending and read again
 * afterwards.
 */
#include "platform/window/Activation.h"

#include "platform/base/ThreadId.h"
#include "platform/window/MessageSender.h"
#include "platform/window/UserInput.h"
#include "platform/window/UserMessages.h"
#include "platform/window/WindowPositioner.h"
#include "platform/window/WindowTable.h"

#include <utility>
#include <vector>

namespace user {

namespace {

// The shared pointer ends here, so the result is good only while something else owns the window.
Window* Resolve(HWND handle) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window && !window->IsGone() ? window.get() : nullptr;
}

bool IsWithin(const Window* candidate, const Window& root) {
    return candidate && (candidate == &root || candidate->IsDescendantOf(root));
}

HWND HandleOf(const Window* window) {
    return window ? window->handle : nullptr;
}

} // namespace

Activation& Activation::Instance() {
    static Activation activation;
    return activation;
}

Window* Activation::Focus() const {
    return Resolve(m_focus);
}

Window* Activation::Active() const {
    return Resolve(m_active);
}

HWND Activation::SetFocus(Window* window) {
    Window* old = Focus();
    if (window == old)
        return HandleOf(old);
    if (window && &window->TopLevel() != Active() && window->TopLevel().IsTopLevel())
        Activate(&window->TopLevel(), WA_ACTIVE);
    // Activation sends messages whose handlers may have moved the focus already, perhaps to this
    // very window.
    old = Focus();
    if (window == old)
        return HandleOf(old);
    m_focus = HandleOf(window);
    // Keeps the new window's object alive while the old one handles WM_KILLFOCUS.
    const std::shared_ptr<Window> keepNew = window ? window->shared_from_this() : nullptr;
    // A window may destroy itself when it loses the focus (an edit that closes on leaving), so its
    // handle is taken before it is told.
    const HWND oldHandle = HandleOf(old);
    if (old)
        Send(*old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(HandleOf(window)), 0);
    // The handler of WM_KILLFOCUS may have set the focus elsewhere; this window must then not be
    // told that it has it.
    if (window && Focus() == window)
        Send(*window, WM_SETFOCUS, reinterpret_cast<WPARAM>(oldHandle), 0);
    return oldHandle;
}

void Activation::SendActivateApp(bool active) const {
    // Collected first, because a handler may create or destroy windows and so change the desktop's
    // list during the loop.
    std::vector<std::shared_ptr<Window>> windows;
    const DWORD thread = GetCurrentThreadId();
    for (Window* topLevel : WindowTable::Instance().Desktop().children)
        if (topLevel->threadId == thread)
            windows.push_back(topLevel->shared_from_this());
    for (const auto& window : windows)
        Send(*window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

HWND Activation::Activate(Window* topLevel, WORD how) {
    Window* old = Active();
    if (topLevel == old)
        return HandleOf(old);
    // A disabled window is refused before anything changes, so the old one stays active.
    if (topLevel && !topLevel->IsEnabled())
        return nullptr;
    const std::shared_ptr<Window> keepNew = topLevel ? topLevel->shared_from_this() : nullptr;
    m_active = HandleOf(topLevel);
    if (old) {
        Send(*old, WM_NCACTIVATE, FALSE, 0);
        Send(*old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, old->IsMinimized()),
             reinterpret_cast<LPARAM>(HandleOf(topLevel)));
    }
    if (topLevel != nullptr && !m_applicationActive) {
        // Set before sending, so that an activation from within a handler does not announce the
        // application a second time.
        m_applicationActive = true;
        SendActivateApp(true);
    } else if (!topLevel && m_applicationActive) {
        m_applicationActive = false;
        SendActivateApp(false);
    }
    // The deactivation handlers may have destroyed the new window; keepNew makes it valid to ask.
    if (topLevel && !topLevel->IsGone()) {
        if (!WindowPositioner::IsOnTop(*topLevel))
            WindowPositioner::SetPosition(*topLevel, HWND_TOP, 0, 0, 0, 0,
                                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Send(*topLevel, WM_NCACTIVATE, TRUE, 0);
        Send(*topLevel, WM_ACTIVATE, MAKEWPARAM(how, topLevel->IsMinimized()),
             reinterpret_cast<LPARAM>(HandleOf(old)));
    }
    // Focus must not stay outside the active window, so it is dropped unless it lies within
    // topLevel.
    Window* focus = Focus();
    if (focus && (!topLevel || !IsWithin(focus, *topLevel)))
        SetFocus(nullptr);
    return HandleOf(old);
}

Window* Activation::NextToActivate(const Window& leaving) const {
    const auto usable = [&leaving](const Window* candidate) {
        return candidate && candidate != &leaving && !candidate->IsGone() &&
               candidate->HasStyle(WS_VISIBLE) && candidate->IsEnabled() && !candidate->IsOwnedBy(leaving) &&
               candidate->threadId == leaving.threadId;
    };
    // The owner comes first and may be minimized; the other windows are taken in list order and
    // must not be.
    if (usable(leaving.owner))
        return leaving.owner;
    for (Window* candidate : WindowTable::Instance().Desktop().children)
        if (usable(candidate) && !candidate->IsMinimized())
            return candidate;
    return nullptr;
}

void Activation::WindowGoesAway(Window& window) {
    if (IsWithin(Focus(), window))
        SetFocus(nullptr);
    Window* active = Active();
    if (active && (active == &window || active->IsOwnedBy(window)))
        Activate(NextToActivate(window), WA_ACTIVE);
    // Otherwise the application's next activation could choose the leaving window.
    if (Resolve(m_lastActive) == &window)
        m_lastActive = nullptr;
}

// Only the focus is taken away; a disabled window that is active stays active.
void Activation::WindowDisabled(Window& window) {
    if (IsWithin(Focus(), window))
        SetFocus(nullptr);
}

void Activation::SetApplicationActive(bool active) {
    if (active == m_applicationActive)
        return;
    if (active) {
        Activate(Resolve(std::exchange(m_lastActive, nullptr)), WA_ACTIVE);
        return;
    }
    // Saved before Activate clears m_active. m_applicationActive is left to Activate, which needs
    // its old value to send WM_ACTIVATEAPP.
    m_lastActive = m_active;
    Activate(nullptr, WA_INACTIVE);
}

// Sends no messages, so windows are not told that they lost focus or activation.
void Activation::Reset() {
    m_focus = m_active = m_lastActive = nullptr;
    m_applicationActive = false;
}

} // namespace user
