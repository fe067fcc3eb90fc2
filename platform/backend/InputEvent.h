#pragma once

// What a back end delivers to the window system: the mouse and keyboard as the device reports them,
// text typed, the application gaining or losing the device's focus, and the desktop asking the
// program to close (its window's close button). Points are screen coordinates. Keys carry the
// platform's virtual-key code (VirtualKeys.h), the keyboard's set-1 scan code and whether the key is
// one of the extended ones (its scan code comes after the 0xE0 prefix).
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

// A notch of the mouse wheel (the platform's WHEEL_DELTA).
inline constexpr int kWheelNotch = 120;

enum class MouseButton { Left, Right, Middle, X1, X2 };

struct InputEvent {
    enum class Kind {
        MouseMove,
        ButtonDown,
        ButtonUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        Activated,
        Deactivated,
        CloseRequested
    };

    Kind kind = Kind::MouseMove;
    POINT point{0, 0};
    MouseButton button = MouseButton::Left;
    // kWheelNotch per notch; positive turns away from the user.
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
