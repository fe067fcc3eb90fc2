#pragma once

#include "persistence/CKepPersistent.h"

#include <cstdint>

// The formation layout of a task's force group: its type, frontage, depth and sub-groups.
class ScenForceFormation : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenForceFormation)

public:
    static constexpr int32_t kClassID = 99;

    ScenForceFormation() = default;

    virtual void Delete() { DeleteFromDatabase(); }
};
