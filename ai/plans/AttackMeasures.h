#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

class ForceGroupValues;
class ScenMissionPlan;
class ScenSideIntel;
class ScenTask;

// Measures the attack planners share: how many men an estimate takes as committed, how much
// ground a body of men takes up, the enemy's reach over the ground around a point, and the time a
// formation needs to form up.

// The share of a force that the attack estimates take as committed: two thirds.
inline constexpr CKepFloat kCommittedShare = CKepFloat::FromRaw(2744);
// Every failure of an option for time carries this many minutes more than it misses by.
inline constexpr int32_t kShortfallMargin = 15;

// The whole part of the head count times the share, at least one man.
int32_t GetCommittedMen(const ForceGroupValues& values, CKepFloat share);
// Frontage and depth in whole metres of a body of so many men that keeps no particular formation.
int32_t GetBodyFrontage(int32_t men);
int32_t GetBodyDepth(int32_t men);
// The slowest member's speed at the move rate (0 Max, 1 Normal) in km/h.
CKepFloat GetSlowestSpeed(const ForceGroupValues& values, int32_t moveRate);
// The enemy fire that reaches the cells within the radius of the point: fire at armour for an
// armoured group, at personnel otherwise. Nothing without a grid.
int32_t SumEnemyReachAround(const ScenSideIntel* intel, const ForceGroupValues& values,
                            const KSPoint<int32_t>& point, int32_t radius);
// How long the mission task's force takes to form up, as the reorganisation doctrine its HQ's
// template names times it at the mission's move rate.
KSDuration GetFormUpDuration(const ScenMissionPlan& plan, ScenTask& mission, ForceGroupValues* values,
                             CKepFloat share);
// Whether the point lies past the objective as seen from where the attack starts: farther past it
// along the way from the start than to either side of that way. A point level with the objective,
// on its flank, is not past it.
bool IsBeyondObjective(const KSPoint<int32_t>& point, const KSPoint<int32_t>& objective,
                       const KSPoint<int32_t>& from);
// Sets a planned task's start and end; its H-hour is its start.
void SetAttackTaskTimes(ScenTask& task, const KSDateTime& start, const KSDateTime& end);
// The headquarters' move to its fire base starts then and keeps its length; the fire base starts
// as it arrives.
void StartMoveToFireBase(ScenTask& move, ScenTask& fireBase, const KSDateTime& start);
