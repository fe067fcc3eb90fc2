#pragma once

// The library's two standard cursors, loaded on first use from the resource chain; a cursor that
// cannot be loaded falls back to the system arrow.

#include "platform/window/UserTypes.h"
#include "wgui/WGUIExport.h"

enum WGStandardCursorType {
    WGStandardCursorArrow = 0,
    WGStandardCursorHand = 1,
};

class WGCursor {
public:
    WGCursor() = delete;

    // Any other kind answers the arrow.
    WGUI_API static HICON GetStandardCursor(WGStandardCursorType kind);
};
