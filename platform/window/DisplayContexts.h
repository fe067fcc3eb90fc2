#pragma once

// The device contexts of windows and of the screen: each draws into a top-level window's backing
// bitmap (or the framebuffer), with its origin at the window's client area (or window) and its
// drawing limited to what of the window shows. Only the functions here open and close them.

#include "platform/graphics/Region.h"
#include "platform/window/Window.h"

namespace user {

class DisplayContexts {
public:
    // limit, in the same coordinates as the area, narrows the DC further (the update region of a
    // paint). Null when there is nothing to draw into.
    static HDC Open(Window& window, bool wholeWindow, const gdi::Region* limit = nullptr);
    static HDC OpenScreen();
    // The window an open display DC draws in; null for the screen's and for other DCs.
    static HWND WindowOf(HDC dc);
    // False for a DC that is not an open display DC.
    static bool Close(HDC dc);
    // Closes every DC still open (reset).
    static void CloseAll();
};

} // namespace user
