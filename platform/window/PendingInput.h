#pragma once

// A message made from a device event, waiting to be taken from the interface thread's queue.

#include "platform/window/UserTypes.h"

namespace user {

struct PendingInput {
    MSG message{};
    bool mouse = false;
    // Mouse: the hit-test code, and whether the capture window gets it.
    int hitTest = 0;
    bool captured = false;
    // Keys: the character the device's layout gives the key (0: the US layout decides).
    char character = 0;
    // Keys: the device sends the key's printable characters as text (InputEvent.h).
    bool printableAsText = false;
};

} // namespace user
