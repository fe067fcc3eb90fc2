#pragma once

#include "network/setup/GNGameSettings.h"

#include <cstdint>

class CKepDatabase;
class ScenScenario;

// What the game's set-up does for one person at this machine, for the programs that start games
// without its dialogs.
namespace GameSetup {

// The staff's support the person's player gets: the staff commands his side's top force.
inline constexpr int32_t kStaffSupport = 1;
// The names the persons of a game for two log in with.
inline constexpr const char* kHostName = "Host";
inline constexpr const char* kJoinerName = "Joiner";

// Seeds the game's random generator, its state and its start value, and turns its action mode on
// for the start; the previous mode, to be set again once the game has started.
uint8_t SeedRandom(int32_t seed);
// A saved game keeps its players: true. A scenario's first command gets a human player with the
// staff's support, so that the staff plays both sides: false.
bool GivePlayerTheFirstCommand(CKepDatabase& database, const ScenScenario& scenario);
// The settings a game for two starts a new scenario with, its host seeding the generator with
// `seed`: the host's default options; the host's person on the first side's top command and the
// joining machine's on the second side's, each with the staff's support. Started alone, they play
// the battle the two machines play.
GNGameSettings SettingsOfTwo(const ScenScenario& scenario, int32_t seed);

} // namespace GameSetup
