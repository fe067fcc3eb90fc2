#pragma once

#include "persistence/CKepPersistent.h"

#include <cstdint>

// One objective of a side: a task of the side whose holding scores victory points.
class ScenVictoryCondition : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenVictoryCondition)

public:
    static constexpr int32_t kClassID = 169;

    ScenVictoryCondition() = default;
};
