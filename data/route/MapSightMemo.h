#pragma once

#include "data/route/MapSightRequest.h"
#include "foundation/CKepFloat.h"

#include <array>
#include <cstdint>

class MapTerrainTable;

// The visibility one observer last found of each target it looked at, with what it asked. Most
// looks repeat the last one exactly (an observer and a target that have not moved, in the same
// light and weather, see each other through the same ground), and those take no walk along the
// line. The answer is the terrain's own, so a look remembered and one worked out again agree.
class MapSightMemo {
public:
    // The terrain's visibility for the request. The target, any object that stands for it while the
    // memo lives, says where the look is kept; the answer depends on the request alone.
    CKepFloat GetVisibility(const MapTerrainTable& terrain, const void* target,
                            const MapSightRequest& request, int32_t observerExtent, int32_t targetExtent);

private:
    // A force looks at a few dozen enemies at most; two that share a slot take turns in it.
    static constexpr size_t kSlots = 32;

    struct Look {
        uint64_t terrainRevision = 0;
        MapSightRequest request;
        int32_t observerExtent = 0;
        int32_t targetExtent = 0;
        CKepFloat visibility;

        bool operator==(const Look& other) const {
            return terrainRevision == other.terrainRevision && request == other.request &&
                   observerExtent == other.observerExtent && targetExtent == other.targetExtent;
        }
    };

    std::array<Look, kSlots> m_lastLooks;
};
