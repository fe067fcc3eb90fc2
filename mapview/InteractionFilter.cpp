/*
 * Tracks one mouse gesture at a time in a few flags and turns raw window messages into calls to
 * virtual handlers. A press records its button and position and starts the click timer; later
 * moves, the release, a second press or the timer decide whether it becomes a click, a double
 * click or a drag. The general handler of a gesture splits it by button, so a subclass can
 * override either level. Hovers come from a second timer that compares the pointer with its place
 * one tick earlier. SetWindow must come before WM_CREATE arrives, because that message starts the
 * hover timer.
 */
#include "mapview/InteractionFilter.h"

#include <cstdlib>

namespace {
constexpr int32_t kLeftButton = 1;
// Zero stays free to mean in m_heldButton that no button is held.
constexpr int32_t kRightButton = 2;
} // namespace

void InteractionFilter::OnButtonUp(const InteractionMouse& mouse, int32_t button) {
    button == kLeftButton ? OnLeftUp(mouse) : OnRightUp(mouse);
}

void InteractionFilter::OnButtonClick(const InteractionMouse& mouse, int32_t button) {
    button == kLeftButton ? OnLeftSingleClick(mouse) : OnRightSingleClick(mouse);
}

void InteractionFilter::OnButtonDoubleClick(const InteractionMouse& mouse, int32_t button) {
    button == kLeftButton ? OnLeftDoubleClick(mouse) : OnRightDoubleClick(mouse);
}

void InteractionFilter::OnButtonDragBegin(const InteractionMouse& mouse, int32_t button) {
    button == kLeftButton ? OnLeftDragBegin(mouse) : OnRightDragBegin(mouse);
}

void InteractionFilter::OnButtonDrag(const InteractionMouse& mouse, int32_t button) {
    button == kLeftButton ? OnLeftDrag(mouse) : OnRightDrag(mouse);
}

void InteractionFilter::OnButtonDragEnd(const InteractionMouse& mouse, int32_t button) {
    button == kLeftButton ? OnLeftDragEnd(mouse) : OnRightDragEnd(mouse);
}

// Unless a subclass overrides them, the per-button cancel handlers forward to drag end, so a
// cancelled drag is finished like a completed one.
void InteractionFilter::OnButtonDragCancel(const InteractionMouse& mouse, int32_t button) {
    button == kLeftButton ? OnLeftDragCancel(mouse) : OnRightDragCancel(mouse);
}

bool InteractionFilter::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without its window the filter's timers and capture would belong to no one.
    if (m_window == nullptr) {
        return false;
    }
    switch (message) {
    case WM_CREATE:
        SetTimer(m_window, kHoverTimer, kTimerMilliseconds, nullptr);
        return false;
    case WM_DESTROY:
        KillTimer(m_window, kClickTimer);
        KillTimer(m_window, kHoverTimer);
        return false;
    case WM_SYSKEYDOWN:
        // Windows sends Alt and F10 as system keys; these two are passed on like ordinary keys,
        // while other system keys go unconsumed.
        return (wParam == VK_MENU || wParam == VK_F10) && OnKeyDown(KeyOf(wParam, lParam));
    case WM_KEYDOWN:
        return OnKeyDown(KeyOf(wParam, lParam));
    case WM_SYSKEYUP:
        return (wParam == VK_MENU || wParam == VK_F10) && OnKeyUp(KeyOf(wParam, lParam));
    case WM_KEYUP:
        return OnKeyUp(KeyOf(wParam, lParam));
    case WM_CHAR:
        return OnChar(KeyOf(wParam, lParam));
    case WM_TIMER:
        if (wParam == kClickTimer) {
            OnClickTimer();
            return true;
        }
        if (wParam == kHoverTimer) {
            OnHoverTimer();
            return true;
        }
        return false;
    case WM_MOUSEMOVE:
        return OnMove(MouseOf(wParam, lParam));
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return OnPress(MouseOf(wParam, lParam), message == WM_LBUTTONDOWN ? kLeftButton : kRightButton);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        return OnDoublePress(MouseOf(wParam, lParam),
                             message == WM_LBUTTONDBLCLK ? kLeftButton : kRightButton);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        return OnRelease(MouseOf(wParam, lParam), message == WM_LBUTTONUP ? kLeftButton : kRightButton);
    case WM_CAPTURECHANGED:
        OnCaptureLost();
        return true;
    default:
        return false;
    }
}

// The hover timer keeps running, so hovers resume once a later tick has armed them again.
void InteractionFilter::Reset() {
    m_heldButton = 0;
    m_dragging = false;
    m_doublePress = false;
    m_clickPending = false;
    m_longPress = false;
    m_hoverArmed = false;
    KillTimer(m_window, kClickTimer);
    // Forgotten first, so that the capture's loss tells no tool of a drag.
    if (m_window != nullptr && GetCapture() == m_window) {
        ReleaseCapture();
    }
}

// The coordinate macros keep the sign: under capture, a pointer left of or above the client area
// gives negative positions.
InteractionMouse InteractionFilter::MouseOf(WPARAM wParam, LPARAM lParam) {
    return {GET_X_LPARAM(lParam),       GET_Y_LPARAM(lParam),       (wParam & MK_CONTROL) != 0,
            (wParam & MK_LBUTTON) != 0, (wParam & MK_MBUTTON) != 0, (wParam & MK_RBUTTON) != 0,
            (wParam & MK_SHIFT) != 0};
}

InteractionKey InteractionFilter::KeyOf(WPARAM wParam, LPARAM lParam) {
    // Bit 29 is Alt, bit 30 the key's earlier state, bit 31 is set on release, and the low word
    // counts repeats: 0xC0000001 is a release of a key that was down, with count 1.
    const auto bits = static_cast<uint32_t>(lParam);
    return {static_cast<int32_t>(wParam), (bits & (1u << 29)) != 0, (bits & (1u << 30)) != 0,
            (bits & (1u << 31)) == 0, static_cast<int32_t>(bits & 0xFFFF)};
}

// The limit holds in each direction and includes its end: with a metric of 4, a pointer 4 pixels
// away is still and one 5 pixels away has moved.
bool InteractionFilter::IsStill(const POINT& reference, const InteractionMouse& mouse) {
    return std::abs(mouse.x - reference.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
           std::abs(mouse.y - reference.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
}

bool InteractionFilter::OnPress(const InteractionMouse& mouse, int32_t button) {
    m_hoverArmed = false;
    // Settled while m_press still holds the earlier press: a click already released is reported
    // now, and a button still held becomes a long press.
    ResolvePendingClick();
    // A second button is refused during a gesture, so the first one keeps the capture and its own
    // release ends the gesture.
    if (m_heldButton != 0) {
        return false;
    }
    m_heldButton = button;
    m_doublePress = false;
    m_dragging = false;
    // A drag's leftover long press must not make this press's release a click at once as well.
    m_longPress = false;
    m_press = mouse;
    m_clickPending = true;
    m_pendingButton = button;
    SetTimer(m_window, kClickTimer, kTimerMilliseconds, nullptr);
    SetFocus(m_window);
    SetCapture(m_window);
    return true;
}

// Windows sends this message in place of the second button-down, to window classes with the
// CS_DBLCLKS style. Dropping the pending click keeps the first press from being reported as a
// single click too. The double click itself waits for the release, since this press may still
// become a drag.
bool InteractionFilter::OnDoublePress(const InteractionMouse& mouse, int32_t button) {
    m_hoverArmed = false;
    DropPendingClick();
    if (m_heldButton != 0) {
        return false;
    }
    m_heldButton = button;
    m_doublePress = true;
    m_dragging = false;
    m_press = mouse;
    SetCapture(m_window);
    return true;
}

bool InteractionFilter::OnMove(const InteractionMouse& mouse) {
    if (m_hoverArmed && !IsStill(m_hoverPoint, mouse)) {
        m_hoverArmed = false;
    }
    const bool moved = !IsStill(POINT{m_press.x, m_press.y}, mouse);
    if (moved) {
        m_longPress = false;
        // Moving away settles a released click early: released at 100 ms, it is reported by a move
        // out of the rectangle at 200 ms, without waiting for the timer.
        ResolvePendingClick();
    }
    if (m_heldButton == 0) {
        return false;
    }
    if (!m_dragging) {
        if (!moved) {
            return true;
        }
        OnButtonDragBegin(m_press, m_heldButton);
        // The begin handler may have called Reset or lost the capture, which clears m_heldButton;
        // then no drag follows.
        m_dragging = m_heldButton != 0;
        if (!m_dragging) {
            return true;
        }
    }
    DropPendingClick();
    // Only the position follows the pointer, so drag and drag end report the modifiers held at the
    // press.
    m_press.x = mouse.x;
    m_press.y = mouse.y;
    OnButtonDrag(m_press, m_heldButton);
    return true;
}

bool InteractionFilter::OnRelease(const InteractionMouse& mouse, int32_t button) {
    m_hoverArmed = false;
    if (button != m_heldButton) {
        return false;
    }
    if (m_dragging) {
        m_press.x = mouse.x;
        m_press.y = mouse.y;
        OnButtonDragEnd(m_press, button);
    } else if (m_doublePress) {
        OnButtonDoubleClick(mouse, button);
    } else {
        OnButtonUp(mouse, button);
        // After a release at 200 ms the click comes from the timer at 500 ms, at the press
        // position. After one at 700 ms the timer has already set m_longPress, so the click
        // follows the up here, at the release position.
        if (m_longPress) {
            m_longPress = false;
            OnButtonClick(mouse, button);
        }
    }
    // Cleared before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED at once:
    // OnCaptureLost then finds no button held, reports no cancel and leaves the click pending.
    m_heldButton = 0;
    m_dragging = false;
    if (m_window != nullptr && GetCapture() == m_window) {
        ReleaseCapture();
    }
    return true;
}

void InteractionFilter::OnClickTimer() {
    ResolvePendingClick();
}

// One tick arms the hover at the pointer's place and the next reports it if the pointer is still
// there, so a resting pointer hovers again at each tick. The reference point is renewed every
// time, and a pointer outside the client area leaves the hover unarmed.
void InteractionFilter::OnHoverTimer() {
    const POINT pointer = PointerInClient();
    const InteractionMouse resting{pointer.x,
                                   pointer.y,
                                   GetKeyState(VK_CONTROL) < 0,
                                   m_heldButton == kLeftButton,
                                   false,
                                   m_heldButton == kRightButton,
                                   GetKeyState(VK_SHIFT) < 0};
    if (m_hoverArmed && IsStill(m_hoverPoint, resting)) {
        OnHover(resting);
    }
    RECT client{0, 0, 0, 0};
    GetClientRect(m_window, &client);
    m_hoverArmed = pointer.x >= client.left && pointer.x < client.right && pointer.y >= client.top &&
                   pointer.y < client.bottom;
    m_hoverPoint = pointer;
}

void InteractionFilter::OnCaptureLost() {
    m_hoverArmed = false;
    if (m_dragging) {
        const POINT pointer = PointerInClient();
        // Cleared before the call, so that a handler which changes the capture does not bring
        // about a second cancel.
        m_dragging = false;
        OnButtonDragCancel(InteractionMouse{pointer.x, pointer.y}, m_heldButton);
    }
    // With no button held, a click that was released but not yet confirmed stays pending and is
    // still reported.
    if (m_heldButton != 0) {
        m_clickPending = false;
        m_heldButton = 0;
        m_dragging = false;
    }
}

void InteractionFilter::ResolvePendingClick() {
    if (m_clickPending) {
        // Cleared first, so that a click handler running its own message loop does not get the
        // same click twice.
        m_clickPending = false;
        if (m_pendingButton == m_heldButton) {
            m_longPress = true;
        } else {
            OnButtonClick(m_press, m_pendingButton);
        }
    }
    // Windows timers repeat until killed; stopping it here makes the click timer fire once per
    // press.
    KillTimer(m_window, kClickTimer);
}

void InteractionFilter::DropPendingClick() {
    m_clickPending = false;
    KillTimer(m_window, kClickTimer);
}

POINT InteractionFilter::PointerInClient() const {
    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    ScreenToClient(m_window, &pointer);
    return pointer;
}
