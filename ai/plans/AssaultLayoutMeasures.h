#pragma once

#include "foundation/CKepFloat.h"

#include <cstdint>

// The distances and times by which the assault tasks of one attack option are spread over the
// ground, one behind the other or in pairs side by side.

// The gap left before a task whose half depth is given: the half depth, held to 100 .. 500 metres.
int32_t GetLayoutGap(int32_t halfDepth);
// How far from the base point the next task's centre lies when the tasks laid out so far reach the
// running depth: past the running depth by the gap and by half the task's own depth.
int32_t GetNextLayoutDistance(int32_t depth, int32_t runningDepth);
// Whole minutes that the slowest assault speed (km/h) needs for the distance; none when the slowest
// group cannot move at all, since the layout cannot time a standstill.
int32_t GetLayoutMinutes(int32_t metres, CKepFloat slowestSpeed);
