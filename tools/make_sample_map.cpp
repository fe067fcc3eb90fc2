// Writes the sample map database that the game's data folder ships with, its terrain grid built.
#include "persistence/KepTrace.h"
#include "tools/sample/SampleMap.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_map <map file>\n";
        return 2;
    }
    SetKepTraceSink([](const std::string& line) { std::cerr << line; });
    const std::string path = argv[1];
    if (!WriteSampleMap(path, kSampleCellSize)) {
        std::cerr << "Cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
