#pragma once

#include "interface/ToolState.h"

// Shows whether one unit sees another.
class ToolUnitToUnitLOS : public ToolState {
public:
    int32_t GetToolId() const override { return kToolUnitToUnitLOS; }
    int32_t GetCursor() const override { return 28; }
};
