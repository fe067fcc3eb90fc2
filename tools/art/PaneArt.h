#pragma once

// The task panes' pictures: the formation buttons' icon strip, the facing dial in its normal,
// greyed and enlarged forms, and the needle with its alpha picture.

#include "tools/art/StartupArt.h"

#include <vector>

// Paths relative to the program's folder.
std::vector<StartupArtFile> PaintPaneArt();
