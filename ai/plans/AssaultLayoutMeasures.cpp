/*
 * Spaces successive tasks by their depths and turns a distance into travel minutes.
 */
#include "ai/plans/AssaultLayoutMeasures.h"

#include <algorithm>

namespace {
constexpr int32_t kShortestGap = 100;
constexpr int32_t kLongestGap = 500;
constexpr CKepFloat kMetresPerKilometre = CKepFloat(1000);
constexpr CKepFloat kMinutesPerHour = CKepFloat(60);
} // namespace

int32_t GetLayoutGap(int32_t halfDepth) {
    return std::clamp(halfDepth, kShortestGap, kLongestGap);
}

int32_t GetNextLayoutDistance(int32_t depth, int32_t runningDepth) {
    const int32_t half = depth / 2;
    // Depth 300 behind a running depth of 400 gives 150 + 400 + 150 = 700.
    return half + runningDepth + GetLayoutGap(half);
}

int32_t GetLayoutMinutes(int32_t metres, CKepFloat slowestSpeed) {
    if (slowestSpeed == CKepFloat())
        return 0;
    // 500 metres at 2 km/h are 500 / 2000 = 0.25 hours, hence 15 minutes.
    const CKepFloat hours = CKepFloat(metres) / FixedMul(slowestSpeed, kMetresPerKilometre);
    return ToInt(FixedMul(hours, kMinutesPerHour));
}
