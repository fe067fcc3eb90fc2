#pragma once

#include "foundation/KSDuration.h"

#include <cstdint>

class ForceGroupValues;
class ScenRealForce;

// The staff's measures by command level (echelon 0, army group, to 8, section): how long orders
// take to pass down and how far a headquarters commands.

inline constexpr int32_t kEchelonLevels = 9;

// The echelon a group of the head count forms: an army group from 80000 men down to a section
// below 15.
int32_t GetEchelonForStrength(int32_t headCount);
// How far ahead, in metres, the staff looks for a force or, given its values, for its group: by the
// echelon of the template, or of the group's head count; 1500 further for an armoured group. A
// template's echelon outside the table, or a force without a template and without values, reaches
// nowhere. The short form is the distance for a quick look.
int32_t GetEchelonDistance(const ScenRealForce& force, const ForceGroupValues* values);
int32_t GetEchelonDistanceShort(const ScenRealForce& force, const ForceGroupValues* values);
// The radius in metres of the group on open ground, taken in a vee.
int32_t GetFormationExtent(const ForceGroupValues& values);

// The echelon of the force's template held within 0 to 8, since establishment data may hold any
// number; a force without a template counts as a template's default, a battalion.
int32_t GetForceEchelon(const ScenRealForce& force);
// 240, 180, 120, 90, 60, 45, 30, 30, 30 minutes; an echelon outside 0 to 8 is held within it.
KSDuration GetEchelonOrdersDelay(int32_t echelon);
// The distance in metres the first force commands the second over: 64000 metres for an army
// group, halving down to 500 for a platoon or section, and three quarters of it for each of the
// two that is not motorised.
int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second);
