#pragma once

// The start window's pictures: a field radio's front panel with a rotary selector (new, load, host,
// join), lamp-lit label plates and two push buttons (about, quit), the program's nameplate and its
// icon. Every picture over the panel is cut from the panel itself, so it fits the place it is drawn.

#include "tools/skin/SkinCanvas.h"

#include <string>
#include <vector>

struct StartupArtFile {
    // Relative to the program's folder.
    std::string path;
    SkinCanvas picture;
};

std::vector<StartupArtFile> PaintStartupArt();
