#pragma once

#include "foundation/KSGeometry.h"
#include "foundation/KSInstallList.h"

#include <cstdint>

class GameAnimForce;

// Puts the battle's effects on the map for the animation service, which may not know the map
// display. The map display installs one from a static object: its constructor makes it the
// process-wide one, and its destructor gives the place back to the one it replaced.
class KSAnimationObjects {
public:
    KSAnimationObjects();
    virtual ~KSAnimationObjects();
    KSAnimationObjects(const KSAnimationObjects&) = delete;
    KSAnimationObjects& operator=(const KSAnimationObjects&) = delete;

    // Null while no map display is installed.
    static KSAnimationObjects* GetCurrent();

    // Size is the spread 0 to 2, kind the weapon or event kind 0 to 11.
    virtual void AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) = 0;
    // A tracer from the firer's icon to the target; the width kind is 0 to 2.
    virtual void AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind,
                           int32_t kind) = 0;

    // What the simulation asks of a force's map icon. A display that draws no force icons has
    // nothing to update, so each does nothing unless the display takes it over.
    // Takes position, visibility and sub-icons from the icon's force.
    virtual void UpdateFromForce(GameAnimForce&) {}
    // Display state 0 to 4.
    virtual void SetDisplayState(GameAnimForce&, int32_t) {}
    // Rebuilds the icon from its force at the force's position.
    virtual void Reset(GameAnimForce&) {}
    // An advance guard's icon takes its force's display state, position and facing.
    virtual void SyncAdvanceGuard(GameAnimForce&) {}

private:
    KSInstallList<KSAnimationObjects>::Entry m_installed;
};
