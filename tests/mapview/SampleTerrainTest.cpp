/*
 * Checks the sample map's terrain in two ways. A breadth-first search over the movement table
 * tells whether a unit class can get from the west edge to the east edge, with the crossings open
 * or shut. The other check takes the lines of the crossing layers and looks at the terrain codes
 * of the cells they pass over.
 */
#include "data/map/Map.h"
#include "data/map/MapContainer.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "persistence/CKepDatabase.h"
#include "tools/sample/SampleMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

using namespace MapLayerID;

namespace {
class SampleTerrainTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(BuildSampleTerrain(map, kSampleCellSize)); }

    // Whether a unit of the class that starts anywhere on the west edge reaches the east edge,
    // stepping to any of the eight neighbours that it can enter.
    bool CrossesTheMap(int32_t movementClass, bool crossingsOpen) const {
        const MapMovementTable& grid = *table.GetMovementTable(movementClass);
        const int32_t columns = table.GetColumns();
        const int32_t rows = table.GetRows();
        // The bounds come first, so that the tables are asked only for cells they have. With the
        // crossings shut, a cell whose code has a nonzero kind is blocked even where the class
        // could move.
        const auto enterable = [&](int32_t column, int32_t row) {
            return column >= 0 && row >= 0 && column < columns && row < rows && grid.Get(column, row) > 0 &&
                   (crossingsOpen || table.GetCodeAt(column, row).GetKind() == 0);
        };
        std::vector<bool> reached(static_cast<size_t>(columns) * static_cast<size_t>(rows));
        std::deque<KSPoint<int32_t>> front;
        const auto reach = [&](int32_t column, int32_t row) {
            // For column -1 this index is meaningless, but enterable is tested first and keeps it
            // from being used.
            const size_t index =
                static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
            if (enterable(column, row) && !reached[index]) {
                reached[index] = true;
                front.emplace_back(column, row);
            }
        };
        for (int32_t row = 0; row < rows; ++row)
            reach(0, row);
        for (; !front.empty(); front.pop_front()) {
            const KSPoint<int32_t> cell = front.front();
            if (cell.GetX() == columns - 1)
                return true;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    reach(cell.GetX() + dx, cell.GetY() + dy);
        }
        return false;
    }

    // The order of these members matters: the map is built in the database, and the table is taken
    // from the map.
    CKepDatabase database;
    Map& map = *BuildSampleMap(database);
    MapTerrainTable& table = *map.GetTerrainTable();
};

TEST_F(SampleTerrainTest, TheRiverCanBeCrossedOnlyAtItsCrossings) {
    // The two results belong together: shut crossings must cut the way and open ones restore it.
    for (int32_t movementClass : {1, 5}) {
        EXPECT_FALSE(CrossesTheMap(movementClass, false)) << "class " << movementClass;
        EXPECT_TRUE(CrossesTheMap(movementClass, true)) << "class " << movementClass;
    }
}

TEST_F(SampleTerrainTest, EveryCrossingLeadsFromDryGroundOverTheWaterToDryGround) {
    const auto isWater = [this](const KSPoint<int32_t>& cell, int32_t waterID) {
        return table.GetCodeAt(cell.GetX(), cell.GetY()).HasFeature(waterID);
    };
    for (int32_t layerID : {kHeavyBridge, kMediumBridge, kLightBridge, kFerry, kRailBridge, kCrossingPoint}) {
        const int32_t waterID = layerID == kCrossingPoint ? kMinorRiver : kMajorRiver;
        auto& layer = dynamic_cast<MapContainer&>(*map.GetLayer(layerID));
        ASSERT_GT(layer.GetChildCount(), 0) << layerID;
        for (int32_t index = 0; index < layer.GetChildCount(); ++index) {
            const auto& cells = dynamic_cast<MapLine&>(*layer.GetChild(index)).GetCrossedCells();
            // Three cells are the least that can hold a dry start, water and a dry end. The check
            // also keeps front() and back() off an empty list.
            ASSERT_GE(cells.size(), 3u) << layerID;
            EXPECT_FALSE(isWater(cells.front(), waterID)) << layerID;
            EXPECT_FALSE(isWater(cells.back(), waterID)) << layerID;
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](const KSPoint<int32_t>& cell) {
                return isWater(cell, waterID);
            })) << layerID;
        }
    }
}
} // namespace
