#pragma once

#include "tools/skin/SkinCanvas.h"

#include <vector>

// One of the map's 32 x 32 terrain pictures: a colour pattern, or the monochrome mask of one
// (white lets the ground beneath show).
struct MapPatternPicture {
    int resource;
    SkinCanvas picture;
};

// Every pattern and mask the map drawing names, each tiling without a seam.
std::vector<MapPatternPicture> PaintMapPatterns();

// The patterns in a row, each tiled 3 x 3 over the map's cream through its mask, for a person to
// look at.
SkinCanvas MapPatternContactSheet(const std::vector<MapPatternPicture>& patterns);
