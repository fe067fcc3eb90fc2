#pragma once

#include <cstdint>

// Why a force may not fire or bombard now, as the fire and bombardment checks answer it.
enum FireCheckReason : int32_t {
    // Nothing stands in the way.
    kFireCleared = 0,
    // Own troops stand at the target and, for direct fire, no enemy with them.
    kFireOwnTroopsAtTarget = 2,
    // The guns could fire, but the force has not deployed.
    kFireNotDeployed = 3,
    // The force has not yet got over its last engagement.
    kFireNotReady = 4,
    // The force is still answering a support call.
    kFireCallRunning = 5,
    // No weapon has ammunition, or none reaches the target with it.
    kFireNoAmmunition = 6,
    // The target lies beyond the guns' range.
    kFireOutOfRange = 7,
    // The force's template has no fire that engages the target.
    kFireNoCapability = 8,
    // The force cannot see the target.
    kFireNotSeen = 9,
    // The force has no guns that bombard.
    kFireNoGuns = 10,
};
