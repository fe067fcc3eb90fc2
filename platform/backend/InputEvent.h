#pragma once

// What a back end delivers to the window system: the mouse and keyboard as the device reports them,
// and the application gaining or losing the device's focus. Points are screen coordinates.

#include "platform/base/WinTypes.h"

namespace platform {

enum class MouseButton { Left, Right, Middle, X1, X2 };

struct InputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Activated, Deactivated };

    Kind kind = Kind::MouseMove;
    POINT point{0, 0};
    MouseButton button = MouseButton::Left;
    // In units of WHEEL_DELTA (120) per notch; positive turns away from the user.
    int wheelDelta = 0;
    UINT virtualKey = 0;
    UINT scanCode = 0;
    bool extended = false;
    // The character the key makes in the device's keyboard layout; 0 leaves it to the US layout.
    char character = 0;
};

} // namespace platform
