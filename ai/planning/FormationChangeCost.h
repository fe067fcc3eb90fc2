#pragma once

#include "foundation/CKepFloat.h"
#include "scenario/forces/ScenBaseForce.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdint>

// A force that changes its formation for a task loses a tenth of its cohesion; a reorganisation
// costs nothing, since re-forming is what it is for.
inline void PayForFormationChange(ScenBaseForce& force, int32_t taskType) {
    constexpr CKepFloat kFormationChangeCost = CKepFloat::FromRaw(3686);
    if (taskType != kTaskReorg)
        force.SetCohesion(std::clamp(force.ReadCohesion() * kFormationChangeCost, CKepFloat(), CKepFloat(1)));
}
