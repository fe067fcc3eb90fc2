#pragma once

// The map tools' cursors, drawn on magenta, which the program shows as transparent.

#include "tools/skin/SkinCanvas.h"

inline constexpr SkinColour kCursorTransparent{255, 0, 255};

// The 32 x 32 cursor of a resource from 10002 to 10029.
SkinCanvas PaintToolCursor(int resource);
// Every cursor enlarged three times on grey, in rows of seven, for a person to look at.
SkinCanvas ToolCursorContactSheet();
