#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

class ScenRealForce;

// The combat power that the force's side's picture of the battle puts at a point for the force;
// callers use the low 16 bits.
int32_t EstimateCombatPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force);
