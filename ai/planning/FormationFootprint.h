#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

// The frontage and depth in whole metres of a head count standing in a formation (types above
// In-Situ as a road column), from the current scenario's formation effects; 0 without them. Asked
// for open ground at a point (not the null location), a force whose footprint lies in cover takes
// the narrower footprint of broken ground.
void GetFormationFootprint(int32_t& frontage, int32_t& depth, int32_t formationType, int32_t headCount,
                           const KSPoint<int32_t>& at, bool open);

// How near a force of the head count must come to a point to count as there: half the open-ground
// frontage of a Vee of that head count, kept within 300 to 2000 m. The point is not used.
int32_t GetArrivalTolerance(const KSPoint<int32_t>& at, int32_t headCount);
// Whether from lies at to, or closer to it than the arrival tolerance for the head count.
bool IsWithinArrivalTolerance(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, int32_t headCount);
// The reach of a formation's footprint in metres: a quarter of its frontage and depth together.
int32_t GetFormationFootprintAt(int32_t headCount, const KSPoint<int32_t>& at, int32_t formationType,
                                bool open);
