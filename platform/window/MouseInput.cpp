/*
 * Turns raw mouse events into window messages in two stages. Convert finds the target window and
 * hit-test code and appends a PendingInput, unless a running window drag or frame press consumes
 * the event. Deliver later takes that input through the mouse hooks, click activation and the
 * cursor message, and tells whether it should still reach the program. Capture, leave tracking,
 * the last press, the drag and the frame press are shared state that refers to windows by handle,
 * so a destroyed window is noticed when its handle is resolved.
 */
#include "platform/window/MouseInput.h"

#include "platform/base/Clock.h"
#include "platform/base/ThreadId.h"
#include "platform/window/Activation.h"
#include "platform/window/FramePress.h"
#include "platform/window/HookChain.h"
#include "platform/window/KeyStates.h"
#include "platform/window/MessageSender.h"
#include "platform/window/SystemMetrics.h"
#include "platform/window/ThreadQueue.h"
#include "platform/window/UserMessages.h"
#include "platform/window/WindowClass.h"
#include "platform/window/WindowPositioner.h"
#include "platform/window/WindowTable.h"

#include <algorithm>
#include <cstdlib>

namespace user {

namespace {

using Kind = platform::InputEvent::Kind;
using platform::MouseButton;

// Non-client mouse messages lie this far below their client counterparts.
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

// The pointer returned does not keep the window alive, which is why Deliver takes its own
// reference before it sends anything.
Window* Resolve(HWND handle) {
    const std::shared_ptr<Window> window = WindowTable::Instance().Find(handle);
    return window && !window->IsGone() ? window.get() : nullptr;
}

// The right and bottom edges lie outside, so adjoining rectangles never share a point: with left 0
// and right 10, x = 9 is inside and x = 10 is not.
bool InsideRect(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool WasPassed(const std::vector<const Window*>& passed, const Window* window) {
    return std::find(passed.begin(), passed.end(), window) != passed.end();
}

// Coordinates are cut to 16 bits, so -1 travels as 0xFFFF and the receiver must sign-extend it.
LPARAM Packed(POINT point) {
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// The client message of a press, release or double click of the button.
UINT ButtonMessage(MouseButton button, int action) {
    // Press, release and double click have consecutive numbers for each button, so action is 0, 1
    // or 2: WM_RBUTTONDOWN, 0x204, plus 2 is WM_RBUTTONDBLCLK, 0x206. Both X buttons share their
    // messages, and XButtonOf tells them apart.
    switch (button) {
    case MouseButton::Right:
        return WM_RBUTTONDOWN + static_cast<UINT>(action);
    case MouseButton::Middle:
        return WM_MBUTTONDOWN + static_cast<UINT>(action);
    case MouseButton::X1:
    case MouseButton::X2:
        return WM_XBUTTONDOWN + static_cast<UINT>(action);
    default:
        return WM_LBUTTONDOWN + static_cast<UINT>(action);
    }
}

WORD XButtonOf(const platform::InputEvent& event) {
    if (event.kind != Kind::ButtonDown && event.kind != Kind::ButtonUp)
        return 0;
    return event.button == MouseButton::X1 ? XBUTTON1 : event.button == MouseButton::X2 ? XBUTTON2 : 0;
}

bool IsPress(UINT clientMessage) {
    switch (clientMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Undoes the subtraction made in MessageFor, so that one set of button tests serves both areas:
// WM_NCLBUTTONDOWN, 0xA1, plus the offset 0x160 gives WM_LBUTTONDOWN, 0x201.
UINT ClientMessageOf(const PendingInput& input) {
    const UINT message = input.message.message;
    return message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK ? message + kNonClientOffset : message;
}

} // namespace

MouseInput& MouseInput::Instance() {
    static MouseInput mouse;
    return mouse;
}

Window* MouseInput::WindowAt(POINT screen, const std::vector<const Window*>& passed) const {
    const auto usable = [&](const Window* window) {
        return window->HasStyle(WS_VISIBLE) && !WasPassed(passed, window) &&
               InsideRect(window->ScreenRect(), screen);
    };
    Window* found = nullptr;
    // The first match wins, so the children have to be listed from the topmost down.
    for (Window* topLevel : WindowTable::Instance().Desktop().children) {
        if (usable(topLevel) && !topLevel->IsMinimized()) {
            found = topLevel;
            break;
        }
    }
    // Each round goes one level deeper, and only while the point is in the client area; a point on
    // a window's frame belongs to that window, not to a child.
    while (found && InsideRect(found->ScreenClientRect(), screen)) {
        const auto child = std::find_if(found->children.begin(), found->children.end(), usable);
        // A disabled child is not entered, so its parent gets the mouse. Siblings beneath that
        // child are not tried either.
        if (child == found->children.end() || !(*child)->IsEnabled())
            break;
        found = *child;
    }
    return found;
}

std::pair<Window*, int> MouseInput::HitTest(POINT screen) {
    std::vector<const Window*> passed;
    while (Window* window = WindowAt(screen, passed)) {
        // A disabled window is reported without being asked; Convert turns HTERROR into a cursor
        // message in place of mouse input.
        if (!window->TopLevel().IsEnabled() || !window->IsEnabled())
            return {window, HTERROR};
        // A window of another thread is taken as client area without sending WM_NCHITTEST, so hit
        // testing does not wait for that thread to answer.
        if (window->threadId != GetCurrentThreadId())
            return {window, HTCLIENT};
        const int hit = static_cast<int>(Send(*window, WM_NCHITTEST, 0, Packed(screen)));
        if (hit != HTTRANSPARENT)
            return {window, hit};
        // A transparent window is set aside and the search restarts from the top. The list grows
        // with each round, so the loop comes to an end.
        passed.push_back(window);
    }
    return {nullptr, HTNOWHERE};
}

// The wheel turns what is under the pointer, as a player expects of a list in a dialog whose focus is
// elsewhere, when that lies in the active window; otherwise it goes to the focus.
Window* MouseInput::WheelTarget(POINT screen) {
    Activation& activation = Activation::Instance();
    const auto [under, hitTest] = HitTest(screen);
    // The hit test sends messages, so the window it found may be gone by now and is checked again.
    if (under && hitTest != HTERROR && hitTest != HTNOWHERE && !under->IsGone() &&
        under->threadId == GetCurrentThreadId() && &under->TopLevel() == activation.Active())
        return under;
    // This is null when there is neither focus nor active window, and Convert then drops the wheel
    // turn.
    return activation.Focus() ? activation.Focus() : activation.Active();
}

// In the client area the window class must ask for double clicks with CS_DBLCLKS; on the frame
// they are recognised for any class.
bool MouseInput::IsDoubleClick(const QueuedInput& input, Window& target, bool client) const {
    if (client && !(target.windowClass && (target.windowClass->Style() & CS_DBLCLKS)))
        return false;
    const Press& last = m_lastPress;
    const POINT point = input.event.point;
    // Because a double click cannot start another, four quick presses give press, double, press,
    // double. The distance allowed is half the metric to each side, so a metric of 4 permits 2
    // pixels either way.
    return last.window == target.handle && last.button == input.event.button && last.client == client &&
           !last.wasDouble && input.time - last.time <= GetDoubleClickTime() &&
           std::abs(point.x - last.point.x) <= SystemMetrics::Get(SM_CXDOUBLECLK) / 2 &&
           std::abs(point.y - last.point.y) <= SystemMetrics::Get(SM_CYDOUBLECLK) / 2;
}

UINT MouseInput::MessageFor(const QueuedInput& input, Window& target, bool client) {
    const platform::InputEvent& event = input.event;
    UINT message = WM_MOUSEMOVE;
    if (event.kind == Kind::ButtonUp) {
        message = ButtonMessage(event.button, 1);
    } else if (event.kind == Kind::ButtonDown) {
        const bool isDouble = IsDoubleClick(input, target, client);
        // The press is stored only after IsDoubleClick has compared it with the previous one;
        // stored earlier, it would be compared with itself.
        m_lastPress = Press{target.handle, event.button, client, input.time, event.point, isDouble};
        message = ButtonMessage(event.button, isDouble ? 2 : 0);
    }
    return client ? message : message - kNonClientOffset;
}

void MouseInput::UpdateTracking(const Window* target, int hitTest) {
    // The position is remembered even when nothing is tracked, because Track needs it to judge a
    // new request.
    m_lastWindow = target ? target->handle : nullptr;
    m_lastHitTest = hitTest;
    if (!m_tracking.window)
        return;
    // The pointer must be on the tracked window and in the tracked part. When the client area is
    // tracked and the hit is HTCAPTION, both sides of the comparison are false, so the pointer
    // counts as having left.
    const bool over =
        target && target->handle == m_tracking.window && (hitTest == HTCLIENT) != m_tracking.nonClient;
    if (over)
        return;
    // The request is cleared before the leave message is posted, so one request gives at most one
    // message and the window must ask again.
    const Tracking left = std::exchange(m_tracking, Tracking{});
    if (Window* window = Resolve(left.window))
        if (auto queue = QueueRegistry::Instance().Find(window->threadId))
            queue->Post(MSG{left.window, left.nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0,
                            GetTickCount(), InputQueue::Instance().Cursor()});
}

void MouseInput::Convert(const QueuedInput& input, std::deque<PendingInput>& ready) {
    const platform::InputEvent& event = input.event;
    const MSG base{nullptr, 0, 0, 0, input.time, event.point};
    // A drag, and after it a frame press, takes every event, wheel turns included, so none of them
    // is hit-tested or becomes an ordinary mouse message.
    if (m_drag) {
        ContinueDrag(input);
        return;
    }
    if (m_framePress) {
        ContinueFramePress(input);
        return;
    }
    if (event.kind == Kind::Wheel) {
        Window* target = WheelTarget(event.point);
        if (!target)
            return;
        MSG message = base;
        message.hwnd = target->handle;
        message.message = WM_MOUSEWHEEL;
        // The wheel delta is signed and sits in the high word: -120 is stored as 0xFF88. The
        // position below stays in screen coordinates, unlike that of client button messages.
        message.wParam = MAKEWPARAM(static_cast<WORD>(input.mouseKeys), static_cast<WORD>(event.wheelDelta));
        message.lParam = Packed(event.point);
        ready.push_back(PendingInput{message, true, HTCLIENT});
        return;
    }
    Window* capture = Capture();
    // A captured mouse skips the hit test and always counts as client area, so client coordinates
    // may be negative or lie beyond the window.
    const auto [target, hitTest] =
        capture ? std::pair<Window*, int>{capture, HTCLIENT} : HitTest(event.point);
    // Tracking is updated before the check for a missing target, so that moving off all windows
    // still produces the leave message.
    UpdateTracking(target, hitTest);
    if (!target || target->IsGone())
        return;
    if (hitTest == HTERROR) {
        // A disabled window gets only WM_SETCURSOR. It carries the press message for a press, so
        // the window can react to a blocked click; other events are given as WM_MOUSEMOVE.
        const UINT trigger = event.kind == Kind::ButtonDown ? ButtonMessage(event.button, 0) : WM_MOUSEMOVE;
        Send(*target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle),
             MAKELPARAM(static_cast<WORD>(HTERROR), static_cast<WORD>(trigger)));
        return;
    }
    const bool client = hitTest == HTCLIENT;
    MSG message = base;
    message.hwnd = target->handle;
    message.message = MessageFor(input, *target, client);
    const WORD xButton = XButtonOf(event);
    if (client) {
        const POINT origin = target->ClientOrigin();
        message.wParam = MAKEWPARAM(static_cast<WORD>(input.mouseKeys), xButton);
        // With the client origin at (100, 50), a screen point of (130, 70) is sent as (30, 20).
        message.lParam = Packed(POINT{event.point.x - origin.x, event.point.y - origin.y});
    } else {
        // Messages for the frame carry the hit-test code in place of the key state and keep screen
        // coordinates.
        message.wParam = MAKEWPARAM(static_cast<WORD>(hitTest), xButton);
        message.lParam = Packed(event.point);
    }
    // Whether the mouse was captured is stored with the input, since the capture can change before
    // Deliver runs.
    ready.push_back(PendingInput{message, true, hitTest, capture != nullptr});
}

// False means the input must not be passed on: its window is gone, a hook swallowed it, or the
// activation answer ate the click.
bool MouseInput::Deliver(PendingInput& input) {
    Window* target = Resolve(input.message.hwnd);
    if (!target)
        return false;
    // Hooks and the messages sent below can destroy the target, so it is held until the end.
    const std::shared_ptr<Window> keepAlive = target->shared_from_this();
    HookChain& hooks = HookChain::Instance();
    if (hooks.HasHooks(WH_MOUSE)) {
        MOUSEHOOKSTRUCT details{input.message.pt, target->handle, static_cast<UINT>(input.hitTest), 0};
        // A non-zero hook result stops the input before activation and the cursor message.
        if (hooks.Call(WH_MOUSE, HC_ACTION, input.message.message, reinterpret_cast<LPARAM>(&details)))
            return false;
    }
    const UINT clientMessage = ClientMessageOf(input);
    bool eaten = false;
    Window& topLevel = target->TopLevel();
    if (IsPress(clientMessage) && Activation::Instance().Active() != &topLevel && topLevel.IsEnabled()) {
        const LRESULT answer =
            Send(*target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topLevel.handle),
                 MAKELPARAM(static_cast<WORD>(input.hitTest), static_cast<WORD>(clientMessage)));
        // Activation and eating the click are separate answers: MA_NOACTIVATEANDEAT drops the
        // press and leaves the active window as it was, while MA_ACTIVATE activates and lets the
        // press through.
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
            Activation::Instance().Activate(&topLevel, WA_CLICKACTIVE);
        eaten = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
    }
    // While the mouse is captured the cursor is left alone. The target is checked again because
    // activation runs window procedures that may have destroyed it.
    if (!input.captured && !target->IsGone())
        Send(*target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle),
             MAKELPARAM(static_cast<WORD>(input.hitTest), static_cast<WORD>(clientMessage)));
    return !eaten && !target->IsGone();
}

HWND MouseInput::SetCapture(Window* window) {
    Window* old = Capture();
    // The new capture is stored before the old window is told, so a handler of WM_CAPTURECHANGED
    // that asks for the capture sees the new state. Capturing again for the same window sends
    // nothing.
    m_capture = window ? window->handle : nullptr;
    if (old && old != window)
        Send(*old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_capture));
    return old ? old->handle : nullptr;
}

void MouseInput::ReleaseCapture() {
    Window* old = Capture();
    // Clearing first means that a handler which calls ReleaseCapture again finds no capture, so
    // the message does not repeat.
    m_capture = nullptr;
    if (old)
        Send(*old, WM_CAPTURECHANGED, 0, 0);
}

Window* MouseInput::Capture() const {
    return Resolve(m_capture);
}

bool MouseInput::Track(TRACKMOUSEEVENT& track) {
    if (track.dwFlags & TME_QUERY) {
        // A query overwrites the caller's structure with the current request; flags of 0 and a
        // null window mean that nothing is tracked.
        track.dwFlags = m_tracking.window ? TME_LEAVE | (m_tracking.nonClient ? TME_NONCLIENT : 0) : 0;
        track.hwndTrack = m_tracking.window;
        track.dwHoverTime = 0;
        return true;
    }
    const bool nonClient = (track.dwFlags & TME_NONCLIENT) != 0;
    if (track.dwFlags & TME_CANCEL) {
        // A cancel takes effect only if both the window and the part, client or frame, match the
        // current request.
        if (m_tracking.window == track.hwndTrack && m_tracking.nonClient == nonClient)
            m_tracking = Tracking{};
        return true;
    }
    if (!(track.dwFlags & TME_LEAVE))
        return true;
    m_tracking = Tracking{track.hwndTrack, nonClient};
    // The request is checked at once against the last known position, so a pointer already
    // elsewhere brings the leave message without waiting for a move.
    UpdateTracking(Resolve(m_lastWindow), m_lastHitTest);
    return true;
}

void MouseInput::BeginMoveDrag(Window& window, POINT grab) {
    Window& topLevel = window.TopLevel();
    // The grab point is kept relative to the window's corner. A window at (200, 100) grabbed at
    // (250, 110) gives (50, 10); a pointer at (300, 160) then puts the window at (250, 150).
    m_drag = Drag{topLevel.handle, POINT{grab.x - topLevel.rect.left, grab.y - topLevel.rect.top}};
    Send(topLevel, WM_ENTERSIZEMOVE, 0, 0);
}

void MouseInput::ContinueDrag(const QueuedInput& input) {
    Window* window = Resolve(m_drag->window);
    const platform::InputEvent& event = input.event;
    // The release moves the window too, so it ends exactly where the button came up even if no
    // move event preceded it.
    if (window && (event.kind == Kind::MouseMove || event.kind == Kind::ButtonUp))
        WindowPositioner::SetPosition(*window, HWND_TOP, event.point.x - m_drag->grab.x,
                                      event.point.y - m_drag->grab.y, 0, 0,
                                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (event.kind == Kind::ButtonUp && event.button == MouseButton::Left) {
        // The drag ends before WM_EXITSIZEMOVE is sent, so code run by that message finds no drag
        // in progress. It ends even when the window no longer exists.
        m_drag.reset();
        if (window)
            Send(*window, WM_EXITSIZEMOVE, 0, 0);
    }
}

void MouseInput::BeginFramePress(Window& window, int hitTest) {
    // From here on Convert hands every event to ContinueFramePress until the left button is
    // released, unless a drag takes precedence.
    m_framePress = FramePart{window.handle, hitTest};
}

void MouseInput::ContinueFramePress(const QueuedInput& input) {
    Window* window = Resolve(m_framePress->window);
    const platform::InputEvent& event = input.event;
    // The part is copied out because the reset below discards the stored press before Release
    // needs it.
    const int part = m_framePress->hitTest;
    const bool released = event.kind == Kind::ButtonUp && event.button == MouseButton::Left;
    if (released)
        m_framePress.reset();
    if (!window)
        return;
    if (released)
        FramePress::Release(*window, part, event.point);
    else if (event.kind == Kind::MouseMove)
        FramePress::Move(*window, part, event.point);
}

void MouseInput::WindowGoesAway(Window& window) {
    // Capture held by a descendant is released as well. This must happen before the window counts
    // as gone, since Capture() would then be null and WM_CAPTURECHANGED would not be sent.
    if (Window* capture = Capture(); capture && (capture == &window || capture->IsDescendantOf(window)))
        ReleaseCapture();
    // The drag is dropped without WM_EXITSIZEMOVE, as its window is the one going away.
    if (m_drag && m_drag->window == window.handle)
        m_drag.reset();
    if (m_framePress && m_framePress->window == window.handle)
        m_framePress.reset();
}

// State is cleared silently: unlike ReleaseCapture, this sends no message to the window that had
// the capture.
void MouseInput::Reset() {
    m_capture = nullptr;
    m_tracking = Tracking{};
    m_lastPress = Press{};
    m_drag.reset();
    m_framePress.reset();
    m_lastWindow = nullptr;
    m_lastHitTest = HTNOWHERE;
}

} // namespace user
