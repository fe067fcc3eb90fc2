#pragma once

#include <cstdint>

class CKepDatabase;

// What a game holds beyond its stored objects and needs to go on exactly as before: each side's
// two intelligence grids, each force's visible threats and when each task's route last measured
// its path. A saved game keeps them as meta-data under keys of their own, beside the random
// generator's state, so that a resumed game plays on as the uninterrupted one would. A saved game
// without them, or with them damaged, resumes with empty grids and lists, or with routes that
// measure their paths at their first use, as a scenario starts.
class GameResumeState {
public:
    static constexpr int32_t kKey = 3;
    // When each task's route last measured its path, kept apart so that a game saved before it was
    // kept still resumes with what it saw.
    static constexpr int32_t kRouteTimesKey = 4;

    static void Store(CKepDatabase& database);
    // False when the saved game holds none or a damaged one.
    static bool Restore(CKepDatabase& database);
};
