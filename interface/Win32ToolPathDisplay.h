#pragma once

#include "interface/ToolPathDisplay.h"

class GameAnimRefreshContext;

// The path display as the map views draw it.
class Win32ToolPathDisplay : public ToolPathDisplay {
public:
    using ToolPathDisplay::ToolPathDisplay;

    // Drawn by the map view over its animated objects, with the view's refresh context.
    void Draw(GameAnimRefreshContext&) {}
};
