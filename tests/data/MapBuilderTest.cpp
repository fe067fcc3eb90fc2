/*
 * Checks the map a builder makes in an empty database: contour names, the order of groups, the
 * layer under each ID, default attributes and the settings stored beside it. The fixture builds a
 * new map for each test, and the tests look layers up by ID or walk a container's children.
 * Fixed-point values are compared as raw numbers, where 4096 stands for 1. One test saves the
 * database and reads it back through a second one, and the last works on a lone layer without a
 * builder.
 */
#include "data/map/MapBuilder.h"
#include "data/map/Map.h"
#include "data/map/MapAltitudeLayer.h"
#include "data/map/MapAreaLayer.h"
#include "data/map/MapCode.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapLayer.h"
#include "data/map/MapLayerDefaults.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLineLayer.h"
#include "data/map/MapSettings.h"
#include "data/map/MapTerrainTable.h"
#include "data/map/MapTextLayer.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MapLayerID;

namespace {
class MapBuilderTest : public ::testing::Test {
protected:
    // The body runs after both members below are initialised, so a test finds the map complete and
    // never calls Build itself.
    MapBuilderTest() { builder.Build(10); }

    // The lookup result is dereferenced unchecked, so pass only IDs that have a layer. A node that
    // is no MapContainer makes the reference cast throw std::bad_cast, which fails the test.
    MapContainer& Layer(int32_t layerID) const {
        return dynamic_cast<MapContainer&>(*map().GetLayer(layerID));
    }
    Map& map() const { return *builder.GetMap(); }

    // Must stay above the builder, which is initialised with a reference to it; members are also
    // destroyed in reverse order, so the database goes last.
    CKepDatabase database;
    MapBuilder builder{database};
};

TEST_F(MapBuilderTest, ContourLayersAreNamedByTheirAltitudes) {
    for (int32_t layerID = kFirstContour; layerID <= kLastContour; ++layerID) {
        auto& contour = dynamic_cast<MapAltitudeLayer&>(Layer(layerID));
        // Contours lie 10 m apart, counted from the first contour ID: kFirstContour + 3 gives 30
        // and the name "30 Meters".
        const int32_t altitude = (layerID - kFirstContour) * 10;
        EXPECT_EQ(contour.GetAltitude(), altitude);
        EXPECT_EQ(contour.GetName(), std::to_string(altitude) + " Meters");
        EXPECT_EQ(contour.GetParent(), &Layer(kAltitudes));
    }
}

// Compares whole ID lists, so a missing, extra or moved child fails just as a wrong one does. The
// expected order is the builder's, not that of the IDs.
TEST_F(MapBuilderTest, GroupsFollowEachOtherInTheBuildersOrder) {
    std::vector<int32_t> groups;
    for (int32_t index = 0; index < map().GetChildCount(); ++index)
        groups.push_back(map().GetChild(index)->GetLayerID());
    EXPECT_EQ(groups, (std::vector<int32_t>{kAltitudes, kGround, kWater, kVegetation, kUrban, kRivers, kDikes,
                                            kRailGroup, kRoads, kFortifications, kTexts}));
    std::vector<int32_t> roads;
    for (int32_t index = 0; index < Layer(kRoads).GetChildCount(); ++index)
        roads.push_back(Layer(kRoads).GetChild(index)->GetLayerID());
    EXPECT_EQ(roads, (std::vector<int32_t>{kTrack, kMinorRoad, kRoad, kHighway, kLightBridge, kMediumBridge,
                                           kHeavyBridge, kFerry, kCrossingPoint}));
}

TEST_F(MapBuilderTest, EveryLayerIDFrom2To58ButTheUnusedHasItsLayerOfTheRightKind) {
    int32_t layers = 0;
    for (int32_t layerID = kGround; layerID < kCount; ++layerID) {
        MapObj* layer = map().GetLayer(layerID);
        // These four IDs are gaps in the numbering. Code that loops over layer IDs has to expect
        // null for them.
        if (layerID >= 50 && layerID <= 53) {
            EXPECT_EQ(layer, nullptr) << layerID;
            continue;
        }
        // An assertion rather than an expectation, because the next line dereferences the layer.
        ASSERT_NE(layer, nullptr) << layerID;
        EXPECT_EQ(layer->GetLayerID(), layerID);
        ++layers;
    }
    // IDs 2 to 58 are 57 numbers; less the four unused ones that leaves 53, the 11 groups and 42
    // layers.
    EXPECT_EQ(layers, 11 + 42);
    EXPECT_TRUE(Layer(kCrossingPoint).IsKindOf(MapLineLayer::kClassID));
    EXPECT_EQ(Layer(kCrossingPoint).GetName(), "Crossing Point");
    EXPECT_EQ(Layer(kCrossingPoint).GetParent(), &Layer(kRoads));
    // The group and the layer inside it share one name, so a name does not identify a layer; only
    // the ID does.
    EXPECT_EQ(Layer(kRail).GetName(), "Rail");
    EXPECT_EQ(Layer(kRailGroup).GetName(), "Rail");
    EXPECT_EQ(Layer(kVegetation).GetName(), "Vegitation");
    EXPECT_TRUE(Layer(kMarsh).IsKindOf(MapAreaLayer::kClassID));
    EXPECT_EQ(Layer(kText).GetClassID(), MapTextLayer::kClassID);
    EXPECT_EQ(Layer(kRailGroup).GetClassID(), MapLayer::kClassID);
}

// The raw values are decimals times 4096, rounded to the nearest unit: 0.41 gives 1679.36 and so
// 1679, while 0.05 gives 204.8 and so 205.
TEST_F(MapBuilderTest, LayersTakeTheDefaultAttributes) {
    auto& woods = dynamic_cast<MapRegionLayer&>(Layer(kWoods));
    EXPECT_EQ(woods.GetObstacleHeight(), 10);
    EXPECT_EQ(woods.GetTerrainEffect(0).GetRaw(), 1679);
    EXPECT_EQ(woods.GetTerrainEffect(1).GetRaw(), 4710);
    EXPECT_EQ(woods.GetMovementFactor(0).GetRaw(), 4096);
    EXPECT_EQ(woods.GetMovementFactor(1).GetRaw(), 2499);
    EXPECT_EQ(woods.GetMovementFactor(5).GetRaw(), 860);
    EXPECT_EQ(woods.GetSightLoss(4).GetRaw(), 1638);
    EXPECT_EQ(woods.GetSightLoss(9).GetRaw(), 0);
    auto& dike = dynamic_cast<MapRegionLayer&>(Layer(kDike));
    EXPECT_EQ(dike.GetObstacleHeight(), 2);
    EXPECT_EQ(dike.GetMovementFactor(5).GetRaw(), 2048);
    EXPECT_EQ(dike.GetTerrainEffect(1).GetRaw(), 3318);
    auto& ferry = dynamic_cast<MapRegionLayer&>(Layer(kFerry));
    EXPECT_EQ(ferry.GetMovementFactor(1).GetRaw(), 205);
    EXPECT_EQ(ferry.GetMovementFactor(5).GetRaw(), 41);
    EXPECT_EQ(ferry.GetSightLoss(0).GetRaw(), 0);
    auto& factory = dynamic_cast<MapRegionLayer&>(Layer(kFactory));
    // The loop ends before class 9, the one class for which woods, too, cost nothing above.
    for (int32_t sightClass = 0; sightClass < 9; ++sightClass)
        EXPECT_EQ(factory.GetSightLoss(sightClass).GetRaw(), 2048);
}

TEST_F(MapBuilderTest, TheMapTakesTheMapWideDefaults) {
    // As decimals these are 1, 0.95, 0.85, 0.75 and 0.5; 0.95 x 4096 = 3891.2 is kept as 3891.
    const int32_t visibility[] = {4096, 3891, 3482, 3072, 2048};
    const int32_t weather[] = {3072, 1229, 1024, 819, 614, 410};
    const int32_t openGround[] = {2048, 2048, 819, 2048, 819, 819};
    for (int32_t index = 0; index < 5; ++index)
        EXPECT_EQ(map().GetVisibilityFactor(index).GetRaw(), visibility[index]);
    for (int32_t index = 0; index < 6; ++index)
        EXPECT_EQ(map().GetWeatherFactor(index).GetRaw(), weather[index]);
    for (int32_t index = 0; index < 6; ++index)
        EXPECT_EQ(map().GetOpenGroundMovementFactor(index).GetRaw(), openGround[index]);
    // The builder makes layers but lays out no cells, so the terrain table still has cell size 0.
    EXPECT_EQ(map().GetTerrainTable()->GetCellSize(), 0);
    EXPECT_EQ(map().GetName(), "");
}

TEST_F(MapBuilderTest, TheDefaultSettingsMarkGroupsAndLayersButNotContours) {
    EXPECT_EQ(map().GetObjectID(), 1);
    // The map and its settings both have ID 1. They do not clash, since an object is looked up by
    // class and ID together.
    auto* settings = dynamic_cast<MapSettings*>(database.LoadByID(MapSettings::kClassID, 1));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetName(), "Default");
    for (int32_t layerID = 0; layerID < kCount; ++layerID) {
        // Unused IDs, the map node and the single contours are expected unmarked. The contours'
        // group is marked all the same, as the check after the loop confirms.
        const bool marked = map().GetLayer(layerID) && layerID != kMap && !IsContour(layerID);
        EXPECT_EQ(settings->IsLayerPresent(layerID), marked) << layerID;
    }
    EXPECT_TRUE(settings->IsLayerPresent(kAltitudes));
    EXPECT_TRUE(settings->GetLayerFlag(6, kWoods));
}

TEST_F(MapBuilderTest, ABuiltMapReadsBackWithEveryLayer) {
    TempDir folder;
    const std::string path = folder.File("built.crm");
    ASSERT_TRUE(database.SaveAs(path, kMapDataVersion, 128));
    // A second database has none of the built objects in memory, so what it returns must come from
    // the file.
    CKepDatabase reread;
    ASSERT_TRUE(reread.Open(path, CKepDatabase::kReadOnly));
    auto* loaded = dynamic_cast<Map*>(reread.LoadByID(Map::kClassID, 1));
    ASSERT_NE(loaded, nullptr);
    for (int32_t layerID = kGround; layerID < kCount; ++layerID) {
        // The pointer form of dynamic_cast turns a null layer into null instead of throwing, so
        // the unused IDs can go through the same loop.
        const auto* original = dynamic_cast<const MapContainer*>(map().GetLayer(layerID));
        const auto* copy = dynamic_cast<const MapContainer*>(loaded->GetLayer(layerID));
        // Compares presence in both directions: a layer lost in the file and one that appears from
        // nowhere both fail.
        ASSERT_EQ(copy == nullptr, original == nullptr) << layerID;
        if (copy) {
            EXPECT_EQ(copy->GetName(), original->GetName()) << layerID;
        }
    }
    EXPECT_EQ(loaded->GetVisibilityFactor(1).GetRaw(), 3891);
}

TEST(MapLayerDefaultsTest, LayerIDsWithoutARowGetZeroAttributes) {
    MapLineLayer layer;
    // ID 52 is one of the four gaps. The layer still takes the ID, but gets an empty name.
    SetLayerDefaults(52, layer);
    EXPECT_EQ(layer.GetLayerID(), 52);
    EXPECT_EQ(layer.GetName(), "");
    EXPECT_EQ(layer.GetTerrainEffect(0).GetRaw(), 0);
    EXPECT_EQ(layer.GetMovementFactor(1).GetRaw(), 0);
    // Not all factors fall to zero without a row: factor 2 is still 1.0, while factor 1 is 0.
    EXPECT_EQ(layer.GetMovementFactor(2).GetRaw(), 4096);
    // 99 lies beyond the last layer ID, and the lookup must answer with an empty name here too.
    // The std::string makes this a comparison of text.
    EXPECT_EQ(std::string(GetDefaultLayerName(99)), "");
}
} // namespace
