#pragma once

#include <cstdint>

// The fixed layer IDs 0 to 58. The same numbers name a terrain kind everywhere: the map's layers,
// the feature codes of terrain cells and the rows of the default attribute tables.
namespace MapLayerID {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kMap = 1;
inline constexpr int32_t kGround = 2;
inline constexpr int32_t kPolder = 3;
inline constexpr int32_t kBroken = 4;
inline constexpr int32_t kMarsh = 5;
inline constexpr int32_t kAirField = 6;
inline constexpr int32_t kWater = 7;
inline constexpr int32_t kLake = 8;
inline constexpr int32_t kMajorRiver = 9;
inline constexpr int32_t kVegetation = 10;
inline constexpr int32_t kLightWoods = 11;
inline constexpr int32_t kWoods = 12;
inline constexpr int32_t kHeide = 13;
inline constexpr int32_t kOrchard = 14;
inline constexpr int32_t kUrban = 15;
inline constexpr int32_t kCity = 16;
inline constexpr int32_t kTown = 17;
inline constexpr int32_t kVillage = 18;
inline constexpr int32_t kFactory = 19;
inline constexpr int32_t kIndustrial = 20;
inline constexpr int32_t kFortifications = 21;
inline constexpr int32_t kFort = 22;
inline constexpr int32_t kAltitudes = 23;
// The contour levels; level i has the altitude i times the map's contour interval.
inline constexpr int32_t kFirstContour = 24;
inline constexpr int32_t kLastContour = 34;
inline constexpr int32_t kRoads = 35;
inline constexpr int32_t kHighway = 36;
inline constexpr int32_t kRoad = 37;
inline constexpr int32_t kMinorRoad = 38;
inline constexpr int32_t kTrack = 39;
inline constexpr int32_t kHeavyBridge = 40;
inline constexpr int32_t kMediumBridge = 41;
inline constexpr int32_t kLightBridge = 42;
inline constexpr int32_t kFerry = 43;
inline constexpr int32_t kRailGroup = 44;
inline constexpr int32_t kRail = 45;
inline constexpr int32_t kRailBridge = 46;
inline constexpr int32_t kRivers = 47;
inline constexpr int32_t kMinorRiver = 48;
inline constexpr int32_t kStream = 49;
inline constexpr int32_t kTexts = 54;
inline constexpr int32_t kText = 55;
inline constexpr int32_t kDikes = 56;
inline constexpr int32_t kDike = 57;
inline constexpr int32_t kCrossingPoint = 58;

inline constexpr int32_t kCount = 59;

constexpr bool IsValid(int32_t id) {
    return id >= 0 && id < kCount;
}

constexpr bool IsContour(int32_t id) {
    return id >= kFirstContour && id <= kLastContour;
}

// The bridges, the ferry, the rail bridge and the crossing point: a cell holds at most one of them.
constexpr bool IsCrossing(int32_t id) {
    return (id >= kHeavyBridge && id <= kFerry) || id == kRailBridge || id == kCrossingPoint;
}
} // namespace MapLayerID
