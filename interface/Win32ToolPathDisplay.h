#pragma once

#include "interface/ToolPathDisplay.h"

// The path display as the map views draw it.
class Win32ToolPathDisplay : public ToolPathDisplay {
public:
    using ToolPathDisplay::ToolPathDisplay;
};
