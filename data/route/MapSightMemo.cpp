/*
 * Answers a repeated sight query from a slot picked by the target's address, and asks the terrain
 * again when its revision, the request or an extent differs.
 */
#include "data/route/MapSightMemo.h"

#include "data/map/MapTerrainTable.h"

CKepFloat MapSightMemo::GetVisibility(const MapTerrainTable& terrain, const void* target,
                                      const MapSightRequest& request, int32_t observerExtent,
                                      int32_t targetExtent) {
    const Look look{.terrainRevision = terrain.GetRevision(),
                    .request = request,
                    .observerExtent = observerExtent,
                    .targetExtent = targetExtent,
                    .visibility = CKepFloat()};
    // Objects lie at least 16 bytes apart, so the low bits say nothing.
    Look& last = m_lastLooks[(reinterpret_cast<uintptr_t>(target) >> 4) % kSlots];
    // Targets at 0x1230 and 0x1430 both fall into slot 3 (291 % 32 and 323 % 32); the look need
    // not name its target, since equal questions have equal answers.
    if (!(last == look)) {
        last = look;
        last.visibility = terrain.ComputeLineOfSight(request, observerExtent, targetExtent);
    }
    return last.visibility;
}
