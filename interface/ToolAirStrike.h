#pragma once

#include "interface/ToolState.h"

// Requests an air strike at the clicked point.
class ToolAirStrike : public ToolState {
public:
    int32_t GetToolId() const override { return kToolAirStrike; }
    int32_t GetCursor() const override { return CursorUnlessDragging(5); }
};
