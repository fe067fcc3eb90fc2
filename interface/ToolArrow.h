#pragma once

#include "interface/ToolState.h"

// Selects forces and way points and moves way points.
class ToolArrow : public ToolState {
public:
    int32_t GetToolId() const override { return kToolArrow; }
};
