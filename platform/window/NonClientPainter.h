#pragma once

// Draws a window's frame in the classic look: a raised frame edge (or a one-pixel border), the caption
// strip in the active or inactive caption colour over a face-coloured line with the window text in
// bold and the close button, a sunken client edge and the frame's scroll bars.

#include "platform/window/Window.h"

namespace user {

class NonClientPainter {
public:
    static void Paint(Window& window);
    // The window width that shows the whole caption text beside the caption's buttons.
    static int CaptionWidth(const Window& window);
};

} // namespace user
