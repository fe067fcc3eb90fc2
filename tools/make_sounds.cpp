// Writes the combat sounds that the game's "Sounds/InGame" folder ships with.
#include "tools/sample/SampleSounds.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sounds <Sounds/InGame folder>\n";
        return 2;
    }
    if (!WriteSampleSounds(argv[1])) {
        std::cerr << "Cannot write the sounds under " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
