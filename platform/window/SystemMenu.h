#pragma once

// The system menu of a window: its own copy of the standard items, made when first asked for and
// kept in the menu table until the window or the caller reverts it.

#include "platform/window/Window.h"

namespace user {

class SystemMenu {
public:
    // The window's copy, made on the first call; null without WS_SYSMENU.
    static HMENU Of(Window& window);
    // Destroys the window's copy, if any.
    static void Revert(Window& window);
};

} // namespace user
