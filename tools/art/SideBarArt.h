#pragma once

// The side bar's small pictures: the speed buttons in their five states, the zoom buttons, the
// victory meter's dial and lamps, and the weather's layered pictures of sky, ground and light with
// their alpha pictures.

#include "tools/art/StartupArt.h"

#include <vector>

std::vector<StartupArtFile> PaintSideBarArt();
