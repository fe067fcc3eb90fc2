#pragma once

// What of a window shows inside its top-level window's bitmap: its client area (or whole window)
// inside each ancestor's client area, without the siblings above it where it or an ancestor has
// WS_CLIPSIBLINGS, without its visible children under WS_CLIPCHILDREN. Siblings with
// WS_EX_TRANSPARENT do not hide what lies below them. Top-level windows never clip one another: each
// has its own bitmap.

#include "platform/graphics/Region.h"
#include "platform/window/Window.h"

namespace user {

class VisibleRegion {
public:
    // In the coordinates of the area asked for (client or window); empty for a hidden window.
    static gdi::Region Of(const Window& window, bool wholeWindow);
};

} // namespace user
