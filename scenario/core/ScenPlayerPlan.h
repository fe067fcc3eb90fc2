#pragma once

#include "persistence/CKepPersistent.h"

#include <cstdint>

// A human player's orders as the game keeps them: the tasks the player has given and the forces
// they go to.
class ScenPlayerPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenPlayerPlan)

public:
    static constexpr int32_t kClassID = 104;

    ScenPlayerPlan() = default;
};
