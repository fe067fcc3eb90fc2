#pragma once

// The scroll bars in a window's frame (WS_VSCROLL on the right, WS_HSCROLL at the bottom): the same
// model, drawing and mouse handling as the scroll bar control, with SB_VERT and SB_HORZ for the
// scroll functions and WM_VSCROLL and WM_HSCROLL sent to the window itself (lParam 0). A press is
// followed by the mouse until its button comes up (MouseInput's frame tracking).
//
// SetScrollInfo shows a bar while it has somewhere to scroll and hides it when it has not (the frame
// and client area change), unless SIF_DISABLENOSCROLL asks for a disabled bar instead.

#include "platform/window/NonClient.h"
#include "platform/window/Window.h"

namespace user {

class FrameScrollBars {
public:
    // bar: SB_VERT or SB_HORZ; null for another number.
    static ScrollBarModel* ModelOf(Window& window, int bar);
    static int SetInfo(Window& window, int bar, const SCROLLINFO& info, bool redraw);
    // Adds or removes the style and lays out the frame again.
    static void Show(Window& window, int bar, bool show);
    // Into a DC of the whole window, laid out as given.
    static void Paint(HDC windowDc, Window& window, const FrameLayout& layout);

    // The mouse on a bar: hitTest HTVSCROLL or HTHSCROLL, points on the screen.
    static void Press(Window& window, int hitTest, POINT screen);
    static void Drag(Window& window, int hitTest, POINT screen);
    static void Release(Window& window, int hitTest);
};

} // namespace user
