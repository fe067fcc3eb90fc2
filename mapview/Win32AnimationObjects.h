#pragma once

#include "foundation/KSAnimationObjects.h"

// Puts the animation service's effects into the animation manager and relays what the simulation
// asks of a force's icon to the icon. The simulation asks on the game event thread while a paint
// may read the icon, so every change to an icon holds the manager's lock.
class Win32AnimationObjects : public KSAnimationObjects {
public:
    // Layer 512, above everything else on the map.
    void AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) override;
    // Layer 500, under the bombardments.
    void AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind,
                   int32_t kind) override;

    void UpdateFromForce(GameAnimForce& icon) override;
    void SetDisplayState(GameAnimForce& icon, int32_t state) override;
    void Reset(GameAnimForce& icon) override;
    void SyncAdvanceGuard(GameAnimForce& icon) override;
};
