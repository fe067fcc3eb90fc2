#pragma once

#include "foundation/CKepFloat.h"
#include "scenario/forces/ScenBaseForce.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdint>

// A turn under fire or a change of formation costs a tenth of the force's cohesion.
inline void PayFormationChangeCost(ScenBaseForce& force) {
    constexpr CKepFloat kFormationChangeCost = CKepFloat::FromRaw(3686);
    force.SetCohesion(std::clamp(force.ReadCohesion() * kFormationChangeCost, CKepFloat(), CKepFloat(1)));
}

// A change of formation for a task costs as any other; a reorganisation costs nothing, since
// re-forming is what it is for.
inline void PayForFormationChange(ScenBaseForce& force, int32_t taskType) {
    if (taskType != kTaskReorg)
        PayFormationChangeCost(force);
}
