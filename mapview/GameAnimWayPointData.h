#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

// What a drawing context needs to draw one way point of an animated task: where it is, its icon,
// the kind of task it belongs to (0 the player's orders, 1 a selected force's own tasks, 2 the
// plan's tasks) and the task's objective, if it has one.
struct GameAnimWayPointData {
    KSPoint<int32_t> position;
    int32_t iconNumber = 0;
    int32_t displayKind = 0;
    bool hasObjective = false;
    bool objectiveHeld = false;
    // Metres.
    int32_t objectiveRadius = 0;
};
