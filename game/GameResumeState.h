#pragma once

#include <cstdint>

class CKepDatabase;

// What a game holds beyond its stored objects and needs to go on exactly as before: each side's
// two intelligence grids and each force's visible threats. A saved game keeps them as meta-data
// under a key of its own, beside the random generator's state, so that a resumed game plays on
// as the uninterrupted one would. A saved game without them, or with them damaged, resumes with
// empty grids and lists, as a scenario starts.
class GameResumeState {
public:
    static constexpr int32_t kKey = 3;

    static void Store(CKepDatabase& database);
    // False when the saved game holds none or a damaged one.
    static bool Restore(CKepDatabase& database);
};
