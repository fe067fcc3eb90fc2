// Writes the sounds the game ships with: the combat sounds of its "Sounds/InGame" folder, the
// interface's sounds (the map messages' and the end-of-game stamp) of "Sounds/UI" beside it and,
// given a second folder, the start window's sounds of "Sounds/Startup".
#include "tools/art/MapMessageSounds.h"
#include "tools/art/StampSound.h"
#include "tools/sample/SampleSounds.h"
#include "tools/sample/StartupSounds.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_sounds <Sounds/InGame folder> [<Sounds/Startup folder>]\n";
        return 2;
    }
    if (!WriteSampleSounds(argv[1])) {
        std::cerr << "Cannot write the sounds under " << argv[1] << "\n";
        return 1;
    }
    const std::filesystem::path uiFolder = std::filesystem::path(argv[1]).parent_path() / "UI";
    if (!WriteMapMessageSounds(uiFolder) || !WriteStampSound(uiFolder)) {
        std::cerr << "Cannot write the sounds under " << uiFolder.string() << "\n";
        return 1;
    }
    if (argc == 3 && !WriteStartupSounds(argv[2])) {
        std::cerr << "Cannot write the sounds under " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
