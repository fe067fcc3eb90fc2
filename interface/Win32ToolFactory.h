#pragma once

#include "interface/ToolFactory.h"

// The program's tool factory: the portable tools, and the path display that draws on the map views.
class Win32ToolFactory : public ToolFactory {
public:
    ToolPathDisplay* CreatePathDisplay(const std::vector<KSPoint<int32_t>>& points,
                                       const std::vector<KSPoint<int32_t>>& visited) override;
};
