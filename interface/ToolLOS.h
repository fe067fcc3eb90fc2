#pragma once

#include "interface/ToolState.h"

// Shows the line of sight from a point to the pointer.
class ToolLOS : public ToolState {
public:
    int32_t GetToolId() const override { return kToolLOS; }
    int32_t GetCursor() const override { return CursorUnlessDragging(6); }
};
