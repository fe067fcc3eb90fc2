#pragma once

#include <cstdint>

// What one minute of direct fire finds at its target and does to it: the target's men and vehicles
// by how exposed they are, filled by the target, then the men lost, the weight of the fire and which
// kinds of fire took place, filled by the resolution.
struct DirectFireRecord {
    int32_t menOnFoot = 0;
    // Crews, and passengers while the target is out of the fight.
    int32_t menInOpenTopVehicles = 0;
    int32_t menInClosedVehicles = 0;
    int32_t openTopVehicles = 0;
    int32_t closedVehicles = 0;
    int32_t menLost = 0;
    int32_t fireWeight = 0;
    bool firedAtVehicles = false;
    bool firedAtPersonnel = false;
};
