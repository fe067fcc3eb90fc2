#pragma once

#include "scenario/forces/ScenForceGroup.h"

#include <cstdint>

// One group of a formation: the forces that fill a role in it (a guard or a filler) and where
// they stand from the formation's leader.
class ScenFormationSubGroup : public ScenForceGroup {
    KEP_DECLARE_PERSISTENT(ScenFormationSubGroup)

public:
    static constexpr int32_t kClassID = 172;

    ScenFormationSubGroup() = default;
};
