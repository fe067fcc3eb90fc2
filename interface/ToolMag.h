#pragma once

#include "interface/ToolState.h"

// The magnifier: a click zooms in, a right click out.
class ToolMag : public ToolState {
public:
    int32_t GetToolId() const override { return kToolMag; }
    int32_t GetCursor() const override { return CursorUnlessDragging(1); }
};
