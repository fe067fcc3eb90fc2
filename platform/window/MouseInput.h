#pragma once

// The mouse side of input: which window a device event goes to and as which message (capture,
// hit-testing with HTTRANSPARENT and disabled windows, client and non-client messages, double
// clicks), what happens when the message is taken (the WH_MOUSE hooks, activation by click,
// WM_SETCURSOR), the capture, leave tracking, and the caption drag and frame presses that
// DefWindowProc starts.

#include "platform/window/InputQueue.h"
#include "platform/window/PendingInput.h"
#include "platform/window/UserInput.h"
#include "platform/window/Window.h"

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace user {

class MouseInput {
public:
    static MouseInput& Instance();

    void Convert(const QueuedInput& input, std::deque<PendingInput>& ready);
    // False when the message is eaten (by a hook or by activation).
    bool Deliver(PendingInput& input);

    // The window under a screen point and its WM_NCHITTEST answer: HTERROR for a disabled window,
    // HTNOWHERE with no window.
    std::pair<Window*, int> HitTest(POINT screen);
    // Where a turn of the wheel at the screen point goes.
    Window* WheelTarget(POINT screen);
    // The deepest visible window at the point, skipping the windows passed over; a disabled child
    // window gives its parent.
    Window* WindowAt(POINT screen, const std::vector<const Window*>& passed) const;

    HWND SetCapture(Window* window);
    void ReleaseCapture();
    Window* Capture() const;
    bool Track(TRACKMOUSEEVENT& track);
    // The pointer was at `grab` (screen coordinates) when the drag began.
    void BeginMoveDrag(Window& window, POINT grab);
    // The mouse follows a press on a frame part (FramePress.h) until the left button comes up.
    void BeginFramePress(Window& window, int hitTest);
    void WindowGoesAway(Window& window);
    void Reset();

private:
    struct Press {
        HWND window = nullptr;
        platform::MouseButton button = platform::MouseButton::Left;
        bool client = true;
        DWORD time = 0;
        POINT point{0, 0};
        bool wasDouble = false;
    };
    struct Tracking {
        HWND window = nullptr;
        bool nonClient = false;
    };
    struct Drag {
        HWND window = nullptr;
        POINT grab{0, 0};
    };
    struct FramePart {
        HWND window = nullptr;
        int hitTest = HTNOWHERE;
    };

    UINT MessageFor(const QueuedInput& input, Window& target, bool client);
    bool IsDoubleClick(const QueuedInput& input, Window& target, bool client) const;
    void UpdateTracking(const Window* target, int hitTest);
    void ContinueDrag(const QueuedInput& input);
    void ContinueFramePress(const QueuedInput& input);

    HWND m_capture = nullptr;
    Tracking m_tracking;
    Press m_lastPress;
    std::optional<Drag> m_drag;
    std::optional<FramePart> m_framePress;
    // Where the pointer was last found.
    HWND m_lastWindow = nullptr;
    int m_lastHitTest = HTNOWHERE;
};

} // namespace user
