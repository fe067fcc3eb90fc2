#pragma once

#include "interface/ToolState.h"

// Shows the area seen from a point.
class ToolLOSArea : public ToolState {
public:
    int32_t GetToolId() const override { return kToolLOSArea; }
    int32_t GetCursor() const override { return CursorUnlessDragging(6); }
};
