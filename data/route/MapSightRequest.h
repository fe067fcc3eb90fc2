#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"

#include <cstdint>

// What a sight query asks: from where to where, under which weather and light, and how the target
// shows itself. The forces fill it from the observing and the observed force.
struct MapSightRequest {
    // The formation code of a road column, which switches on the road rule near the target.
    static constexpr int32_t kRoadColumnFormation = 1;

    KSPoint<int32_t> observer;
    KSPoint<int32_t> target;
    int32_t weatherIndex = 0;
    // 6 is full light.
    int32_t lightIndex = 0;
    // Filled by the forces; sight does not read it.
    int32_t activity = 0;
    // 0, 1 or 2, a higher value a more exposed target; any other value cannot be seen.
    int32_t targetExposure = 0;
    // Which of a layer's ten sight losses applies.
    int32_t sightClass = 0;
    int32_t targetFormation = 0;

    bool operator==(const MapSightRequest& other) const = default;
};

// One point of the visibility profile along a sight line.
struct MapSightProfileEntry {
    KSPoint<int32_t> point;
    CKepFloat value;
};
