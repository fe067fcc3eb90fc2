#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

class ScenRealForce;

// The combat power that the enemy's fire reach in the force's side's picture of the battle puts on
// the force at a point: for an armoured force its armour lost to the reach of anti-armour fire, at
// most all of it and counted at most ten men a vehicle, plus for a mixed force away from its place
// the reach of anti-personnel fire; for any other force that reach alone. Callers use the low 16
// bits.
int32_t EstimateCombatPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force);
// The same from the enemy's fire where the side believes the enemy stands, without the caps: the
// losses the force would suffer there.
int32_t EstimateEnemyPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force);
// Stand-in for the force ratio of a group against the enemy the side knows around it: parity.
CKepFloat EstimateForceRatioStandIn();
