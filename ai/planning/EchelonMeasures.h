#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

class ForceGroupValues;
class ScenRealForce;

// The staff's measures by command level (echelon 0, army group, to 8, section): how long orders
// take to pass down and how far a headquarters commands.

inline constexpr int32_t kEchelonLevels = 9;
// The ratio class of a group whose values read as spread wide: it needs more room and time.
inline constexpr int32_t kWideRatioClass = 1;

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
// The echelon a head count makes: an army group from 80000 men, an army from 40000, a corps from
// 20000, a division from 6000, a brigade from 1000, a battalion from 300, a company from 60, a
// platoon from 15, else a section.
int32_t GetEchelonForStrength(int32_t headCount);
// 240, 180, 120, 90, 60, 45, 30, 30, 30 minutes; an echelon outside 0 to 8 is held within it.
KSDuration GetEchelonOrdersDelay(int32_t echelon);
// The time orders take to pass from the echelon down to the companies: the orders delays of the
// echelon and of each below it to the company's; none from below a company.
KSDuration GetOrdersChainDelay(int32_t echelon);
// The distance in metres the first force commands the second over: 64000 metres for an army
// group, halving down to 500 for a platoon or section, and three quarters of it for each of the
// two that is not motorised.
int32_t GetCommandRadius(const ScenRealForce& first, const ScenRealForce& second);

// The head count of the share (20.12) of the group, in whole men.
int32_t GetGroupStrength(const ForceGroupValues& values, CKepFloat factor);
// How fast a formation of the size moves, as a factor: the echelon's speed factor (0.35 for an
// army group rising to 1.0 from the company down) times the timing factor of the formation type.
CKepFloat GetEchelonScaledValue(int32_t strength, int32_t formationType);
// How far the share of the group is taken to march when neither end is known: 2000 metres, 3000
// for a group whose ratio class is 1, times the echelon's multiplier (4.0 for an army group down
// to 0.5 from the company down).
int32_t GetDefaultMoveDistance(const ForceGroupValues& values, CKepFloat factor);
// The depth in metres the share of the group needs to shake out into its task: 1000 metres, 3000
// for ratio class 1, times the echelon's multiplier (2.0 down to 0.5), plus half the depth of a
// Vee of two thirds of its men on broken ground.
int32_t GetDeploymentDistance(const ForceGroupValues& values, CKepFloat factor);
