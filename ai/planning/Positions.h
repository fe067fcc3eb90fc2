#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

class ScenForceGroup;

// Where the staff places forces and looks for ground.

// How far around a point the staff looks for ground: 500 metres where the ground within 500 metres
// is mostly good for the purpose, else 300; 300 without a terrain table.
int32_t GetTerrainSearchRadius(const KSPoint<int32_t>& point);
// A position for the group near the point within the radius (0: no limit), with or without regard
// to its reach. Until the ground is weighed, the point itself, brought onto ground the group's head
// can enter.
KSPoint<int32_t> ChoosePositionNear(const KSPoint<int32_t>& point, const ScenForceGroup& group,
                                    int32_t radius, bool reach);
