#include "data/map/MapLayerID.h"
#include "data/map/MapRegionLayer.h"
#include "data/route/MapSightRequest.h"
#include "foundation/KSRandom.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace MapLayerID;

namespace {
using Points = std::vector<KSPoint<int32_t>>;

constexpr int32_t kOpenCell = 9;
constexpr int32_t kFullLight = 6;
// The random states whose next draws are 4016 and 4017, and the states those draws leave.
constexpr int32_t kStateDrawing4016 = 1853882368;
constexpr int32_t kStateAfter4016 = 32128 << 16;
constexpr int32_t kStateDrawing4017 = 112721920;

// Sight over the fixture map (100-unit cells, flat ground at altitude 0) in full light and clear
// weather, so that the visibility range is 9999 and a cell's step loss 100 / 9999 = 40.
class LineOfSightTest : public ::testing::Test {
protected:
    LineOfSightTest() {
        fixture.GetMap().SetVisibilityFactor(0, CKepFloat(1));
        savedState = KSRandom::GetState();
    }
    ~LineOfSightTest() override { KSRandom::SetState(savedState); }

    // Changes a cell; only before the first query, which decodes the cells.
    void AddFeature(int32_t column, int32_t row, int32_t layerID) {
        table.SetCellFeature(row * TerrainFixtureMap::kColumns + column, layerID, 100);
    }
    // Contour level k stands k x 10 m high.
    void SetAltitude(int32_t column, int32_t row, int32_t metres) {
        AddFeature(column, row, kFirstContour + metres / 10);
    }

    MapSightRequest Request(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target,
                            int32_t sightClass = 1) const {
        MapSightRequest request;
        request.observer = observer;
        request.target = target;
        request.lightIndex = kFullLight;
        request.targetExposure = 1;
        request.sightClass = sightClass;
        request.targetFormation = 11;
        return request;
    }

    Points LineOf(const KSPoint<int32_t>& observer, const KSPoint<int32_t>& target, CKepFloat& slope) const {
        KSPoint<int32_t>* points = nullptr;
        int32_t count = 0;
        slope = table.GetLineCells(observer, target, points, count);
        return Points(points, points + count);
    }

    std::vector<int32_t> ProfileOf(const MapSightRequest& request, int32_t observerExtent = 0,
                                   int32_t targetExtent = 0) const {
        std::vector<MapSightProfileEntry> profile;
        table.ComputeAreaLineOfSight(request, profile, observerExtent, targetExtent);
        std::vector<int32_t> values;
        for (const MapSightProfileEntry& entry : profile)
            values.push_back(entry.value.GetRaw());
        return values;
    }

    TerrainFixtureMap fixture;
    MapTerrainTable& table = fixture.GetTable();
    int32_t savedState = 0;
};

TEST_F(LineOfSightTest, ALineHasAPointPerCellAndEndsOnTheTarget) {
    CKepFloat slope;
    EXPECT_EQ(LineOf({50, 50}, {50, 50}, slope), (Points{{50, 50}, {50, 50}}));
    EXPECT_EQ(slope, CKepFloat());
    EXPECT_EQ(LineOf({50, 50}, {350, 450}, slope),
              (Points{{50, 50}, {110, 130}, {170, 210}, {230, 290}, {290, 370}, {350, 450}}));
    EXPECT_EQ(slope.GetRaw(), -1365) << "the eye 2 m above the ground, over 6 points";
    // n = 2.5: 1 + 3 points, the last moved back onto the target.
    EXPECT_EQ(LineOf({0, 0}, {250, 0}, slope), (Points{{0, 0}, {100, 0}, {200, 0}, {250, 0}}));
}

TEST_F(LineOfSightTest, TheSlopeRunsFromTheEyeToTheTargetsGround) {
    SetAltitude(3, 4, 20);
    CKepFloat slope;
    LineOf({50, 50}, {350, 450}, slope);
    EXPECT_EQ(slope, CKepFloat(3)) << "(20 - 2) / 6";
}

TEST_F(LineOfSightTest, ALineLongerThanAThousandPointsIsNotCutShort) {
    CKepFloat slope;
    const Points line = LineOf({0, 50}, {150000, 50}, slope);
    ASSERT_EQ(line.size(), 1501u);
    EXPECT_EQ(line[1000], KSPoint<int32_t>(100000, 50));
    EXPECT_EQ(line.back(), KSPoint<int32_t>(150000, 50));
}

TEST_F(LineOfSightTest, TheTargetsCoverCapsTheDistance) {
    AddFeature(kOpenCell, 0, kLightWoods);
    struct Case {
        const char* terrain;
        KSPoint<int32_t> target;
        int32_t caps[4];
    };
    const Case cases[] = {
        {"open", {950, 150}, {9999, 9999, 9999, 0}},
        {"light woods", {950, 50}, {2000, 3000, 4000, 0}},
        {"woods", {50, 50}, {1000, 1500, 2000, 0}},
        {"a track in woods", {150, 50}, {1000, 1500, 2000, 0}},
        {"village", {50, 550}, {1000, 1500, 2000, 0}},
        {"marsh with woods", {750, 650}, {1000, 1500, 2000, 0}},
        {"marsh", {650, 550}, {9999, 9999, 9999, 0}},
    };
    for (const Case& c : cases)
        for (int32_t exposure = 0; exposure < 4; ++exposure) {
            MapSightRequest request = Request({0, 0}, c.target);
            request.targetExposure = exposure;
            EXPECT_EQ(table.GetSightCap(request), c.caps[exposure]) << c.terrain << ", exposure " << exposure;
        }
}

TEST_F(LineOfSightTest, WithinOneCellOfOpenGroundOnlyTheStepLossesCount) {
    // Two points, both examined: 1.0 - 2 x 40.
    EXPECT_EQ(table.ComputeLineOfSight(Request({950, 50}, {950, 50}), 0, 0).GetRaw(), 4016);
    EXPECT_EQ(table.ComputeLineOfSight(Request({910, 20}, {980, 90}), 0, 0).GetRaw(), 4016);
    MapSightRequest hidden = Request({950, 50}, {950, 50});
    hidden.targetExposure = 3;
    EXPECT_EQ(table.ComputeLineOfSight(hidden, 0, 0), CKepFloat());
}

TEST_F(LineOfSightTest, ATargetInWoodsIsNeverSeenFromAThousandUnits) {
    for (int32_t weather = 0; weather < Map::kWeatherIndices; ++weather)
        fixture.GetMap().SetVisibilityFactor(weather, CKepFloat(1));
    // 949 x 749 apart, about 1209 units.
    for (int32_t weather = 0; weather < Map::kWeatherIndices; ++weather)
        for (int32_t light = 0; light < Map::kLightIndices; ++light) {
            MapSightRequest request = Request({999, 799}, {50, 50});
            request.targetExposure = 0;
            request.weatherIndex = weather;
            request.lightIndex = light;
            EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0), CKepFloat()) << weather << ", " << light;
        }
}

TEST_F(LineOfSightTest, TheWeatherShortensTheRange) {
    fixture.GetMap().SetVisibilityFactor(1, CKepFloat::FromRaw(205)); // 0.05: a range of 500
    MapSightRequest request = Request({50, 450}, {550, 450});
    request.weatherIndex = 1;
    EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0), CKepFloat()) << "not closer than the range";
    // 4 points, each losing 100 / 500.
    request.target = {340, 450};
    EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0).GetRaw(), 4096 - 4 * 819);
}

TEST_F(LineOfSightTest, TheFourthBuiltUpCellAboveTheSightLineCutsIt) {
    AddFeature(2, 5, kVillage);
    // Sight class 9 loses nothing to any terrain, so only the urban count can cut the line.
    const MapSightRequest request = Request({50, 550}, {950, 550}, 9);
    EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0).GetRaw(), 4096 - 10 * 40) << "three village cells";
    EXPECT_EQ(ProfileOf(request).size(), 10u);

    TerrainFixtureMap other;
    other.GetMap().SetVisibilityFactor(0, CKepFloat(1));
    MapTerrainTable& otherTable = other.GetTable();
    for (int32_t column : {2, 3})
        otherTable.SetCellFeature(5 * TerrainFixtureMap::kColumns + column, kVillage, 100);
    EXPECT_EQ(otherTable.ComputeLineOfSight(request, 0, 0), CKepFloat()) << "four village cells";
    std::vector<MapSightProfileEntry> profile;
    otherTable.ComputeAreaLineOfSight(request, profile, 0, 0);
    ASSERT_EQ(profile.size(), 3u) << "the profile stops before the fourth";
    EXPECT_EQ(profile[2].point, KSPoint<int32_t>(250, 550));
    EXPECT_EQ(profile[2].value.GetRaw(), 4096 - 3 * 40);
}

TEST_F(LineOfSightTest, ASightLineBelowTheGroundCostsMoreForEveryLaterCell) {
    const MapSightRequest request = Request({50, 450}, {950, 450});
    EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0).GetRaw(), 4096 - 10 * 40);

    TerrainFixtureMap hilly;
    hilly.GetMap().SetVisibilityFactor(0, CKepFloat(1));
    hilly.GetTable().SetCellFeature(4 * TerrainFixtureMap::kColumns + 7, kFirstContour + 1, 100);
    // The sight line falls 0.2 m a point from 2 m; the 10 m of cell 7 rise above it, and cells
    // 8 and 9 pay the 0.2 (819) too although the line is above their ground again.
    EXPECT_EQ(hilly.GetTable().ComputeLineOfSight(request, 0, 0).GetRaw(), 4096 - 10 * 40 - 3 * 819);
}

TEST_F(LineOfSightTest, AHighSightLinePassesOverWoodsButTheProfileChargesThem) {
    SetAltitude(9, 1, 20);
    SetAltitude(3, 1, 20);
    AddFeature(7, 1, kWoods);
    // From 22 m down to the 20 m of the target: the 10 m woods stay below the line.
    const MapSightRequest request = Request({950, 150}, {350, 150});
    EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0).GetRaw(), 4096 - 7 * 40);
    EXPECT_EQ(ProfileOf(request), (std::vector<int32_t>{4056, 4016, 1928, 1888, 1848, 1808, 1768}));
}

TEST_F(LineOfSightTest, NearARoadColumnTargetVegetationHidesLess) {
    // Up the track through the woods, from the road: the woods cap the range at 1500, so each
    // point loses 100 / 1500 (273), and a road cell's woods a fifth of their 0.5.
    MapSightRequest request = Request({150, 350}, {150, 150});
    request.targetFormation = MapSightRequest::kRoadColumnFormation;
    EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0).GetRaw(), 4096 - 3 * 273 - 2 * (2048 / 5));
    request.targetFormation = 11;
    EXPECT_EQ(table.ComputeLineOfSight(request, 0, 0), CKepFloat()) << "the woods take 0.5 a cell";
}

TEST_F(LineOfSightTest, TheExtentsLeaveTheForcesOwnCellsOut) {
    const MapSightRequest request = Request({50, 450}, {950, 450});
    // One point skipped at each end; the last one takes the value reached before it.
    EXPECT_EQ(ProfileOf(request, 118, 118),
              (std::vector<int32_t>{4096, 4056, 4016, 3976, 3936, 3896, 3856, 3816, 3776, 3776}));
    EXPECT_EQ(table.ComputeLineOfSight(request, 118, 118).GetRaw(), 3776);
}

TEST_F(LineOfSightTest, ALineWithNothingToExamineHasTheLightsValueThroughout) {
    fixture.GetMap().SetWeatherFactor(0, CKepFloat::FromRaw(2048));
    MapSightRequest request = Request({50, 450}, {950, 450});
    request.lightIndex = 0;
    EXPECT_EQ(table.ComputeLineOfSight(request, 2000, 0).GetRaw(), 2048);
    EXPECT_EQ(ProfileOf(request, 2000, 0), std::vector<int32_t>(10, 2048));
    request.target = {50, 450 + 6000};
    EXPECT_TRUE(ProfileOf(request, 0, 0).empty()) << "beyond the range of half light";
}

// Where nothing but distance takes sight away the ceiling is the visibility itself, to the unit:
// the points counted, the extents left out and the weather's range as the walk has them.
TEST_F(LineOfSightTest, OverOpenGroundTheCeilingIsTheVisibility) {
    fixture.GetMap().SetVisibilityFactor(1, CKepFloat::FromRaw(205));
    fixture.GetMap().SetWeatherFactor(0, CKepFloat::FromRaw(2048));
    struct Case {
        const char* line;
        KSPoint<int32_t> observer;
        KSPoint<int32_t> target;
        int32_t weatherIndex;
        int32_t lightIndex;
        int32_t observerExtent;
        int32_t targetExtent;
        int32_t visibility;
    };
    const Case cases[] = {
        {"two points", {950, 50}, {950, 50}, 0, kFullLight, 0, 0, 4016},
        {"across the river", {50, 450}, {950, 450}, 0, kFullLight, 0, 0, 4096 - 10 * 40},
        {"both ends left out", {50, 450}, {950, 450}, 0, kFullLight, 118, 118, 3776},
        {"a range of 500", {50, 450}, {340, 450}, 1, kFullLight, 0, 0, 4096 - 4 * 819},
        {"nothing examined in half light", {50, 450}, {950, 450}, 0, 0, 2000, 0, 2048},
    };
    for (const Case& c : cases) {
        MapSightRequest request = Request(c.observer, c.target);
        request.weatherIndex = c.weatherIndex;
        request.lightIndex = c.lightIndex;
        ASSERT_EQ(table.ComputeLineOfSight(request, c.observerExtent, c.targetExtent).GetRaw(), c.visibility)
            << c.line;
        EXPECT_EQ(table.GetLineOfSightCeiling(request, c.observerExtent, c.targetExtent).GetRaw(),
                  c.visibility)
            << c.line;
    }
}

// Woods, village, marsh, a track and heights under and across the lines, every sight class and
// formation the rules tell apart, extents and weather: no visibility rises above the ceiling.
TEST_F(LineOfSightTest, NoVisibilityRisesAboveTheCeiling) {
    SetAltitude(6, 1, 30);
    SetAltitude(8, 4, 10);
    SetAltitude(2, 7, 20);
    fixture.GetMap().SetVisibilityFactor(1, CKepFloat::FromRaw(1024));
    ASSERT_TRUE(table.HasOrdinarySightLosses());
    int32_t seen = 0;
    int32_t aboveCeiling = 0;
    for (int32_t from = 0; from < 80; from += 7)
        for (int32_t to = 0; to < 80; to += 3) {
            const KSPoint<int32_t> observer(from % 10 * 100 + 30, from / 10 * 100 + 60);
            const KSPoint<int32_t> target(to % 10 * 100 + 70, to / 10 * 100 + 40);
            for (const int32_t sightClass : {0, 1, 9})
                for (const int32_t formation : {11, MapSightRequest::kRoadColumnFormation})
                    for (const int32_t extent : {0, 118, 300}) {
                        MapSightRequest request = Request(observer, target, sightClass);
                        request.targetFormation = formation;
                        request.weatherIndex = (from + to) % 2;
                        const CKepFloat visibility = table.ComputeLineOfSight(request, extent, extent / 2);
                        if (visibility <= CKepFloat())
                            continue;
                        ++seen;
                        if (visibility > table.GetLineOfSightCeiling(request, extent, extent / 2))
                            ++aboveCeiling;
                    }
        }
    EXPECT_GT(seen, 1000);
    EXPECT_EQ(aboveCeiling, 0);
}

// A layer that gives sight back, or takes so much that three at a step could wrap the walk's
// arithmetic round, leaves the ceiling nothing to stand on.
TEST_F(LineOfSightTest, LossesBelowNothingOrBeyondReasonLeaveNoCeiling) {
    auto* woods = dynamic_cast<MapRegionLayer*>(fixture.GetMap().GetLayer(kWoods));
    ASSERT_NE(woods, nullptr);
    const CKepFloat ordinary = woods->GetSightLoss(3);
    // The most a step may take is 2^28 raw, 65536.
    const std::pair<CKepFloat, bool> cases[] = {{CKepFloat::FromRaw(-1), false},
                                                {CKepFloat(70000), false},
                                                {CKepFloat::FromRaw((1 << 28) + 1), false},
                                                {CKepFloat::FromRaw(1 << 28), true},
                                                {CKepFloat(), true}};
    for (const auto& [loss, ordinaryLoss] : cases) {
        woods->SetSightLoss(3, loss);
        EXPECT_EQ(table.HasOrdinarySightLosses(), ordinaryLoss) << loss.GetRaw();
    }
    woods->SetSightLoss(3, ordinary);
    EXPECT_TRUE(table.HasOrdinarySightLosses());
}

TEST_F(LineOfSightTest, CanSeeDrawsOnceAgainstTheVisibility) {
    const MapSightRequest request = Request({950, 50}, {950, 50});
    KSRandom::SetState(kStateDrawing4016);
    EXPECT_TRUE(table.CanSee(request, 0, 0)) << "a draw of 4016 against 4016";
    EXPECT_EQ(KSRandom::GetState(), kStateAfter4016);
    KSRandom::SetState(kStateDrawing4017);
    EXPECT_FALSE(table.CanSee(request, 0, 0));
    KSRandom::SetState(kStateDrawing4016);
    EXPECT_TRUE(table.CanSeeBetween({950, 50}, {950, 50}, 0, 0));
    KSRandom::SetState(kStateDrawing4017);
    EXPECT_FALSE(table.CanSeeBetween({950, 50}, {950, 50}, 0, 0));
}
} // namespace
