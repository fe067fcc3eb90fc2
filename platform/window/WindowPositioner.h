#pragma once

// Moving, sizing, restacking, showing and hiding windows: SetWindowPos's message sequence, the
// repainting it calls for, ShowWindow's states (minimised, maximised, normal) and the z-order rules
// (topmost band, owned windows above their owner).

#include "platform/window/Window.h"

namespace user {

class WindowPositioner {
public:
    static bool SetPosition(Window& window, HWND insertAfter, int x, int y, int width, int height,
                            UINT flags);
    // Answers whether the window was visible before.
    static bool Show(Window& window, int command);
    // Restores, minimises or maximises a window to the placement's normal rectangle and show state.
    static bool SetPlacement(Window& window, const RECT& normal, UINT showCommand);
    static void RefitMaximized(Window& window);
    // Whether HWND_TOP would leave the window where it is: on top of its band, under its owned windows.
    static bool IsOnTop(const Window& window);
    // Places a window among its siblings; answers whether the order changed.
    static bool PlaceInZOrder(Window& window, HWND insertAfter);
    // WM_NCCALCSIZE without the old rectangles (creation): the client rectangle of a window rectangle.
    static RECT ClientOf(Window& window, const RECT& windowRect);
    static RECT MaximizedRect(const Window& window);
    // A window rectangle from a position and size, each kept within a sane range (sizes not negative).
    static RECT RectOf(int x, int y, int width, int height);
};

} // namespace user
