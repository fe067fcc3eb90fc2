#pragma once

// The keyboard side of input: key events become WM_KEYDOWN and WM_KEYUP for the focus window, or
// WM_SYSKEYDOWN and WM_SYSKEYUP (with Alt held, for F10 and Alt itself, and for the active window when
// no window has the focus), with the platform's lParam: repeat count 1, the scan code, the extended
// flag, Alt in bit 29 (system keys only), the previous state in bit 30 and the transition in bit 31.
// Taking one runs the WH_KEYBOARD hooks and moves the keys' synchronous state; TranslateMessage then
// makes the character: the device layout's when it gave one, else the US layout's, with Shift, Caps
// Lock and Control (Control with a letter gives 1 to 26), leaving out the printable characters that a
// device with text input sends as text. Text becomes WM_CHAR for the focus window, which no keyboard
// hook sees (InputEvent.h says which text counts).

#include "platform/window/InputQueue.h"
#include "platform/window/PendingInput.h"

#include <deque>

namespace user {

class KeyboardInput {
public:
    static KeyboardInput& Instance();

    void Convert(const QueuedInput& input, std::deque<PendingInput>& ready);
    // False when a hook eats the message.
    bool Deliver(const PendingInput& input);
    BOOL Translate(const MSG& message);
    void Reset();

    // The US layout's character for a key with the keyboard state of the messages taken so far.
    static char UsLayoutCharacter(UINT virtualKey);

private:
    struct KeyDown {
        DWORD time = 0;
        WPARAM virtualKey = 0;
        char character = 0;
        bool printableAsText = false;
    };

    static void ConvertKey(const QueuedInput& input, std::deque<PendingInput>& ready);
    static void ConvertText(const QueuedInput& input, std::deque<PendingInput>& ready);
    // The character TranslateMessage makes for a key down; 0 for none.
    char CharacterOf(const MSG& keyDown) const;

    KeyDown m_lastKeyDown;
};

} // namespace user
