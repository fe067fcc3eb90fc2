#pragma once

// What a back end delivers to the window system: the mouse and keyboard as the device reports them,
// text typed, and the application gaining or losing the device's focus. Points are screen coordinates.
//
// A character reaches the program once: a device with text input (an input method's text, dead keys
// and the user's layout included) sends its keys with printableAsText and the printable characters
// as Text events, each of which becomes a WM_CHAR for the focus window; TranslateMessage then makes
// only the other characters of those keys: Backspace, Tab, Enter, Escape, and whatever a key makes
// with Control held. Text typed with Alt alone or Control alone held is left out, as the key's
// WM_SYSCHAR or control character stands for it (both together are many layouts' AltGr, whose text
// counts). A device without text input leaves every character of its keys to TranslateMessage.

#include "platform/base/WinTypes.h"

namespace platform {

enum class MouseButton { Left, Right, Middle, X1, X2 };

struct InputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Text, Activated, Deactivated };

    Kind kind = Kind::MouseMove;
    POINT point{0, 0};
    MouseButton button = MouseButton::Left;
    // In units of WHEEL_DELTA (120) per notch; positive turns away from the user.
    int wheelDelta = 0;
    UINT virtualKey = 0;
    UINT scanCode = 0;
    bool extended = false;
    // Keys: the character the key makes in the device's keyboard layout; 0 leaves it to the US
    // layout. Text: the character typed, in the program's 8-bit character set.
    char character = 0;
    bool printableAsText = false;
};

} // namespace platform
