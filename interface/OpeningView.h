#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

class GameDocument;
class ScenSide;
class ToolView;

// Where the map view of a game opens: on the player's own forces, at the widest zoom at which the
// map still fills the view, so that the first sight is the player's part of the battle rather than
// the whole map as a thumbnail.
class OpeningView {
public:
    // The widest zoom shift of 1 to 6 at which the map still covers the view both ways; 1 when none.
    static int32_t FillingZoomShift(const KSSize<int32_t>& mapSize, const KSSize<int32_t>& viewSize);
    // The middle of the box around the side's forces on the map; the null location when none is.
    static KSPoint<int32_t> ForcesCentre(const ScenSide& side);
    // Shows the game's own forces in the view of that size; nothing without a map or own forces.
    static void Place(ToolView& view, GameDocument& game, const KSSize<int32_t>& viewSize);
};
