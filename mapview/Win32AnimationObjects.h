#pragma once

#include "foundation/KSAnimationObjects.h"

// Puts the animation service's effects into the animation manager. The program's one instance is a
// static object of this library, so linking the library installs it before main runs.
class Win32AnimationObjects : public KSAnimationObjects {
public:
    // Layer 512, above everything else on the map.
    void AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) override;
    // Layer 500, under the bombardments.
    void AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind,
                   int32_t kind) override;
};
