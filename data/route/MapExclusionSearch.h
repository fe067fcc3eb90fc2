#pragma once

#include "data/route/MapAStarSearchParams.h"

class KSRouteInput;
class MapTerrainTable;

// The weighted search with circles it must not enter: their cells are marked excluded in the
// cost grid before the search starts, and no search cost can replace that mark.
class MapExclusionSearch : public MapAStarSearchParams {
public:
    MapExclusionSearch(MapTerrainTable& table, const KSRouteInput& request)
        : MapAStarSearchParams(table, request) {}

    // The weighted search's start, then the circles; false as well when the start or the goal
    // cell lies in a circle.
    bool Start(State& node);
    // The circles may part what the regions join.
    bool NeedsGoalFlood() const { return m_excludes; }

private:
    bool m_excludes = false;
};
