#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <span>
#include <vector>

class ScenBaseForce;
class ScenForceGroup;
class ScenIntelEnemyForce;
class ScenRealForce;

// Where the staff places forces and looks for ground.

// How far around a point the staff looks for ground: 500 metres where the ground within 500 metres
// is mostly good for the purpose, else 300; 300 without a terrain table.
int32_t GetTerrainSearchRadius(const KSPoint<int32_t>& point);
// The best cell for the group near the point: ground its head can enter, with good cover, higher
// rather than lower, not where the group already crowds, and for guns away from roads and friends.
// The search reaches the group's spacing and reach (or its weapons' reach without the reach flag),
// held to the radius given (0: no limit) and to the ground search radius, never under 100 metres.
// Equal best cells are chosen between by one draw. The point itself, brought onto ground the head
// can enter, when there is nothing to weigh.
KSPoint<int32_t> ChoosePositionNear(const KSPoint<int32_t>& point, ScenForceGroup& group, int32_t radius,
                                    bool reach);
// The centre of the enemy records weighed by their men, on ground the most mobile of them can
// enter, looking from there towards the reference point; the plain mean without men, the
// reference point without records.
KSPoint<int32_t> GetEnemyCentroid(const std::vector<ScenIntelEnemyForce*>& records,
                                  const KSPoint<int32_t>& reference);
// The real forces behind the enemy records, in their order; records of forces that are gone are
// left out.
std::vector<ScenRealForce*> RealForcesOf(const std::vector<ScenIntelEnemyForce*>& records);
// The force of the lowest template move rate of the kind, the first of equals; rates of 300000
// km/h and above count as none. Null for none.
ScenRealForce* FindSlowestForce(const std::vector<ScenRealForce*>& forces, int32_t moveRate);
// The mean of each force's present speed or its template's normal rate, the larger; 0 for none.
CKepFloat GetMeanSpeedValue(const std::vector<ScenRealForce*>& forces);
// The mean distance from the point to the heads of the group's direct sub-units; without any, to
// the group's own head.
int32_t GetMeanSubUnitDistance(const ScenForceGroup& group, const KSPoint<int32_t>& point);
// The point the distance short of the objective on the straight way in from the start, or the start
// itself when that is nearer the objective.
KSPoint<int32_t> PlaceShortOf(const KSPoint<int32_t>& objective, const KSPoint<int32_t>& start,
                              int32_t distance);
// The place on a route from one end to the other that lies the spacing back from its end, counted
// in route steps of the length given: the null point when the ends lie nearer than the spacing, or
// when that place lies past the end as seen from the start, where a route that went round the end
// to come at it from its far side has led and which is no way back.
KSPoint<int32_t> PickPointOnWayBack(std::span<const KSPoint<int32_t>> route, const KSPoint<int32_t>& start,
                                    int32_t spacing, int32_t step);
