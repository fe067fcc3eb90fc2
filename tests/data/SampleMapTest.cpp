/*
 * Checks the generated sample map in three ways: what is drawn on it, how it scales to a smaller
 * extent, and how it comes back from a file. The fixture builds the map in a new database for each
 * test. Helpers fetch a layer's container and its enabled vectors by layer number, and the
 * crossing test compares the segments of roads, rails and bridges with the river's outline. The
 * file test writes a map, reopens it read-only and examines what was loaded.
 */
#include "tools/sample/SampleMap.h"
#include "data/map/Map.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainTable.h"
#include "data/map/MapText.h"
#include "data/map/MapVector.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace MapLayerID;

namespace {
// The layer must exist, as its pointer is dereferenced. A layer that is not a container makes the
// reference cast throw std::bad_cast, which fails the test at once.
MapContainer& LayerOf(const Map& map, int32_t layerID) {
    return dynamic_cast<MapContainer&>(*map.GetLayer(layerID));
}

std::vector<MapVector*> VectorsOf(const Map& map, int32_t layerID) {
    return LayerOf(map, layerID).GetEnabledVectors();
}

// Whether the segments ab and cd cross or touch.
bool SegmentsMeet(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b, const KSPoint<int32_t>& c,
                  const KSPoint<int32_t>& d) {
    // The sign of the cross product tells on which side of the line pq the point r lies: 1, -1, or
    // 0 when it is on the line. One factor is widened before multiplying, so the products are
    // formed in 64 bits.
    const auto side = [](const KSPoint<int32_t>& p, const KSPoint<int32_t>& q, const KSPoint<int32_t>& r) {
        const int64_t cross = int64_t{q.GetX() - p.GetX()} * (r.GetY() - p.GetY()) -
                              int64_t{q.GetY() - p.GetY()} * (r.GetX() - p.GetX());
        return (cross > 0) - (cross < 0);
    };
    // Each segment must have the other's ends on opposite sides. A product of 0 means that an end
    // lies on the other line, which is how a mere touch gets counted.
    return side(a, b, c) * side(a, b, d) <= 0 && side(c, d, a) * side(c, d, b) <= 0;
}

bool LineMeetsArea(const MapVector& line, const MapVector& area) {
    // The line is open, so its last point starts no segment; the area is closed, so the modulo
    // joins its last point back to the first.
    for (int32_t i = 0; i + 1 < line.GetPointCount(); ++i)
        for (int32_t j = 0; j < area.GetPointCount(); ++j)
            if (SegmentsMeet(line.GetPoint(i), line.GetPoint(i + 1), area.GetPoint(j),
                             area.GetPoint((j + 1) % area.GetPointCount())))
                return true;
    return false;
}

class SampleMapTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, so the database has to stand before the
    // map that is built in it.
    CKepDatabase database;
    Map& map = *BuildSampleMap(database);
};

TEST_F(SampleMapTest, EveryKindOfTerrainIsDrawn) {
    EXPECT_EQ(map.GetName(), "Corvane Ridge");
    EXPECT_EQ(map.GetSize(), KSSize<int32_t>(16000, 14000));
    const int32_t drawn[] = {kPolder,     kBroken,      kMarsh,        kAirField,    kLake,  kMajorRiver,
                             kLightWoods, kWoods,       kHeide,        kOrchard,     kTown,  kVillage,
                             kFactory,    kIndustrial,  kFort,         kHighway,     kRoad,  kMinorRoad,
                             kTrack,      kHeavyBridge, kMediumBridge, kLightBridge, kFerry, kCrossingPoint,
                             kRail,       kRailBridge,  kMinorRiver,   kStream,      kDike,  kText};
    for (int32_t layerID : drawn)
        EXPECT_GT(LayerOf(map, layerID).GetChildCount(), 0) << layerID;
    // Starts one above kFirstContour, so that layer itself is not required to hold anything.
    for (int32_t layerID = kFirstContour + 1; layerID <= kLastContour; ++layerID)
        EXPECT_GT(LayerOf(map, layerID).GetChildCount(), 0) << "contour " << layerID;
    EXPECT_EQ(map.ValidateLayers(), nullptr);
}

TEST_F(SampleMapTest, RoadsAndRailMeetTheRiverOnlyWhereTheyCrossIt) {
    const std::vector<MapVector*> river = VectorsOf(map, kMajorRiver);
    // Stops the test here if there is no river, since river[0] is read below.
    ASSERT_EQ(river.size(), 1u);
    for (int32_t layerID : {kHighway, kRoad, kMinorRoad, kTrack, kRail})
        for (const MapVector* line : VectorsOf(map, layerID))
            EXPECT_FALSE(LineMeetsArea(*line, *river[0])) << "layer " << layerID;
    for (int32_t layerID : {kHeavyBridge, kMediumBridge, kLightBridge, kFerry, kRailBridge})
        for (const MapVector* line : VectorsOf(map, layerID))
            EXPECT_TRUE(LineMeetsArea(*line, *river[0])) << "layer " << layerID;
}

TEST_F(SampleMapTest, ThePlacesAreNamed) {
    std::set<std::string> names;
    MapContainer& texts = LayerOf(map, kText);
    for (int32_t index = 0; index < texts.GetChildCount(); ++index) {
        auto& text = dynamic_cast<MapText&>(*texts.GetChild(index));
        names.insert(text.GetText());
        EXPECT_TRUE(map.IsInside(text.GetPosition())) << text.GetText();
    }
    for (const char* name : {"Corvane", "Vessenford", "River Lanne", "Corvane Ridge", "Kestrel Hythe"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST(SampleMapScaleTest, ASmallerExtentGivesTheSameMapSmaller) {
    CKepDatabase full;
    CKepDatabase small;
    Map& fullMap = *BuildSampleMap(full);
    // A quarter of the full extent each way: 16000 / 4 = 4000 and 14000 / 4 = 3500.
    Map& smallMap = *BuildSampleMap(small, {4000, 3500});
    EXPECT_EQ(smallMap.GetSize(), KSSize<int32_t>(4000, 3500));
    for (int32_t layerID = kGround; layerID < kCount; ++layerID) {
        const auto* fullLayer = dynamic_cast<const MapContainer*>(fullMap.GetLayer(layerID));
        // The pointer cast gives null for a layer that is not a container, and such layers have no
        // children to compare.
        if (!fullLayer)
            continue;
        const auto& smallLayer = LayerOf(smallMap, layerID);
        EXPECT_EQ(smallLayer.GetChildCount(), fullLayer->GetChildCount()) << layerID;
        for (const MapVector* vector : smallLayer.GetEnabledVectors())
            for (int32_t point = 0; point < vector->GetPointCount(); ++point)
                EXPECT_TRUE(smallMap.IsInside(vector->GetPoint(point))) << layerID;
    }
    const MapVector& fullRiver = *VectorsOf(fullMap, kMajorRiver)[0];
    const MapVector& smallRiver = *VectorsOf(smallMap, kMajorRiver)[0];
    // Scaled points are whole numbers, so one unit of rounding is allowed.
    EXPECT_NEAR(smallRiver.GetPoint(3).GetX(), fullRiver.GetPoint(3).GetX() / 4, 1);
    EXPECT_EQ(smallMap.ValidateLayers(), nullptr);
}

TEST(SampleMapFileTest, TheWrittenMapOpensWithItsCellSize) {
    TempDir folder;
    const std::string path = folder.File("Sample.crm");
    ASSERT_TRUE(WriteSampleMap(path, kSampleCellSize));
    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    EXPECT_EQ(database.GetDataVersion(), kMapDataVersion);
    EXPECT_TRUE(database.CheckIntegrity());
    auto* map = dynamic_cast<Map*>(database.LoadByID(Map::kClassID, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetName(), "Corvane Ridge");
    EXPECT_EQ(map->GetTerrainTable()->GetCellSize(), kSampleCellSize);
    // 160 columns by 140 rows fit cells of 100 units on an extent of 16000 x 14000.
    EXPECT_EQ(map->GetTerrainTable()->GetColumns(), 160);
    EXPECT_EQ(map->GetTerrainTable()->GetRows(), 140);
    EXPECT_EQ(map->ValidateLayers(), nullptr);
}
} // namespace
