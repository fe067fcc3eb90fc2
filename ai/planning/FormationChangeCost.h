#pragma once

#include "foundation/CKepFloat.h"
#include "scenario/forces/ScenBaseForce.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <cstdint>

// A turn under fire or a change of formation costs a tenth of the force's cohesion.
inline constexpr CKepFloat kFormationChangeKept = CKepFloat::FromRaw(3686);

inline void PayFormationChangeCost(ScenBaseForce& force) {
    force.SetCohesion(std::clamp(force.ReadCohesion() * kFormationChangeKept, CKepFloat(), CKepFloat(1)));
}

// A change of formation for a task costs as any other; a reorganisation costs nothing, since
// re-forming is what it is for.
inline void PayForFormationChange(ScenBaseForce& force, int32_t taskType) {
    if (taskType != kTaskReorg)
        PayFormationChangeCost(force);
}
