#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CKepDatabase;

// Whether a scenario or saved game is of the kind asked for, this program may play it, and it is
// complete enough to be played.
class ScenarioValidation {
public:
    // The number of human players: 0 a scenario, 1 a single-player and 2 a multiplayer saved game.
    enum FileKind : int32_t { kScenario = 0, kSinglePlayerGame = 1, kMultiPlayerGame = 2 };

    // Appends one text per problem found; true when there is any.
    static bool Validate(CKepDatabase& database, std::vector<std::string>& problems);
    // Throws GameStartupException with the reason when the file cannot be played as that kind.
    static void CheckFileKind(CKepDatabase& database, int32_t expectedKind);
};
