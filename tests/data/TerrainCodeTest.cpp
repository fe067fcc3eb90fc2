/*
 * Pins down how a terrain code packs features, coverage, a crossing kind and an altitude into two
 * 32-bit words. Tests set features by layer number and read back either the raw words or the
 * decoded answers, including those where several layers share bits and cannot be told apart.
 */
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainCode.h"

#include <gtest/gtest.h>

using namespace MapLayerID;

namespace {
TEST(TerrainCodeTest, APercentSetsTheCoverageLevelsBits) {
    struct Coverage {
        int32_t percent;
        uint32_t word0;
        uint32_t word1;
    };
    // Woods own bit 0x40 in both words, and the two bits together form a level from 0 to 3, with
    // word 0 as the low bit. The cases sit on both sides of each step: 16 to 17, 50 to 51 and 83
    // to 84 percent.
    const Coverage cases[] = {
        {16, 0, 0},    {17, 0x40, 0}, {40, 0x40, 0},    {50, 0x40, 0},
        {51, 0, 0x40}, {83, 0, 0x40}, {84, 0x40, 0x40}, {100, 0x40, 0x40},
    };
    for (const Coverage& coverage : cases) {
        MapTerrainCode code;
        code.SetFeature(kWoods, coverage.percent);
        EXPECT_EQ(code.GetWord(0), coverage.word0) << coverage.percent;
        EXPECT_EQ(code.GetWord(1), coverage.word1) << coverage.percent;
    }
}

TEST(TerrainCodeTest, FeatureBitsAreOnlyEverAdded) {
    MapTerrainCode code;
    code.SetFeature(kWoods, 100);
    // Zero percent adds no bits and clears none, so the woods keep both of theirs. Town at 40
    // percent then adds 0x400 to word 0 alone, which makes 0x440 there.
    code.SetFeature(kWoods, 0);
    code.SetFeature(kTown, 40);
    EXPECT_TRUE(code.HasFeature(kWoods));
    EXPECT_TRUE(code.HasFeature(kTown));
    EXPECT_EQ(code.GetWord(0), 0x440u);
    EXPECT_EQ(code.GetWord(1), 0x040u);
}

TEST(TerrainCodeTest, GroupsAndSharedBitsCannotBeToldApart) {
    MapTerrainCode river;
    river.SetFeature(kMajorRiver, 100);
    EXPECT_TRUE(river.HasFeature(kLake));
    EXPECT_TRUE(river.HasFeature(kWater));
    EXPECT_FALSE(river.HasFeature(kMarsh));
    MapTerrainCode track;
    track.SetFeature(kTrack, 100);
    EXPECT_TRUE(track.HasFeature(kRoads));
    EXPECT_FALSE(track.HasFeature(kRoad));
    MapTerrainCode fort;
    fort.SetFeature(kFort, 60);
    EXPECT_TRUE(fort.HasFeature(kFortifications));
    EXPECT_FALSE(fort.HasFeature(kAltitudes)) << "contours and unused IDs have no bits";
    EXPECT_FALSE(fort.HasFeature(99));
}

TEST(TerrainCodeTest, TheHigherCrossingKindWinsAndPercent0ClearsAny) {
    MapTerrainCode code;
    code.SetFeature(kRailBridge, 100);
    // Kinds are compared by number: the crossing point is 1 and the rail bridge 6, so the later
    // but lower one is ignored.
    code.SetFeature(kCrossingPoint, 100);
    EXPECT_EQ(code.GetKind(), MapTerrainCode::kKindRailBridge);
    MapTerrainCode point;
    point.SetFeature(kCrossingPoint, 100);
    EXPECT_EQ(point.GetKind(), MapTerrainCode::kKindCrossingPoint);
    point.SetFeature(kRailBridge, 100);
    EXPECT_EQ(point.GetKind(), MapTerrainCode::kKindRailBridge);
    EXPECT_TRUE(point.HasFeature(kRailBridge));
    EXPECT_FALSE(point.HasFeature(kFerry));
    // The kind is one shared field, so 0 percent for a heavy bridge also removes the rail bridge
    // held there.
    point.SetFeature(kHeavyBridge, 0);
    EXPECT_EQ(point.GetKind(), MapTerrainCode::kKindNone);
    EXPECT_EQ(point.GetWord(0), 0u);
}

TEST(TerrainCodeTest, TheCrossingKindOfEachCrossingLayer) {
    const std::pair<int32_t, int32_t> kinds[] = {
        {kCrossingPoint, 1}, {kHeavyBridge, 2}, {kMediumBridge, 3}, {kLightBridge, 4},
        {kFerry, 5},         {kRailBridge, 6},  {kRoad, 0},
    };
    for (const auto& [layerID, kind] : kinds)
        EXPECT_EQ(MapTerrainCode::GetCrossingKind(layerID), kind) << layerID;
}

TEST(TerrainCodeTest, TheAltitudeIsSplitAcrossBothWords) {
    MapTerrainCode code;
    code.SetFeature(kStream, 100);
    code.SetFeature(kFerry, 100);
    code.SetValue11(0x5A3); // 1443 m: bits 8-10 = 5, bits 0-7 = 0xA3
    EXPECT_EQ(code.GetValue11(), 1443);
    // From the left: altitude bits 8-10 (5), the ferry's kind (5), and the stream's coverage bit,
    // which is set in word 1 too because 100 percent is level 3.
    EXPECT_EQ(code.GetWord(0), 0x50000000u | 0x05000000u | 0x400000u);
    EXPECT_EQ(code.GetWord(1), 0xA3000000u | 0x400000u);
    EXPECT_EQ(code.GetKind(), MapTerrainCode::kKindFerry);
    code.SetValue11(300);
    EXPECT_EQ(code.GetValue11(), 300);
    // 2055 keeps its low 11 bits, 2055 - 2048 = 7, and the stream's bits stay untouched.
    code.SetValue11(2048 + 7);
    EXPECT_EQ(code.GetValue11(), 7) << "only 11 bits are kept";
    EXPECT_TRUE(code.HasFeature(kStream));
}

TEST(TerrainCodeTest, AltitudesAreHeldToWhatACodeCanHold) {
    EXPECT_EQ(MapTerrainCode::ClampAltitude(-5), 0);
    EXPECT_EQ(MapTerrainCode::ClampAltitude(2047), 2047);
    // Clamping stops at 2047, the largest 11-bit number, whereas SetValue11 would wrap.
    EXPECT_EQ(MapTerrainCode::ClampAltitude(4000), 2047);
}

TEST(TerrainCodeTest, PriorityListsPickTheFirstPresentFeatureOrTheMapRoot) {
    MapTerrainCode code;
    // With no feature present, kMap serves as the answer for nothing found.
    EXPECT_EQ(code.FirstFeatureOfListA(), kMap);
    EXPECT_EQ(code.FirstFeatureOfListB(), kMap);
    EXPECT_EQ(code.FirstFeatureOfListC(), kMap);
    code.SetFeature(kHeide, 100);
    code.SetFeature(kOrchard, 100);
    code.SetFeature(kMarsh, 100);
    code.SetFeature(kVillage, 100);
    code.SetFeature(kRail, 100);
    code.SetFeature(kTrack, 100);
    EXPECT_EQ(code.FirstFeatureOfListA(), kOrchard);
    EXPECT_EQ(code.FirstFeatureOfListB(), kVillage);
    EXPECT_EQ(code.FirstFeatureOfListC(), kTrack);
    code.SetFeature(kLake, 100);
    EXPECT_EQ(code.FirstFeatureOfListB(), kMajorRiver) << "water always decodes as the major river";
    code.SetFeature(kLightBridge, 100);
    // The light bridge does not displace the track in list C, while below the rail bridge comes
    // before the rail.
    EXPECT_EQ(code.FirstFeatureOfListC(), kTrack);
    MapTerrainCode bridge;
    bridge.SetFeature(kRail, 100);
    bridge.SetFeature(kRailBridge, 100);
    EXPECT_EQ(bridge.FirstFeatureOfListC(), kRailBridge);
}
} // namespace
