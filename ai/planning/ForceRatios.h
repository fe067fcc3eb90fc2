#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "scenario/forces/IntelStrengthSummary.h"

#include <cstdint>
#include <vector>

class ForceGroupValues;
class ScenIntelEnemyForce;
class ScenRealForce;

// Force ratios are 20.0 for an overwhelming own side, 0.01 for a hopeless one, and the raw value 4
// when the own side has no firepower to speak of. fa and fd scale the own and the enemy side.

// The enemy the planners assume where their picture shows none: a platoon's worth of men.
const IntelStrengthSummary& DefaultEnemySummary();

// The group's firepower against the enemy summary's.
CKepFloat GetGroupFirepowerRatio(const ForceGroupValues& values, const IntelStrengthSummary& enemy,
                                 CKepFloat fa, CKepFloat fd);
// One summary's firepower against another's.
CKepFloat GetSummaryFirepowerRatio(const IntelStrengthSummary& own, const IntelStrengthSummary& enemy);
// The firepower ratio x weighed by the square root of the numbers ratio n (held to 0.25..4.0) and,
// for a weapon share w above 0, by 0.75 to 1.25.
CKepFloat CombineForceRatio(CKepFloat x, CKepFloat n, CKepFloat w);

// The group against the enemy its side knows of; 20.0 when the side knows of none.
CKepFloat EstimateForceRatio(const ForceGroupValues& values, const IntelStrengthSummary& enemy, CKepFloat fa,
                             CKepFloat fd);
// The same, but where the side knows of no enemy it assumes one: the default enemy against a
// small group, else a copy of the group at three tenths of its size.
CKepFloat EstimateForceRatioAssumed(const ForceGroupValues& values, const IntelStrengthSummary& enemy,
                                    CKepFloat fa, CKepFloat fd);
// One list of forces against another, and one summary against another. The numbers ratio is never
// below 20.0 when both sides have men and equipment.
CKepFloat EstimateForceListRatio(const std::vector<const ScenRealForce*>& own,
                                 const std::vector<const ScenRealForce*>& enemy);
CKepFloat EstimateSummaryRatio(const IntelStrengthSummary& own, const IntelStrengthSummary& enemy);

// The combat power that the enemy's fire reach in the force's side's picture of the battle puts on
// the force at a point: for an armoured force its armour lost to the reach of anti-armour fire, at
// most all of it and counted at most ten men a vehicle, plus for a mixed force away from its place
// the reach of anti-personnel fire; for any other force that reach alone. Callers use the low 16
// bits.
int32_t EstimateCombatPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force);
// The same from the enemy's fire where the side believes the enemy stands, without the caps: the
// losses the force would suffer there.
int32_t EstimateEnemyPowerAt(const KSPoint<int32_t>& point, const ScenRealForce& force);
// How much of the force's power per man the side's picture puts on it at a point, with the
// ground's cover: 0 to 1.0, forces under 100 men counted as 100.
CKepFloat EstimateThreatAt(const KSPoint<int32_t>& point, const ScenRealForce& force);
// How much of its close-range fire the firer brings to bear on the enemy record at the gap
// between their footprints: its fire there over its fire at 100 m. A gap of 100 m or less counts
// as none; fire of less than one unit there as none at all.
CKepFloat GetRangeEffectAgainst(const ScenRealForce& firer, const ScenIntelEnemyForce& target);
