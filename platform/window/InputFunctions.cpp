// The input functions of the platform: capture, leave tracking, focus and activation, key states and
// cursors.
#include "platform/backend/Backend.h"
#include "platform/base/LastError.h"
#include "platform/window/Activation.h"
#include "platform/window/Cursors.h"
#include "platform/window/InputQueue.h"
#include "platform/window/KeyStates.h"
#include "platform/window/MouseInput.h"
#include "platform/window/User.h"
#include "platform/window/WindowTable.h"

using namespace user;

namespace {

// In milliseconds, the unit of GetDoubleClickTime.
constexpr UINT kDoubleClickTime = 500;

HWND HandleOf(const Window* window) {
    return window ? window->handle : nullptr;
}

// A window on its way out counts as none, so it cannot be given the capture, focus or activation.
std::shared_ptr<Window> OwnWindow(HWND handle) {
    std::shared_ptr<Window> window = LookupOwn(handle);
    return window && !window->IsGone() ? window : nullptr;
}

} // namespace

// A handle that OwnWindow refuses leaves the capture as it is and gives null.
HWND SetCapture(HWND handle) {
    const std::shared_ptr<Window> window = OwnWindow(handle);
    return window ? MouseInput::Instance().SetCapture(window.get()) : nullptr;
}

BOOL ReleaseCapture() {
    MouseInput::Instance().ReleaseCapture();
    return TRUE;
}

HWND GetCapture() {
    return HandleOf(MouseInput::Instance().Capture());
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A query only reads the current request and needs no window; other requests must name a
    // window that OwnWindow accepts.
    if (!(track->dwFlags & TME_QUERY) && !OwnWindow(track->hwndTrack))
        return FALSE;
    return MouseInput::Instance().Track(*track);
}

HWND SetFocus(HWND handle) {
    // Null is a request of its own, to take the focus from every window, while a handle that
    // OwnWindow refuses changes nothing.
    if (!handle)
        return Activation::Instance().SetFocus(nullptr);
    const std::shared_ptr<Window> window = OwnWindow(handle);
    return window ? Activation::Instance().SetFocus(window.get()) : nullptr;
}

HWND GetFocus() {
    return HandleOf(Activation::Instance().Focus());
}

HWND SetActiveWindow(HWND handle) {
    const std::shared_ptr<Window> window = OwnWindow(handle);
    // Only top-level windows are activated, so a child's handle stands for the window that
    // contains it.
    return window ? Activation::Instance().Activate(&window->TopLevel(), WA_ACTIVE) : nullptr;
}

HWND GetActiveWindow() {
    return HandleOf(Activation::Instance().Active());
}

BOOL SetForegroundWindow(HWND handle) {
    const std::shared_ptr<Window> window = OwnWindow(handle);
    if (!window)
        return FALSE;
    Activation::Instance().Activate(&window->TopLevel(), WA_ACTIVE);
    // Success is read from the state afterwards, since the result of Activate does not say whether
    // this window ended up active.
    return Activation::Instance().Active() == &window->TopLevel();
}

// Foreground and active window are one and the same here.
HWND GetForegroundWindow() {
    return GetActiveWindow();
}

SHORT GetKeyState(int virtualKey) {
    return KeyStates::Instance().Sync(virtualKey);
}

// InputQueue::Push updates this state as events arrive, before messages are made from them, so it
// does not wait for the message loop.
SHORT GetAsyncKeyState(int virtualKey) {
    return KeyStates::Instance().Async(virtualKey);
}

UINT GetDoubleClickTime() {
    return kDoubleClickTime;
}

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
    if (!name)
        return nullptr;
    // Without an instance only numbered system cursors can be found. The number sits in the
    // pointer itself: IDC_ARROW is the value 32512, not an address, so it is cast and not read. A
    // real string gives null.
    if (!instance)
        return IS_INTRESOURCE(name)
                   ? Cursors::Instance().SystemCursor(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)))
                   : nullptr;
    return Cursors::Instance().FromResource(instance, platform::ResourceName(name), false);
}

HCURSOR SetCursor(HCURSOR cursor) {
    return Cursors::Instance().Set(cursor);
}

HCURSOR GetCursor() {
    return Cursors::Instance().Current();
}

int ShowCursor(BOOL show) {
    // Any nonzero BOOL means show, not just TRUE.
    return Cursors::Instance().Show(show != FALSE);
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = InputQueue::Instance().Cursor();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    platform::InputEvent move;
    move.kind = platform::InputEvent::Kind::MouseMove;
    move.point = POINT{x, y};
    // Pushed as if the mouse had moved, so windows hear of it through the usual messages. Push
    // also stores the point at once, so a GetCursorPos straight after returns it. The back end's
    // pointer is moved separately.
    InputQueue::Instance().Push(move);
    platform::CurrentBackend()->WarpCursor(move.point);
    return TRUE;
}

// Nothing is released, yet the call reports success, as programs that clean up their cursors
// expect.
BOOL DestroyCursor(HCURSOR) {
    return TRUE;
}
