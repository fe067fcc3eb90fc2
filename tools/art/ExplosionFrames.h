#pragma once

// The frames of the battle effects: for each explosion, bombardment pattern and the bridge, the colour
// picture and its alpha picture (alpha in all three channels, so the red one carries it).

#include "tools/skin/SkinCanvas.h"

#include <string>
#include <vector>

struct ExplosionSequence {
    // Below the program's folder, without the frame number: "Graphics/Expl/Large/Size1/Lrg1".
    std::string basePath;
    int size;
    int frames;
};

struct ExplosionFrame {
    SkinCanvas image;
    SkinCanvas alpha;
};

// Every sequence the game reads.
std::vector<ExplosionSequence> ExplosionSequences();
ExplosionFrame PaintExplosionFrame(const ExplosionSequence& sequence, int frame);
