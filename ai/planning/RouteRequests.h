#pragma once

#include "data/route/KSRouteInput.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

class ForceGroupValues;
class KSRouteOutput;
class ScenRealForce;
class ScenSide;

// Fills a path search request for the force from one point to another (the null location leaves
// an end unset, for a request that only measures a finished path): the movement grid of the
// force's movement class, the terrain's cell size as step, the map, the cover mode (1 weighs cover,
// and then the force's combat role picks the cover factor), a further option and circles to keep
// out of. With a positive 20.12 avoidance weight the request also prices ground the enemy can
// reach: the side's influence layer of the enemy fire that threatens this force most, the side's
// control grid with its surcharge for enemy-held ground, and the strength with which the force,
// or its group by the values given, can push through, divided by the weight. Returns the force's
// movement class.
int32_t PrepareRouteSearch(KSRouteInput& request, const ScenRealForce& force, const KSPoint<int32_t>& from,
                           const KSPoint<int32_t>& to, const ForceGroupValues* values, CKepFloat factor,
                           CKepFloat avoidance, int32_t coverMode, int32_t option,
                           const std::vector<KSRouteCircle>* circles);

// The bare request from one point to another on the ground of a movement class: the end points, the
// class's movement grid, the terrain's cell size as step and the map.
void InitRouteRequest(KSRouteInput& request, const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                      int32_t movementClass);
// Searches the grid route on the ground of the movement class from one point to the other into
// the route; false when none was found or there is no terrain.
bool SearchGridRoute(KSRouteOutput& route, const KSPoint<int32_t>& from, const KSPoint<int32_t>& to,
                     int32_t movementClass);
// Searches the force's way from one point to the other, around the circles given and, with a
// positive avoidance weight, around the enemy's reach; the route is emptied first. False when no
// route was found.
bool RequestExclusionRoute(KSRouteOutput& route, const ScenRealForce& force, const KSPoint<int32_t>& from,
                           const KSPoint<int32_t>& to, const ForceGroupValues* values, CKepFloat factor,
                           CKepFloat avoidance, int32_t coverMode, int32_t option,
                           const std::vector<KSRouteCircle>* circles);
// Whether the straight line between the points crosses ground a force on foot cannot enter.
bool IsRouteBlocked(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to);
// The section gets points first..last of the route, measured on the ground of the movement class
// when it has any.
void ExtractRouteSection(const KSRouteOutput& route, KSRouteOutput& section, int32_t first, int32_t last,
                         int32_t movementClass);
// The last point of the route, looking back from its end, where the side sees the enemy now (alone
// or with its own forces) and which lies at least the distance from the end; -1 when none, and
// always for a distance of 0.
int32_t FindLastContactPointOnRoute(const ScenSide& side, const KSRouteOutput& route, int32_t distance);
