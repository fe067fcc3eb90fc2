#pragma once

// The SDL keyboard's keys as the platform names them: the virtual-key code, the keyboard's set-1 scan
// code and the extended flag (the keys whose scan code follows the 0xE0 prefix: the navigation block
// and arrows, the right Control and Alt, the keypad's Enter and '/', Num Lock, Print Screen, the
// Windows and menu keys).
//
// Letters and the punctuation keys take their code from the character the user's layout gives them,
// so that a moved letter keeps its name; every other key, and a key whose character has no code of
// its own, from where it lies on the keyboard. The keypad's digits and decimal point are the
// navigation keys (not extended) while Num Lock is off, as on the platform.

#include "platform/base/WinTypes.h"

#include <SDL_keyboard.h>

#include <optional>

namespace platform {

struct DeviceKey {
    UINT virtualKey = 0;
    UINT scanCode = 0;
    bool extended = false;

    bool operator==(const DeviceKey&) const = default;
};

// Nothing for a key the platform has no code for.
std::optional<DeviceKey> KeyOfSdl(SDL_Scancode scancode, SDL_Keycode keycode, bool numLock);

} // namespace platform
