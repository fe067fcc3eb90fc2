#pragma once

#include <cstdint>
#include <span>

// The packed description of one terrain cell, two words. Bits 0-23 of both words hold the
// feature bits: a feature's coverage level 0-3 is 1 when its bits are set in word 0 only, 2 in
// word 1 only, 3 in both. Word 0 bits 24-27 hold the crossing kind. The altitude (0-2047 m) is
// split: bits 0-7 in word 1 bits 24-31, bits 8-10 in word 0 bits 28-30.
class MapTerrainCode {
public:
    // Crossing kinds, in the order in which a higher kind wins a shared cell.
    enum CrossingKind : int32_t {
        kKindNone = 0,
        kKindCrossingPoint = 1,
        kKindHeavyBridge = 2,
        kKindMediumBridge = 3,
        kKindLightBridge = 4,
        kKindFerry = 5,
        kKindRailBridge = 6,
    };

    static constexpr int32_t kMaxAltitude = 2047;

    constexpr MapTerrainCode() = default;
    constexpr MapTerrainCode(uint32_t word0, uint32_t word1) : m_words{word0, word1} {}

    void Clear() { m_words[0] = m_words[1] = 0; }

    // For a crossing layer: whether the cell's crossing kind is that layer's kind. For any other
    // layer ID: whether a feature bit of the ID (a group ID has the bits of its members) is set.
    bool HasFeature(int32_t layerID) const;
    // Adds a feature at a coverage percent, or sets or clears a crossing kind. Feature bits are
    // only ever added.
    void SetFeature(int32_t layerID, int32_t percent);

    int32_t GetValue11() const;
    // Keeps the low 11 bits.
    void SetValue11(int32_t altitude);
    // An altitude in metres brought into what a code can hold, 0 to 2047: ground below sea level
    // stands at 0 rather than wrapping round to 2 km.
    static int32_t ClampAltitude(int32_t metres);
    int32_t GetKind() const { return static_cast<int32_t>((m_words[0] >> 24) & 0xF); }

    // The first of the layer IDs that the code has, or kNone (0) when it has none of them.
    int32_t FindFirstFeature(std::span<const int32_t> layerIDs) const;
    // The first layer ID of the priority list that the code has, or kMap (1) when it has none.
    // List A: vegetation. List B: the ground, water, urban, dike and fort features. List C: roads,
    // rail and crossings.
    int32_t FirstFeatureOfListA() const;
    int32_t FirstFeatureOfListB() const;
    int32_t FirstFeatureOfListC() const;

    uint32_t GetWord(int32_t index) const { return m_words[index]; }

    // The feature bits of a layer ID, 0 for IDs that are never in a code.
    static uint32_t GetFeatureMask(int32_t layerID);
    // The crossing kind of a crossing layer ID, kKindNone for any other ID.
    static int32_t GetCrossingKind(int32_t layerID);
    // The coverage level 0-3 of a percent: the nearest of 0, 33, 67 and 100, a tie going lower.
    static int32_t GetCoverageLevel(int32_t percent);

    bool operator==(const MapTerrainCode&) const = default;

private:
    uint32_t m_words[2] = {0, 0};
};
