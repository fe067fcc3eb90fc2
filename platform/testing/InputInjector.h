#pragma once

// Mouse and keyboard input as a user would give it, at screen points, handed to the window system as
// the back end would hand it. Nothing is moved implicitly: a press happens where it is given, and
// the pointer is then there.

#include "platform/backend/InputEvent.h"

#include <string_view>

namespace platform::test {

class InputInjector {
public:
    static void MoveMouse(POINT screen);
    static void PressButton(POINT screen, MouseButton button = MouseButton::Left);
    static void ReleaseButton(POINT screen, MouseButton button = MouseButton::Left);
    // A press and a release.
    static void Click(POINT screen, MouseButton button = MouseButton::Left);
    static void DoubleClick(POINT screen, MouseButton button = MouseButton::Left);
    // Positive notches turn away from the user.
    static void TurnWheel(POINT screen, int notches);
    // character: what the keyboard layout gives the key; 0 lets the US layout decide.
    static void KeyDown(UINT virtualKey, char character = 0);
    static void KeyUp(UINT virtualKey);
    static void PressKey(UINT virtualKey, char character = 0);
    // Text as a device with text input types it (InputEvent.h): each character a WM_CHAR for the focus
    // window, without key messages. The keys above are those of a device without text input.
    static void TypeText(std::string_view text);
    static void SetApplicationActive(bool active);
    // The desktop's close button on the program's window.
    static void RequestClose();
};

} // namespace platform::test
