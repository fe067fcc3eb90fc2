#pragma once

// Draws a window's frame in the classic look: a raised frame edge (or a one-pixel border), the caption
// strip in the active or inactive caption colour over a face-coloured line with the window text in
// bold, a sunken client edge and plain scroll-bar areas.

#include "platform/window/Window.h"

namespace user {

class NonClientPainter {
public:
    static void Paint(Window& window);
};

} // namespace user
