#pragma once

#include "foundation/KSDuration.h"

#include <cstdint>

class ScenRealForce;

// The staff's measures by command level (echelon 0, army group, to 8, section): how long orders
// take to pass down and how far a headquarters commands.

inline constexpr int32_t kEchelonLevels = 9;

// The echelon of the force's template held within 0 to 8, since establishment data may hold any
// number; a force without a template counts as a template's default, a battalion.
int32_t GetForceEchelon(const ScenRealForce& force);
// The echelon a head count makes: an army group from 80000 men, an army from 40000, a corps from
// 20000, a division from 6000, a brigade from 1000, a battalion from 300, a company from 60, a
// platoon from 15, else a section.
int32_t GetEchelonForStrength(int32_t headCount);
// 240, 180, 120, 90, 60, 45, 30, 30, 30 minutes; an echelon outside 0 to 8 is held within it.
KSDuration GetEchelonOrdersDelay(int32_t echelon);
// The distance in metres the first force commands the second over: 64000 metres for an army
// group, halving down to 500 for a platoon or section, and three quarters of it for each of the
// two that is not motorised.
int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second);
