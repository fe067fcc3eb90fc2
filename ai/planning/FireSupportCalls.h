#pragma once

#include "foundation/KSDateTime.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

class CKepDatabase;
class ScenIntelEnemyForce;
class ScenRealForce;
class ScenSide;

// The steps by which the staff calls fire on a known enemy: a fire mission for one of its own fire
// units, or a request for one of the side's air strikes.

// The most air strikes the staff asks for at one time.
inline constexpr int32_t kMostStaffAirStrikes = 20;
// The air strikes the side's staff has at its disposal now, at most kMostStaffAirStrikes.
int32_t CountStaffAirStrikes(const ScenSide& side);

// The unit's fire range in metres as its template gives it: the deployed range once it is deployed,
// else the range on the move; 0 without a template.
int32_t GetFireRange(const ScenRealForce& unit);
// Whether the point lies strictly within the unit's fire range.
bool IsInFireRange(const ScenRealForce& unit, const KSPoint<int32_t>& point);

// How long a fire mission lasts and how long the shell's flight may count, in minutes.
struct FireMissionLimits {
    int32_t longestFlight = 0;
    int32_t longestMission = 0;
};
// Turns the unit's current task on the target: a minute per 200 metres from the task's location
// to the target (at most the longest flight), stretched by the firers' fatigue and shortened by
// their training, at most the longest mission. False when the unit has no current task.
bool AssignFireMission(ScenRealForce& unit, ScenRealForce* target, const KSPoint<int32_t>& targetPoint,
                       const FireMissionLimits& limits);

// Where a strike on the enemy falls: where it stands, or for a moving enemy where it will be when
// the strike comes (its speed along its facing for the side's strike delay), as far as the map
// goes.
KSPoint<int32_t> LeadStrikeAim(const ScenSide& side, const ScenIntelEnemyForce& enemy);
// Whether a force of the side stands near enough the aim point to guide a strike there.
bool HasStrikeSpotter(const ScenSide& side, const KSPoint<int32_t>& aim);
// Hands the side a strike request on the point for the time, kept in the database.
void RequestStrike(CKepDatabase& database, ScenSide& side, const KSPoint<int32_t>& aim,
                   const KSDateTime& time);
