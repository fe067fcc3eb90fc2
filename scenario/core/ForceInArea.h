#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ScenRealForce.h"

#include <cstdint>

// A force whose footprint meets a struck area, with what the bombardment, air strike or demolition
// that struck it works out for it. The area search fills the force and its footprint; the striker
// fills the composition and the shares.
struct ForceInArea {
    CKepPtr<ScenRealForce> force;
    int32_t menOnFoot = 0;
    int32_t menInOpenTopVehicles = 0;
    int32_t menInClosedVehicles = 0;
    int32_t openTopVehicles = 0;
    int32_t closedVehicles = 0;
    CKepFloat vehicleSize;
    CKepFloat footprintCover = CKepFloat(1);
    CKepFloat areaShare = CKepFloat(1);
    int32_t menHit = 0;
    CKepFloat hits;
    KSRect<int32_t> footprint;
};
