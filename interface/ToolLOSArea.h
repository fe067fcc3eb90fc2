#pragma once

#include "interface/ToolState.h"

#include <cstdint>

// Shows the area seen from a clicked point: every cell within 3000 m that can be seen from it, and
// the point's own cell marked as the origin. The area stays until another click or the tool goes.
class ToolLOSArea : public ToolState {
public:
    static constexpr int32_t kRadius = 3000;

    // Every view's sight area goes with the tool.
    ~ToolLOSArea() override;

    int32_t GetToolId() const override { return kToolLOSArea; }
    int32_t GetCursor() const override { return CursorUnlessDragging(6); }

    void OnLeftClick(const ToolMouseEvent&) override {}
    void OnLeftSingleClick(const ToolMouseEvent& event) override;
    // Back to the palette's tool.
    void OnLeftDoubleClick(const ToolMouseEvent& event) override;
};
