#pragma once

#include "interface/ToolState.h"

#include <cstdint>

// Shows which enemy units threaten one own unit: while the tool is active and one own unit is
// selected, the selection overlay draws a line to it from every enemy unit in its threat list. A
// click picks the unit; clicking a stack again steps through it.
class ToolUnitToUnitLOS : public ToolState {
public:
    // Keeps a single selected own force without its way points, and nothing else.
    ToolUnitToUnitLOS();

    int32_t GetToolId() const override { return kToolUnitToUnitLOS; }
    int32_t GetCursor() const override { return 28; }

    void OnLeftClick(const ToolMouseEvent& event) override;
};
