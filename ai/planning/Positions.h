#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

class ScenForceGroup;

// Where the staff places forces and looks for ground.

// A position for the group near the point within the radius (0: no limit), with or without regard
// to its reach. Until the ground is weighed, the point itself, brought onto ground the group's head
// can enter.
KSPoint<int32_t> ChoosePositionNear(const KSPoint<int32_t>& point, const ScenForceGroup& group,
                                    int32_t radius, bool reach);
