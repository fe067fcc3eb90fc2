/*
 * Checks the speed grids that the terrain table derives from its cell codes, and their stored
 * form. A grid holds one byte for each cell, a percentage of full speed in which 0 means
 * impassable. The table builds grids on request and keeps them until they are dropped, and it
 * needs a rasteriser first if it has no codes. The tests with the fixture follow that path from
 * terrain to speed, while the stored-form tests fill or read a MapMovementTable on its own and
 * compare its run-length coding byte by byte.
 */
#include "data/map/Map.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapMovementGridBuilder.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "persistence/CKepDatabase.h"
#include "persistence/CKepException.h"
#include "tests/data/MapBytes.h"
#include "tests/fixtures/RectangleMapFactory.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MapLayerID;

namespace {
// The reference is bound to the fixture's table, so fixture must stay declared before it: members
// are initialised in the order of their declaration.
class MovementTableTest : public ::testing::Test {
protected:
    TerrainFixtureMap fixture;
    MapTerrainTable& table = fixture.GetTable();
};

// Classes 0, 1 and 3 get the same foot grid and classes 2, 4 and 5 the same wheeled one, compared
// by address. Classes outside 0 to 5 get null, so a caller with an unchecked class must test the
// result.
TEST_F(MovementTableTest, MovementClassesShareTwoGrids) {
    MapMovementTable* foot = table.GetMovementTable(1);
    MapMovementTable* wheeled = table.GetMovementTable(5);
    ASSERT_NE(foot, nullptr);
    ASSERT_NE(wheeled, nullptr);
    EXPECT_NE(foot, wheeled);
    EXPECT_EQ(table.GetMovementTable(0), foot);
    EXPECT_EQ(table.GetMovementTable(3), foot);
    EXPECT_EQ(table.GetMovementTable(2), wheeled);
    EXPECT_EQ(table.GetMovementTable(4), wheeled);
    EXPECT_EQ(table.GetMovementTable(6), nullptr);
    EXPECT_EQ(table.GetMovementTable(-1), nullptr);
    EXPECT_EQ(foot->GetColumns(), 10u);
    EXPECT_EQ(foot->GetRows(), 8u);
    EXPECT_EQ(foot->GetCellSize(), 100);
}

// The comments at the entries give raw factors, where 4096 is 100 percent. A product is cut to a
// whole number and the percentage is then rounded to the nearest: 123 * 860 / 4096 gives 25, which
// is 0.6 percent and is stored as 1. Rounding down would make the cell impassable.
TEST_F(MovementTableTest, EachCellGetsTheSpeedOfItsTerrain) {
    struct Speed {
        const char* terrain;
        int32_t column;
        int32_t row;
        int32_t foot;
        int32_t wheeled;
    };
    const Speed speeds[] = {
        {"open ground", 9, 0, 50, 20},          // 2048, 819
        {"woods", 0, 0, 30, 4},                 // 2048 x 2499, 819 x 860
        {"woods and a track", 1, 1, 75, 35},    // the track alone: 3072, 1434
        {"road", 7, 3, 100, 86},                // 4096, 3523
        {"river", 4, 0, 0, 0},                  // 0, 0
        {"river under a bridge", 4, 3, 40, 15}, // 1638, 614
        {"river under the ferry", 4, 6, 5, 1},  // 205, 41
        {"marsh", 6, 5, 20, 3},                 // 819, 123
        {"marsh and woods", 7, 6, 12, 1},       // 819 x 2499 = 499, 123 x 860 = 25
        {"village", 0, 5, 41, 20},              // 1679, 819
    };
    const MapMovementTable& foot = *table.GetMovementTable(1);
    const MapMovementTable& wheeled = *table.GetMovementTable(5);
    for (const Speed& speed : speeds) {
        EXPECT_EQ(foot.Get(speed.column, speed.row), speed.foot) << speed.terrain;
        EXPECT_EQ(wheeled.Get(speed.column, speed.row), speed.wheeled) << speed.terrain;
    }
    EXPECT_EQ(table.GetCellMovementFactor(1, 7, 6, true).GetRaw(), 499);
    EXPECT_EQ(table.GetCellMovementFactor(5, 7, 6, true).GetRaw(), 25);
    // With false as the last argument the track in (1, 1) does not count and the woods do, which
    // leaves 171 where the track gives 1434.
    EXPECT_EQ(table.GetCellMovementFactor(5, 1, 1, false).GetRaw(), 819 * 860 / 4096) << "without roads";
}

// Points are divided by the cell size, so x = 950 is column 9 and x = 1000 is column 10, one past
// the end. A negative x needs its own check: -1 / 100 is 0 in C++, which would return the 30 of
// the woods in (0, 0).
TEST_F(MovementTableTest, LookupsOffTheGridAreImpassable) {
    const MapMovementTable& foot = *table.GetMovementTable(1);
    EXPECT_EQ(foot.GetAtPoint(950, 50), 50);
    EXPECT_EQ(foot.GetAtPoint(450, 50), 0);
    EXPECT_EQ(foot.GetAtPoint(1000, 50), 0);
    EXPECT_EQ(foot.GetAtPoint(-1, 50), 0);
    EXPECT_EQ(foot.Get(10, 0), 0);
    EXPECT_EQ(foot.Get(0, -1), 0);
}

// Cell 3 * 10 + 4 = 34 is the river cell under the bridge. Clearing the feature alone leaves the
// grid at 40; the river's 0 appears only when the dropped grid is built again, so code that
// changes cells must call DropMovementGrids afterwards.
TEST_F(MovementTableTest, ChangedCodesReachTheGridsOnlyAfterTheyAreDropped) {
    const int32_t bridgeCell = 3 * TerrainFixtureMap::kColumns + 4;
    const MapMovementTable* before = table.GetMovementTable(1);
    table.SetCellFeature(bridgeCell, kMediumBridge, 0);
    EXPECT_EQ(table.GetMovementTable(1)->Get(4, 3), 40);
    table.DropMovementGrids();
    EXPECT_EQ(table.GetMovementTable(1)->Get(4, 3), 0) << "a blown bridge";
    EXPECT_NE(before, nullptr);
}

// The factory is not used by name: its existence is what lets the table rasterise the map, as the
// next test shows by leaving it out. It must be alive when GetMovementTable is called, since the
// new cell size has left the table without codes.
TEST_F(MovementTableTest, GridsAreBuiltWithTheTableWhenItHasNoCodes) {
    RectangleMapFactory factory;
    ASSERT_TRUE(table.SetCellSize(200));
    EXPECT_FALSE(table.HasCodes());
    const MapMovementTable* foot = table.GetMovementTable(1);
    ASSERT_NE(foot, nullptr);
    EXPECT_TRUE(table.HasCodes());
    EXPECT_EQ(foot->GetColumns(), 5u);
    EXPECT_EQ(foot->GetCellSize(), 200);
}

// The result is null rather than a grid of zeros, so a missing grid cannot be mistaken for
// impassable ground.
TEST_F(MovementTableTest, WithoutARasteriserAnUnbuiltTableHasNoGrids) {
    ASSERT_TRUE(table.SetCellSize(200));
    EXPECT_EQ(table.GetMovementTable(1), nullptr);
}

TEST_F(MovementTableTest, DiagonalStepsBetweenImpassableCellsCloseAndCountForTheCellsAfterThem) {
    struct Cell {
        int32_t column;
        int32_t row;
        uint8_t value;
        const char* note = "";
    };
    struct Case {
        const char* name;
        std::vector<Cell> set;
        std::vector<Cell> expected;
    };
    const Case cases[] = {
        // Above and left of (8, 1) are impassable, above-left is not. The same around (4, 3), which lies
        // under the bridge. Right and above of (1, 5) are impassable, above-right is not.
        {"a diagonal step between impassable cells closes",
         {{8, 0, 0}, {7, 1, 0}, {7, 0, 60}, {4, 2, 0}, {3, 3, 0}, {1, 4, 0}, {2, 5, 0}},
         {{8, 1, 0}, {4, 3, 50, "a crossing keeps its value"}, {1, 5, 0}, {7, 0, 60}, {9, 1, 50}}},
        // (6, 1) closes by its left-hand gap; then (6, 2), whose upper neighbour that made impassable,
        // closes by its right-hand gap.
        {"a closed gap counts for the cells after it",
         {{6, 0, 0}, {5, 0, 70}, {5, 1, 0}, {7, 2, 0}},
         {{6, 1, 0}, {6, 2, 0}, {5, 2, 50}, {6, 3, 50}}},
    };
    const int32_t columns = TerrainFixtureMap::kColumns;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cells start passable at 50, so the zeros in a case are the only obstacles apart from
        // the ones the call itself adds.
        std::vector<uint8_t> values(static_cast<size_t>(columns * TerrainFixtureMap::kRows), 50);
        const auto at = [&values, columns](const Cell& cell) -> uint8_t& {
            return values[static_cast<size_t>(cell.row * columns + cell.column)];
        };
        for (const Cell& cell : c.set)
            at(cell) = cell.value;
        // The values say nothing about crossings; that (4, 3) carries a bridge is known only from
        // the table. Cells are closed in place, row by row, which is why (6, 1) already counts as
        // impassable when (6, 2) is looked at.
        MapMovementGridBuilder::CloseDiagonalGaps(values, table);
        // The expected lists also name cells that must stay open, such as (9, 1) beside a closed
        // one, to show that closing does not spread without a gap.
        for (const Cell& cell : c.expected)
            EXPECT_EQ(int{at(cell)}, int{cell.value})
                << "(" << cell.column << ", " << cell.row << ") " << cell.note;
    }
}

// A run is written as 128 plus its length, then the value, and is at most 127 long: the 200 sevens
// become 255 and 201, for 127 + 73. Runs continue across the end of a row. A single 9 is written
// bare, but a single 200 would look like a run byte and therefore needs 129 before it.
TEST(MovementTableStoredFormTest, RunsOfEqualValuesAreCodedTogether) {
    std::vector<uint8_t> values(200, 7);
    values.push_back(9);
    values.push_back(200);
    MapMovementTable grid;
    grid.Set(values.data(), 101, 2, 50);
    const std::string bytes = WriteBytes(grid);
    EXPECT_EQ(bytes, MapBytes()
                         .Long(50)
                         .Long(101)
                         .Long(2)
                         .Byte(255)
                         .Byte(7)
                         .Byte(201)
                         .Byte(7)
                         .Byte(9)
                         .Byte(129)
                         .Byte(200)
                         .Get());
    MapMovementTable reread;
    ReadAtVersion(reread, bytes, kMapDataVersion);
    EXPECT_EQ(reread.GetValues(), values);
    EXPECT_EQ(reread.GetCellSize(), 50);
    EXPECT_EQ(reread.Get(100, 1), 200);
}

// The old form starts with columns and rows and has no cell size in front. The byte 130 repeats
// the 4 twice, 128 is a run of no values whose 99 is skipped, and 5 and 6 stand for themselves.
TEST(MovementTableStoredFormTest, FilesBeforeVersion5HaveCellsOf100) {
    MapMovementTable grid;
    ReadAtVersion(grid, MapBytes().Long(2).Long(2).Byte(130).Byte(4).Byte(128).Byte(99).Byte(5).Byte(6).Get(),
                  4);
    EXPECT_EQ(grid.GetCellSize(), 100);
    EXPECT_EQ(grid.GetValues(), (std::vector<uint8_t>{4, 4, 5, 6})) << "a run of 0 stores nothing";
}

// The byte 133 announces five values for a grid of four cells. The size -1 x -1 has a product of
// 1, so a check of the product alone would let it pass.
TEST(MovementTableStoredFormTest, DamagedGridsAreRefused) {
    MapMovementTable grid;
    EXPECT_THROW(
        ReadAtVersion(grid, MapBytes().Long(100).Long(2).Long(2).Byte(133).Byte(4).Get(), kMapDataVersion),
        CKepReadFailedException)
        << "a run past the grid's end";
    EXPECT_THROW(ReadAtVersion(grid, MapBytes().Long(100).Long(2).Long(2).Byte(4).Get(), kMapDataVersion),
                 CKepReadFailedException)
        << "values missing";
    EXPECT_THROW(ReadAtVersion(grid, MapBytes().Long(100).Long(-1).Long(-1).Get(), kMapDataVersion),
                 CKepReadFailedException)
        << "an absurd size";
}

// The values mix runs with a lone 100, so both codings go through the file. The writing database
// is closed by its scope before the file is opened again.
TEST(MovementTableStoredFormTest, AGridRoundTripsThroughADatabase) {
    TempDir folder;
    const std::string path = folder.File("grid.crm");
    std::vector<uint8_t> values = {0, 0, 0, 100, 55, 55};
    {
        CKepDatabase database;
        auto* grid = new MapMovementTable;
        grid->Set(values.data(), 3, 2, 300);
        // The test does not delete the grid after handing it over. As the first object added, it
        // is loaded below under ID 1.
        database.Add(grid);
        ASSERT_TRUE(database.SaveAs(path, kMapDataVersion, 128));
    }
    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
    auto* grid = dynamic_cast<MapMovementTable*>(database.LoadByID(MapMovementTable::kClassID, 1));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetValues(), values);
    // 650 / 300 is column 2 and 350 / 300 is row 1, which makes index 1 * 3 + 2 = 5, the last
    // value.
    EXPECT_EQ(grid->GetAtPoint(650, 350), 55);
}
} // namespace
