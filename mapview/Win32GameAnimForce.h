#pragma once

#include "mapview/GameAnimForce.h"

class GameAnimManager;
class ScenBaseForce;

// The unit icon drawn on a map view's device context: the force's symbol from the symbol sheet,
// the marker pin of an eliminated unit and the rings of its weapon ranges.
class Win32GameAnimForce : public GameAnimForce {
public:
    static Win32GameAnimForce* Create(ScenBaseForce* force, GameAnimManager* manager);

    // Only the context and the tint are used: the symbol's style and bar come from the view.
    void DrawIcon(GameAnimRefreshContext& context, int32_t variant, int32_t barValue, bool tinted) override;
    // The pin stands where the force last was, not where its icon glided to.
    void DrawAtForcePosition(GameAnimRefreshContext& context) override;
    // Circles of the bombardment range and of the two fire ranges beyond the footprint's extent.
    void DrawRangeRings(GameAnimRefreshContext& context) override;

private:
    using GameAnimForce::GameAnimForce;
};
