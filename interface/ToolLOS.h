#pragma once

#include "foundation/KSGeometry.h"
#include "interface/ToolState.h"

#include <cstdint>

// Shows the line of sight from a point to the pointer: drag from the point, and the cells along
// the line show how well each is seen from it, until the button comes up.
class ToolLOS : public ToolState {
public:
    // The cells a pointer move computes at most.
    static constexpr int32_t kMostCells = 50;

    int32_t GetToolId() const override { return kToolLOS; }
    int32_t GetCursor() const override { return CursorUnlessDragging(6); }

    void OnLeftDragBegin(const ToolMouseEvent& event) override;
    void OnLeftDrag(const ToolMouseEvent& event) override;
    void OnLeftDragEnd(const ToolMouseEvent& event) override;
    void OnLeftClick(const ToolMouseEvent&) override {}
    // Back to the arrow tool.
    void OnLeftDoubleClick(const ToolMouseEvent& event) override;

    const KSPoint<int32_t>& GetOrigin() const { return m_origin; }

private:
    KSPoint<int32_t> m_origin;
};
