/*
 * Opens the map view on the local side's forces. Place reads their centre under the model lock,
 * leaves that scope, and only then has the view show it at the shift FillingZoomShift picks. With
 * no map, no local side or no force on the map, the view is left as it was.
 */
#include "interface/OpeningView.h"

#include "data/map/Map.h"
#include "game/GameDocument.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolView.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int32_t kClosestShift = 1;
constexpr int32_t kWidestShift = 6;
} // namespace

int32_t OpeningView::FillingZoomShift(const KSSize<int32_t>& mapSize, const KSSize<int32_t>& viewSize) {
    // Tries from 6 down, so the first fit is the widest: a 6400 by 4800 map and a 1000 by 700 view
    // give 2, since 3 leaves only 800 by 600.
    for (int32_t shift = kWidestShift; shift > kClosestShift; --shift)
        if ((mapSize.GetCX() >> shift) >= viewSize.GetCX() && (mapSize.GetCY() >> shift) >= viewSize.GetCY())
            return shift;
    return kClosestShift;
}

KSPoint<int32_t> OpeningView::ForcesCentre(const ScenSide& side) {
    int32_t left = std::numeric_limits<int32_t>::max();
    int32_t top = left;
    int32_t right = std::numeric_limits<int32_t>::min();
    int32_t bottom = right;
    for (const auto& held : side.GetForces()) {
        const ScenRealForce* force = held.Get();
        if (force == nullptr || !force->IsOnMap())
            continue;
        const KSPoint<int32_t> at = force->GetLocationPoint();
        left = std::min(left, at.GetX());
        right = std::max(right, at.GetX());
        top = std::min(top, at.GetY());
        bottom = std::max(bottom, at.GetY());
    }
    // The box starts inside out, so left still exceeds right only when no force was counted.
    if (left > right)
        return kNullLocation;
    return {left + (right - left) / 2, top + (bottom - top) / 2};
}

void OpeningView::Place(ToolView& view, GameDocument& game, const KSSize<int32_t>& viewSize) {
    const Map* map = view.GetMap();
    KSPoint<int32_t> centre = kNullLocation;
    {
        ToolModelLock model;
        if (const ScenSide* side = game.GetLocalSide())
            centre = ForcesCentre(*side);
    }
    if (map == nullptr || centre == kNullLocation)
        return;
    view.ShowAt(FillingZoomShift(map->GetSize(), viewSize), centre);
}
