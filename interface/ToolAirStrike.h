#pragma once

#include "interface/ToolState.h"

// Requests an air strike at the clicked point. Without Shift one request is all: the arrow tool
// comes back; with Shift the player goes on naming targets.
class ToolAirStrike : public ToolState {
public:
    int32_t GetToolId() const override { return kToolAirStrike; }
    void OnLeftClick(const ToolMouseEvent& event) override;
    int32_t GetCursor() const override { return CursorUnlessDragging(5); }
};
