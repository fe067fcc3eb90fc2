#pragma once

// The pictures that open and close the game: the five pictures of the opening sequence, the about
// box's background, product picture and credits pictures, and the end-of-game letter paper, side
// emblems and result stamps. Pictures drawn over others use white as their transparent colour.

#include "tools/art/StartupArt.h"

#include <utility>
#include <vector>

// Scenes of a made-up country: ridges, a river valley, armour and lorries on the move.
std::vector<StartupArtFile> PaintIntroAndAboutArt();
// The letter paper 2028, emblems 2029 and 2030 and the stamps 2031 to 2035.
std::vector<StartupArtFile> PaintEndGameArt();

// Both, in that order.
inline std::vector<StartupArtFile> PaintPresentationArt() {
    std::vector<StartupArtFile> files = PaintIntroAndAboutArt();
    for (StartupArtFile& file : PaintEndGameArt())
        files.push_back(std::move(file));
    return files;
}
