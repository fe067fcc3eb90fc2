#pragma once

#include "data/route/MapSightRequest.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>
#include <vector>

class MapTerrainTable;
struct MapTerrainCellRecord;

// How well a point can be seen from another over the terrain grid: the cells of the straight line
// between them are walked, and distance, features, vegetation, built-up areas, the lie of the
// ground and, near the target, roads take the visibility down from the light's factor. The
// terrain table answers its sight queries through it.
class MapLineOfSight {
public:
    explicit MapLineOfSight(const MapTerrainTable& table) : m_table(table) {}

    // The points of the line, about one cell apart, from the observer to the target, in the calling
    // thread's own buffer, which stays valid until the thread's next line; returns the slope of the
    // sight line in altitude metres per point, from an eye 2 m above the observer's cell.
    CKepFloat GetLineCells(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target,
                           KSPoint<int32_t>*& points, int32_t& count) const;
    // The longest distance at which the target's cell can be seen.
    int32_t GetSightCap(const MapSightRequest& request) const;
    // The visibility 0 to 1.0. The extents are how far from each end, in map units, the cells
    // belong to the forces themselves and are not examined.
    CKepFloat Compute(const MapSightRequest& request, int32_t observerExtent, int32_t targetExtent) const;
    // A value no visibility above 0 that Compute gives exceeds, while every layer's sight losses are
    // ordinary (see MapTerrainCaches): every point examined takes at least the distance's share
    // from the light's factor, so the light, the weather and the number of points bound it.
    CKepFloat GetCeiling(const MapSightRequest& request, int32_t observerExtent, int32_t targetExtent) const;
    // The visibility at each point of the line, up to where the line is cut.
    void ComputeProfile(const MapSightRequest& request, std::vector<MapSightProfileEntry>& out,
                        int32_t observerExtent, int32_t targetExtent) const;

private:
    class Walk;

    // Why a line needs no walk, or that it does.
    enum class Reach { kOutOfSight, kNothingExamined, kWalk };

    // The number of points GetLineCells puts on the line.
    int32_t CountLinePoints(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target) const;
    // The first point past the observer's extent and the last before the target's on a line of
    // the count of points.
    void GetExaminedPoints(int32_t count, int32_t observerExtent, int32_t targetExtent, int32_t& skip,
                           int32_t& last) const;
    // Sets a walk up along the request's line; says whether the walk is needed.
    Reach Prepare(const MapSightRequest& request, int32_t observerExtent, int32_t targetExtent,
                  Walk& walk) const;
    const MapTerrainCellRecord& GetRecordAt(const KSPoint<int32_t>& point) const;

    const MapTerrainTable& m_table;
};
