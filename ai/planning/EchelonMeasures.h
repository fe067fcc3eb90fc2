#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"

#include <cstdint>

class ForceGroupValues;
class ScenRealForce;

// The staff's measures by command level (echelon 0, army group, to 8, section): how long orders
// take to pass down and how far a headquarters commands.

inline constexpr int32_t kEchelonLevels = 9;

// The echelon of the force's template held within 0 to 8, since establishment data may hold any
// number; a force without a template counts as a template's default, a battalion.
int32_t GetForceEchelon(const ScenRealForce& force);
// 240, 180, 120, 90, 60, 45, 30, 30, 30 minutes; an echelon outside 0 to 8 is held within it.
KSDuration GetEchelonOrdersDelay(int32_t echelon);
// The distance in metres the first force commands the second over: 64000 metres for an army
// group, halving down to 500 for a platoon or section, and three quarters of it for each of the
// two that is not motorised.
int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second);

// Stand-ins for the duration estimates, by the echelon of the head count (a section below 15 men,
// an army group from 80000): the echelon duration (180, 120, 90, 60, 45, 30, 20, 20, 20 minutes) of
// the part of the group that takes part, and the reassessment interval (180, 120, 100, 80, 60, 40,
// 20, 20, 20 minutes) of the group of the mission the force's current task serves, that of a
// section without one.
KSDuration EstimateEchelonDurationStandIn(const ForceGroupValues& values, CKepFloat factor);
KSDuration GetEchelonReassessIntervalStandIn(const ScenRealForce& force);
