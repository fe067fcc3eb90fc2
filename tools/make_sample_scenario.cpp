// Writes the scenarios that the game's data folder ships with, on the sample map with the sample
// establishment: the fixture battle, for quick runs and tests, and the sample battle.
#include "data/map/Map.h"
#include "persistence/CKepDatabase.h"
#include "persistence/KepTrace.h"
#include "tools/sample/SampleBattle.h"
#include "tools/sample/SampleScenario.h"

#include <iostream>
#include <string>

namespace {
constexpr int32_t kMapObjectID = 1;

bool OpenReadOnly(CKepDatabase& database, const std::string& path) {
    if (database.Open(path, CKepDatabase::kReadOnly))
        return true;
    std::cerr << "Cannot open " << path << "\n";
    return false;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: make_sample_scenario <establishment file> <map file> <fixture scenario file> "
                     "<sample scenario file>\n";
        return 2;
    }
    SetKepTraceSink([](const std::string& line) { std::cerr << line; });
    CKepDatabase establishment;
    CKepDatabase mapDatabase;
    if (!OpenReadOnly(establishment, argv[1]) || !OpenReadOnly(mapDatabase, argv[2]))
        return 1;
    auto* map = dynamic_cast<Map*>(mapDatabase.LoadByID(Map::kClassID, kMapObjectID));
    if (!map) {
        std::cerr << argv[2] << " holds no map\n";
        return 1;
    }
    const std::string fixture = argv[3];
    if (!WriteFixtureScenario(fixture, establishment, *map)) {
        std::cerr << "Cannot write " << fixture << "\n";
        return 1;
    }
    const std::string sample = argv[4];
    if (!WriteSampleScenario(sample, establishment, *map)) {
        std::cerr << "Cannot write " << sample << "\n";
        return 1;
    }
    return 0;
}
