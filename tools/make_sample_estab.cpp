// Writes the sample establishment database that the game's data folder ships with.
#include "persistence/KepTrace.h"
#include "tools/sample/SampleEstablishment.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_sample_estab <establishment file>\n";
        return 2;
    }
    SetKepTraceSink([](const std::string& line) { std::cerr << line; });
    const std::string path = argv[1];
    if (!WriteSampleEstablishment(path)) {
        std::cerr << "Cannot write " << path << "\n";
        return 1;
    }
    return 0;
}
