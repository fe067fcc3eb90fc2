#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

// How a point away from the reference point lies against the pressure from an octant: 4.0 plus
// 0.75 x the cosine of the angle between the octant's direction and the way from the reference
// point to the point. 4.75 towards the pressure, 4.0 across it, 3.25 away from it; 4.0 at the
// reference point itself, which has no direction.
CKepFloat GetPressureFactorAt(const KSPoint<int32_t>& point, const KSPoint<int32_t>& reference,
                              int32_t octant);
// How point a lies against a facing seen from point b: 4.0 plus 3.0 x the cosine of the angle
// between the facing and the way from b to a. 7.0 when the facing points from b towards a, 1.0
// when it points away; 4.0 when the points coincide.
CKepFloat GetAspectFactor(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b, CKepFloat facing);
