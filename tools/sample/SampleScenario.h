#pragma once

#include <cstdint>
#include <string>

class CKepDatabase;
class Map;
class ScenScenario;

// The fixture battle on the sample map with the sample establishment: the sides "Axis" and
// "Coalition", each a battalion headquarters over three companies, west and east of the river,
// with its command and computer player, commanders, op plans and groups, and one first task; a
// weather region in force, an orders-delay factor of 1.0, and a day and a half from start to end.
// Every name and figure is invented.
//
// The forces stand in proportion to the map's extent, so a smaller map gives the same battle at a
// smaller scale.

// What a longer battle adds to the fixture: its length in whole days, with a weather day for each,
// and each side's first daily air event at the start.
struct FixtureScenarioOptions {
    // 0 keeps the day and a half.
    int32_t days = 0;
    bool dailyAirEvents = false;
    // Each side's close-air-support arrivals on each of the days; 0 leaves the sides without air
    // availability.
    int32_t closeSupportArrivals = 0;
};

// Builds the scenario into an empty database; its root is the database's first object. The
// establishment must hold the sample's templates.
ScenScenario* BuildFixtureScenario(CKepDatabase& scenario, CKepDatabase& establishment, const Map& map,
                                   const FixtureScenarioOptions& options = {});

// Builds the scenario and writes it as a scenario file; false when the file cannot be written.
bool WriteFixtureScenario(const std::string& path, CKepDatabase& establishment, const Map& map);
