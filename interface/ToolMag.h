#pragma once

#include "interface/ToolState.h"

// The magnifier: a click zooms in one step about the clicked point, a right click out, within the
// view's zoom range. It stands in while Alt is held.
class ToolMag : public ToolState {
public:
    int32_t GetToolId() const override { return kToolMag; }
    void OnLeftClick(const ToolMouseEvent& event) override { ZoomBy(event, -1); }
    // Unlike the other tools, the magnifier's right click leaves the information popup alone.
    void OnRightClick(const ToolMouseEvent& event) override { ZoomBy(event, +1); }
    int32_t GetCursor() const override { return CursorUnlessDragging(1); }

private:
    static void ZoomBy(const ToolMouseEvent& event, int32_t step);
};
