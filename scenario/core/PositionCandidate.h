#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

// One place a force could take up, with what its score was made of.
struct PositionCandidate {
    KSPoint<int32_t> point;
    int32_t startDistance = 0;
    int32_t referenceDistance = 0;
    int32_t enemyDistance = 0;
    int32_t enemyCellDistance = 0;
    // The cosine of the angle between the facing asked for and the way from the reference point.
    CKepFloat facingFactor;
    uint8_t blocked = 0;
    CKepFloat score;
    uint8_t spare = 0;
};
