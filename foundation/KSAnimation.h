#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>

class GameAnimForce;

// The process's one animation and sound service, through which the simulation shows its fire and
// bombardments on the map and plays their sounds without knowing the platform. Until the game
// installs its sound service the service is silent.
class KSAnimation {
public:
    virtual ~KSAnimation() = default;
    KSAnimation(const KSAnimation&) = delete;
    KSAnimation& operator=(const KSAnimation&) = delete;

    // Made by the platform factory on first use and deleted at exit.
    static KSAnimation& Instance();

    // Kind 1 to 11 (0 is silent), intensity 0 to 2.
    virtual void PlaySound(int32_t kind, int32_t intensity) = 0;
    virtual void PauseSounds() {}
    virtual void ResumeSounds() {}
    virtual void StopSounds() {}
    // Stops, releases and forgets every sound buffer the service holds; the program does it at exit.
    virtual void ReleaseAllSounds() {}

    // Size is the spread 0 to 2, kind the weapon or event kind 0 to 11. Does nothing while no map
    // display is installed.
    void AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind);
    // The firer is the firing force's icon. With sound, plays the kind's sound at the width kind's
    // intensity, also while no map display is installed.
    void AddFiring(GameAnimForce* firer, const KSPoint<int32_t>& target, int32_t widthKind, int32_t kind,
                   bool withSound);

protected:
    KSAnimation() = default;
};

// The service, for callers that do not derive from it.
KSAnimation& GetAnimation();
