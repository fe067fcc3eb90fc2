#pragma once

// How the mouse pointer looks: one of the desktop's own shapes, or a picture with its hot spot.

#include "platform/base/WinTypes.h"
#include "platform/graphics/Surface.h"

namespace platform {

struct PointerShape {
    // The IDC_* number of a system shape (32512 the arrow, 32513 the I-beam, 32514 the hourglass...);
    // 0 for a picture.
    WORD systemId = 0;
    // The picture, pixels of RGB(255, 0, 255) transparent; it lives as long as the process.
    const gdi::Surface* image = nullptr;
    POINT hotspot{0, 0};
};

} // namespace platform
