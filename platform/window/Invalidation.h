#pragma once

// Update regions and the painting they call for: RedrawWindow's work, the choice of the next window
// to get WM_PAINT, and painting at once (WM_NCPAINT and WM_ERASEBKGND, then WM_PAINT).

#include "platform/graphics/Region.h"
#include "platform/window/MessageFilter.h"
#include "platform/window/Window.h"

namespace user {

class Invalidation {
public:
    // region in client coordinates; null for the whole client area (and, with RDW_FRAME, the frame).
    static void Redraw(Window& window, const gdi::Region* region, UINT flags);
    // Whether the flags reach a window's children.
    static bool ReachesChildren(const Window& window, UINT flags);
    // The first window of the thread with something to paint that the filter takes: top-level
    // windows from the top, each before its children, lower children before higher ones.
    static Window* FindWindowToPaint(DWORD threadId, const MessageFilter& filter);
    // Sends the window's pending WM_NCPAINT and WM_ERASEBKGND.
    static void SendFrameAndErase(Window& window);
    // The same for the window and (when asked) its descendants, and WM_PAINT too when paint is set.
    static void PaintNow(Window& window, bool paint, bool children);
    // BeginPaint's work; the caller fills the rest of PAINTSTRUCT.
    static HDC BeginPaint(Window& window, RECT& paintArea, BOOL& erase);
};

} // namespace user
