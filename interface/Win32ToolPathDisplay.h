#pragma once

#include "interface/ToolPathDisplay.h"

class Win32GameAnimRefreshContext;

// The path display as the map views draw it.
class Win32ToolPathDisplay : public ToolPathDisplay {
public:
    using ToolPathDisplay::ToolPathDisplay;

    // The route as a green path, then a red pixel at the centre of every cell the search visited,
    // which shows how far it spread.
    void Draw(Win32GameAnimRefreshContext& context) const;
};
