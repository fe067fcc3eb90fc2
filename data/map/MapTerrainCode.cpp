/*
 * Packs a cell's features, crossing and altitude into two words and reads them back through masks.
 * SetFeature and HasFeature both take a layer's bits from kFeatureMasks, so the two agree on the
 * layout. Crossing IDs take a separate path through a four-bit kind, which lets a cell hold only
 * one crossing. The list methods test fixed priority lists with HasFeature and return the first
 * match.
 */
#include "data/map/MapTerrainCode.h"

#include "data/map/MapLayerID.h"

#include <algorithm>
#include <array>

namespace {
using namespace MapLayerID;

constexpr uint32_t kCrossingShift = 24;
constexpr uint32_t kCrossingMask = 0xFu << kCrossingShift;
// The same shift as the crossing kind, but in the other word: the low altitude bits are in word 1,
// the crossing kind in word 0.
constexpr uint32_t kLowAltitudeShift = 24;
constexpr uint32_t kLowAltitudeMask = 0xFFu << kLowAltitudeShift;
constexpr uint32_t kHighAltitudeShift = 28;
constexpr uint32_t kHighAltitudeMask = 0x7u << kHighAltitudeShift;

// An ID not assigned here keeps mask 0. That includes the bridges, the ferry and the crossing
// point, which have a kind instead of bits.
constexpr std::array<uint32_t, kCount> MakeFeatureMasks() {
    std::array<uint32_t, kCount> masks{};
    // A group's mask must contain the bits of its members, here 1, 2, 4 and 8, or HasFeature would
    // miss a member when asked for the group.
    masks[kGround] = 0x00000F;
    masks[kPolder] = 0x000001;
    masks[kBroken] = 0x000002;
    masks[kMarsh] = 0x000004;
    masks[kAirField] = 0x000008;
    // Water, lake and major river share one bit.
    masks[kWater] = masks[kLake] = masks[kMajorRiver] = 0x000010;
    masks[kVegetation] = 0x0001E0;
    masks[kLightWoods] = 0x000020;
    masks[kWoods] = 0x000040;
    masks[kHeide] = 0x000080;
    masks[kOrchard] = 0x000100;
    masks[kUrban] = 0x003E00;
    masks[kCity] = 0x000200;
    masks[kTown] = 0x000400;
    masks[kVillage] = 0x000800;
    masks[kFactory] = 0x001000;
    masks[kIndustrial] = 0x002000;
    masks[kFortifications] = masks[kFort] = 0x004000;
    masks[kRoads] = 0x078000;
    masks[kHighway] = 0x008000;
    masks[kRoad] = 0x010000;
    masks[kMinorRoad] = 0x020000;
    masks[kTrack] = 0x040000;
    masks[kRailGroup] = 0x180000;
    masks[kRail] = 0x080000;
    // Covers the minor river and the stream only; the major river has the water bit.
    masks[kRivers] = 0x600000;
    masks[kMinorRiver] = 0x200000;
    masks[kStream] = 0x400000;
    masks[kDikes] = masks[kDike] = 0x800000;
    return masks;
}

constexpr std::array<uint32_t, kCount> kFeatureMasks = MakeFeatureMasks();

constexpr std::array<int32_t, 4> kListA = {kWoods, kOrchard, kLightWoods, kHeide};
// Earlier entries win. A cell marked as water or lake also answers as kMajorRiver, because the
// three share a bit and it is listed first.
constexpr std::array<int32_t, 15> kListB = {kMajorRiver, kLake,  kMinorRiver, kStream,  kFactory,
                                            kCity,       kTown,  kIndustrial, kVillage, kDike,
                                            kFort,       kMarsh, kPolder,     kBroken,  kAirField};
// Roads come before crossings and crossings before rail, so a cell with a road and a bridge
// answers with the road.
constexpr std::array<int32_t, 11> kListC = {kHighway,       kRoad,         kMinorRoad,   kTrack,
                                            kHeavyBridge,   kMediumBridge, kLightBridge, kFerry,
                                            kCrossingPoint, kRailBridge,   kRail};

int32_t FirstOfListOrMap(const MapTerrainCode& code, std::span<const int32_t> list) {
    const int32_t id = code.FindFirstFeature(list);
    // Turns "nothing found" into the map root's ID.
    return id == kNone ? kMap : id;
}
} // namespace

uint32_t MapTerrainCode::GetFeatureMask(int32_t layerID) {
    return IsValid(layerID) ? kFeatureMasks[static_cast<size_t>(layerID)] : 0;
}

int32_t MapTerrainCode::GetCrossingKind(int32_t layerID) {
    switch (layerID) {
    case MapLayerID::kCrossingPoint:
        return kKindCrossingPoint;
    case MapLayerID::kHeavyBridge:
        return kKindHeavyBridge;
    case MapLayerID::kMediumBridge:
        return kKindMediumBridge;
    case MapLayerID::kLightBridge:
        return kKindLightBridge;
    case MapLayerID::kFerry:
        return kKindFerry;
    case MapLayerID::kRailBridge:
        return kKindRailBridge;
    default:
        return kKindNone;
    }
}

// The limits lie at the midpoints 16.5, 50 and 83.5: 16 gives 0, 17 gives 1, 50 still gives 1, 51
// gives 2 and 84 gives 3. Negative percents give 0, and those above 100 give 3.
int32_t MapTerrainCode::GetCoverageLevel(int32_t percent) {
    if (percent <= 16)
        return 0;
    if (percent <= 50)
        return 1;
    if (percent <= 83)
        return 2;
    return 3;
}

bool MapTerrainCode::HasFeature(int32_t layerID) const {
    if (IsCrossing(layerID))
        return GetKind() == GetCrossingKind(layerID);
    const uint32_t mask = GetFeatureMask(layerID);
    // Both words are tested because level 1 sets word 0 only and level 2 word 1 only. For a group,
    // one member's bit is enough.
    return ((m_words[0] | m_words[1]) & mask) != 0;
}

void MapTerrainCode::SetFeature(int32_t layerID, int32_t percent) {
    if (IsCrossing(layerID)) {
        // Zero percent clears whatever crossing the cell has, even one of another kind than
        // layerID's.
        const int32_t kind = percent == 0 ? kKindNone : GetCrossingKind(layerID);
        // A cell with a ferry (5) ignores a heavy bridge (2), while a ferry replaces a heavy
        // bridge, so the order of the calls does not matter.
        if (percent != 0 && GetKind() >= kind)
            return;
        m_words[0] = (m_words[0] & ~kCrossingMask) | (static_cast<uint32_t>(kind) << kCrossingShift);
        return;
    }
    const int32_t level = GetCoverageLevel(percent);
    const uint32_t mask = GetFeatureMask(layerID);
    // Bits accumulate over calls: 30 percent (level 1) followed by 60 percent (level 2) leaves
    // both bits set, which reads as level 3. Level 0 adds nothing.
    if (level & 1)
        m_words[0] |= mask;
    if (level & 2)
        m_words[1] |= mask;
}

int32_t MapTerrainCode::GetValue11() const {
    const uint32_t low = (m_words[1] & kLowAltitudeMask) >> kLowAltitudeShift;
    const uint32_t high = (m_words[0] & kHighAltitudeMask) >> kHighAltitudeShift;
    // An altitude of 1500 is stored as low 220 and high 5, and 5 * 256 + 220 gives 1500 again.
    return static_cast<int32_t>(low | (high << 8));
}

void MapTerrainCode::SetValue11(int32_t altitude) {
    // Values out of range wrap: 2048 becomes 0 and -1 becomes 2047, so pass them through
    // ClampAltitude first.
    const uint32_t value = static_cast<uint32_t>(altitude) & 0x7FF;
    // Only the altitude bits are replaced; the features and the crossing kind in the same words
    // survive.
    m_words[1] = (m_words[1] & ~kLowAltitudeMask) | ((value & 0xFF) << kLowAltitudeShift);
    m_words[0] = (m_words[0] & ~kHighAltitudeMask) | ((value >> 8) << kHighAltitudeShift);
}

int32_t MapTerrainCode::ClampAltitude(int32_t metres) {
    return std::clamp(metres, 0, kMaxAltitude);
}

int32_t MapTerrainCode::FindFirstFeature(std::span<const int32_t> layerIDs) const {
    // The order of the span decides the result, not the order of the bits; an empty span gives
    // kNone.
    for (int32_t id : layerIDs)
        if (HasFeature(id))
            return id;
    return kNone;
}

int32_t MapTerrainCode::FirstFeatureOfListA() const {
    return FirstOfListOrMap(*this, kListA);
}

int32_t MapTerrainCode::FirstFeatureOfListB() const {
    return FirstOfListOrMap(*this, kListB);
}

int32_t MapTerrainCode::FirstFeatureOfListC() const {
    return FirstOfListOrMap(*this, kListC);
}
