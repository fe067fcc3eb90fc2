#pragma once

#include "data/route/KSRouteInput.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

class ForceGroupValues;
class ScenRealForce;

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
