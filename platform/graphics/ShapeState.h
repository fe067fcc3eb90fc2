#pragma once

// What a device context keeps for the shape and path functions (the current position is DcState's
// own, shared with text); part of DcState, so that SaveDC and RestoreDC keep it too.

#include "platform/base/WinTypes.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/Path.h"

namespace gdi {

struct ShapeState {
    int polyFillMode = ALTERNATE;
    Path path;
};

} // namespace gdi
