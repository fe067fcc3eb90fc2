#pragma once

#include "platform/window/User.h"

#include <cstdint>

// A mouse gesture's position (client pixels) and the modifier bits of its message.
struct InteractionMouse {
    int32_t x = 0;
    int32_t y = 0;
    bool control = false;
    bool left = false;
    bool middle = false;
    bool right = false;
    bool shift = false;
};

// A key message as the filter passes it on.
struct InteractionKey {
    int32_t virtualKey = 0;
    bool alt = false;
    // The key was down before this message.
    bool previous = false;
    bool down = false;
    int32_t repeatCount = 0;
};

// Turns one map view's window messages into gestures per button: up, confirmed single click, double
// click, drag begin, drag, drag end, drag cancelled; into hovers while the pointer rests; and into
// keys. A click is confirmed 500 ms after its press, so that a second press can still make it a
// double click; the system's double-click rectangle is how far the pointer may move and still count
// as still. Buttons are 1 left and 2 right.
class InteractionFilter {
public:
    static constexpr UINT_PTR kClickTimer = 4864;
    static constexpr UINT_PTR kHoverTimer = 4865;
    static constexpr UINT kTimerMilliseconds = 500;

    explicit InteractionFilter(HWND window = nullptr) : m_window(window) {}
    virtual ~InteractionFilter() = default;
    InteractionFilter(const InteractionFilter&) = delete;
    InteractionFilter& operator=(const InteractionFilter&) = delete;

    virtual void OnButtonUp(const InteractionMouse& mouse, int32_t button);
    virtual void OnButtonClick(const InteractionMouse& mouse, int32_t button);
    virtual void OnButtonDoubleClick(const InteractionMouse& mouse, int32_t button);
    virtual void OnButtonDragBegin(const InteractionMouse& mouse, int32_t button);
    virtual void OnButtonDrag(const InteractionMouse& mouse, int32_t button);
    virtual void OnButtonDragEnd(const InteractionMouse& mouse, int32_t button);
    virtual void OnButtonDragCancel(const InteractionMouse& mouse, int32_t button);
    virtual void OnLeftUp(const InteractionMouse&) {}
    virtual void OnLeftSingleClick(const InteractionMouse&) {}
    virtual void OnLeftDoubleClick(const InteractionMouse&) {}
    virtual void OnLeftDragBegin(const InteractionMouse&) {}
    virtual void OnLeftDrag(const InteractionMouse&) {}
    virtual void OnLeftDragEnd(const InteractionMouse&) {}
    virtual void OnLeftDragCancel(const InteractionMouse& mouse) { OnLeftDragEnd(mouse); }
    virtual void OnRightUp(const InteractionMouse&) {}
    virtual void OnRightSingleClick(const InteractionMouse&) {}
    virtual void OnRightDoubleClick(const InteractionMouse&) {}
    virtual void OnRightDragBegin(const InteractionMouse&) {}
    virtual void OnRightDrag(const InteractionMouse&) {}
    virtual void OnRightDragEnd(const InteractionMouse&) {}
    virtual void OnRightDragCancel(const InteractionMouse& mouse) { OnRightDragEnd(mouse); }
    virtual void OnHover(const InteractionMouse&) {}
    virtual bool OnKeyDown(const InteractionKey&) { return false; }
    virtual bool OnKeyUp(const InteractionKey&) { return false; }
    virtual bool OnChar(const InteractionKey&) { return false; }

    // The view's window, whose messages are filtered; set when the window exists.
    void SetWindow(HWND window) { m_window = window; }
    HWND GetWindow() const { return m_window; }
    // The view's message hook: whether the filter consumed the message.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Forgets any gesture under way, without telling anyone, and lets the capture go.
    void Reset();

private:
    static InteractionMouse MouseOf(WPARAM wParam, LPARAM lParam);
    static InteractionKey KeyOf(WPARAM wParam, LPARAM lParam);
    // Within the double-click rectangle around the reference point.
    static bool IsStill(const POINT& reference, const InteractionMouse& mouse);
    bool OnPress(const InteractionMouse& mouse, int32_t button);
    bool OnDoublePress(const InteractionMouse& mouse, int32_t button);
    bool OnMove(const InteractionMouse& mouse);
    bool OnRelease(const InteractionMouse& mouse, int32_t button);
    void OnClickTimer();
    void OnHoverTimer();
    void OnCaptureLost();
    // A press still held only becomes a long press; one already released is a click now.
    void ResolvePendingClick();
    void DropPendingClick();
    // The pointer now, in client coordinates.
    POINT PointerInClient() const;

    HWND m_window;
    int32_t m_heldButton = 0;
    InteractionMouse m_press;
    bool m_doublePress = false;
    bool m_dragging = false;
    bool m_clickPending = false;
    int32_t m_pendingButton = 0;
    bool m_longPress = false;
    bool m_hoverArmed = false;
    POINT m_hoverPoint{0, 0};
};
