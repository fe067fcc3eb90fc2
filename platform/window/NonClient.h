#pragma once

// The classic frame of a window as its styles make it, from the outside in: the frame (WS_THICKFRAME
// SM_CXFRAME wide, else WS_DLGFRAME or WS_EX_DLGMODALFRAME SM_CXDLGFRAME, else WS_BORDER
// SM_CXBORDER), the caption strip under it (both WS_CAPTION bits; SM_CYCAPTION high, SM_CYSMCAPTION
// for tool windows, the last row a separating line), the client edge (WS_EX_CLIENTEDGE SM_CXEDGE,
// WS_EX_STATICEDGE SM_CXBORDER) and the scroll bars (WS_VSCROLL on the right, WS_HSCROLL at the
// bottom). A caption of a window with WS_SYSMENU carries a close button at its right end
// (SM_CXSIZE - 2 wide, SM_CYSIZE - 4 high, 2 pixels inside the strip). DefWindowProc computes the
// client area and hit-tests from this; the frame painter draws it.

#include "platform/window/Window.h"

namespace user {

struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The parts of a window, in window coordinates ((0, 0) is the window's top-left corner); absent parts
// are empty.
struct FrameLayout {
    RECT window;
    int frameWidth = 0;
    RECT caption;
    RECT closeButton;
    int edgeWidth = 0;
    // Inside the frame, the caption and the edge.
    RECT inside;
    RECT verticalScroll;
    RECT horizontalScroll;
    // The client area DefWindowProc computes.
    RECT client;
};

class NonClient {
public:
    // Frame, caption and edge; scroll bars are not counted (AdjustWindowRectEx).
    static FrameInsets Insets(DWORD style, DWORD exStyle);
    static FrameLayout Layout(int width, int height, DWORD style, DWORD exStyle);
    // DefWindowProc's WM_NCCALCSIZE: the client rectangle of a window rectangle, in the same
    // coordinates; empty at the top-left corner for a minimised window.
    static RECT DefaultClient(const RECT& window, DWORD style, DWORD exStyle);
    // DefWindowProc's WM_NCHITTEST at a screen point.
    static int DefaultHitTest(Window& window, POINT screen);
};

} // namespace user
