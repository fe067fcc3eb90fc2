#pragma once

// A press on a part of a window's frame that follows the mouse until its button comes up: the close
// button, drawn pushed while the pointer is over it and closing the window (SC_CLOSE) when released
// there, and the frame's scroll bars. DefWindowProc starts one from WM_NCLBUTTONDOWN; MouseInput then
// hands it the pointer's moves and the release.

#include "platform/window/Window.h"

namespace user {

class FramePress {
public:
    // False for a part that is not followed this way.
    static bool Begin(Window& window, int hitTest, POINT screen);
    static void Move(Window& window, int hitTest, POINT screen);
    static void Release(Window& window, int hitTest, POINT screen);
};

} // namespace user
