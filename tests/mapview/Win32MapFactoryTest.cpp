/*
 * Checks which grid cells the linked map factory's testers report for areas and lines, and the
 * terrain table a map built with that factory ends up with. Shapes are drawn by a sketch callback
 * given to TerrainFixtureMap, then read back layer by layer as rows of '#' and '.', or as the
 * table's picture, crossed cells and movement speeds. The expected grids rest on two rules: an
 * area covers its outline too, and a line leaves out the cell of its last point.
 */
#include "mapview/Win32MapFactory.h"
#include "data/map/MapContainer.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapMovementTable.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MapLayerID;

namespace {
using Rasteriser = TerrainFixtureMap::Rasteriser;
using Points = std::vector<KSPoint<int32_t>>;

// A vertex in the middle of a cell.
KSPoint<int32_t> At(int32_t column, int32_t row) {
    return TerrainFixtureMap::CellCentre(column, row);
}

// The cells a tester sets, one string per row: '#' set, '.' not.
std::vector<std::string> Cells(const MapLayerTester& tester) {
    std::vector<std::string> rows;
    for (int32_t row = 0; row < TerrainFixtureMap::kRows; ++row) {
        std::string text;
        for (int32_t column = 0; column < TerrainFixtureMap::kColumns; ++column)
            text += tester.IsCellSet(column, row) ? '#' : '.';
        rows.push_back(text);
    }
    return rows;
}

MapFactory& Factory() {
    return *MapFactory::GetCurrent();
}

// The layer has to be a MapContainer: the reference cast throws std::bad_cast for another type,
// which fails the test instead of giving an empty grid.
std::vector<std::string> LayerCells(const TerrainFixtureMap& fixture, int32_t layerID) {
    auto& layer = dynamic_cast<MapContainer&>(*fixture.GetMap().GetLayer(layerID));
    return Cells(*Factory().CreateLayerTester(fixture.GetTable(), layer));
}

TEST(Win32MapFactoryTest, LinkingTheMapDisplayInstallsIt) {
    // A dynamic_cast of null gives null, so this one check fails both when no factory is current
    // and when the current one is of another type.
    EXPECT_NE(dynamic_cast<Win32MapFactory*>(MapFactory::GetCurrent()), nullptr);
}

TEST(Win32MapFactoryTest, PolygonsCoverTheirInsideByTheEvenOddRuleAndTheirOutline) {
    const TerrainFixtureMap fixture(
        [](MapSketch& sketch) {
            // The slanted edge runs through (4, 0), (3, 1), (2, 2), (1, 3) and (0, 4), and those
            // cells count as covered.
            sketch.AddArea(kWoods, {At(0, 0), At(4, 0), At(0, 4)});
            // A frame whose inner loop runs the same way round as its outer one, so that only the
            // even-odd rule leaves the hole open.
            sketch.AddArea(kMarsh, {At(0, 0), At(8, 0), At(8, 6), At(0, 6), At(0, 0), At(2, 2), At(6, 2),
                                    At(6, 4), At(2, 4), At(2, 2)});
        },
        Rasteriser::kLinkedFactory);
    EXPECT_EQ(LayerCells(fixture, kWoods), (std::vector<std::string>{
                                               "#####.....",
                                               "####......",
                                               "###.......",
                                               "##........",
                                               "#.........",
                                               "..........",
                                               "..........",
                                               "..........",
                                           }));
    // In row 3 only columns 3 to 5 stay clear; columns 2 and 6 lie on the inner outline and are
    // set, as are rows 2 and 4.
    EXPECT_EQ(LayerCells(fixture, kMarsh), (std::vector<std::string>{
                                               "#########.",
                                               "#########.",
                                               "#########.",
                                               "###...###.",
                                               "#########.",
                                               "#########.",
                                               "#########.",
                                               "..........",
                                           }));
}

// A corner is covered although it ends a segment, because it starts the next one: (6, 3) is set,
// while (6, 6), where nothing follows, stays clear.
TEST(Win32MapFactoryTest, LinesCoverEachSegmentsStartButNotItsEnd) {
    MapLine* closed = nullptr;
    const TerrainFixtureMap fixture(
        [&closed](MapSketch& sketch) {
            // Where the exact line passes halfway between two cells, the upper one is taken, drawn
            // either way.
            sketch.AddLine(kTrack, {At(0, 0), At(6, 3), At(6, 6)});
            // At column 8 the exact line is at row 6.5 and row 6 is taken. The first line agrees
            // going down: column 1 is at 0.5 and gets row 0.
            sketch.AddLine(kTrack, {At(9, 7), At(3, 4)});
            closed = sketch.AddLine(kTrack, {At(0, 7), At(3, 7)});
            // A disabled line is left out of its layer's tester, so columns 0 to 2 of row 7 are
            // clear in the grid below.
            closed->SetEnabled(false);
        },
        Rasteriser::kLinkedFactory);
    EXPECT_EQ(LayerCells(fixture, kTrack), (std::vector<std::string>{
                                               "##........",
                                               "..##......",
                                               "....##....",
                                               "......#...",
                                               "....#.#...",
                                               ".....##...",
                                               ".......##.",
                                               ".........#",
                                           }));
    EXPECT_EQ(Cells(*Factory().CreateLineTester(fixture.GetTable(), *closed))[7], "###.......")
        << "a line alone is drawn enabled or not";
}

TEST(Win32MapFactoryTest, ShapesWithTooFewPointsCoverNothingAndFarPointsAreClipped) {
    const TerrainFixtureMap fixture(
        [](MapSketch& sketch) {
            sketch.AddArea(kWoods, {});
            sketch.AddArea(kWoods, {At(1, 1)});
            sketch.AddLine(kTrack, {At(2, 2)});
            // The left side goes down from column 7 (x = 750), so clipping to the 10 by 8 grid
            // leaves columns 7 to 9 in every row.
            sketch.AddArea(kMarsh, {At(7, 0), {999999, 50}, {999999, 999999}, {750, 999999}});
        },
        Rasteriser::kLinkedFactory);
    EXPECT_EQ(LayerCells(fixture, kWoods), std::vector<std::string>(8, ".........."));
    EXPECT_EQ(LayerCells(fixture, kTrack), std::vector<std::string>(8, ".........."));
    EXPECT_EQ(LayerCells(fixture, kMarsh), std::vector<std::string>(8, ".......###"));
}

// The same default map is built through the linked factory and with kRectangles; equal codes and
// crossed cells mean that tests using the rectangles see the terrain the linked factory gives.
TEST(Win32MapFactoryTest, TheStandardFixtureComesOutAsItsStandInDrawsIt) {
    const TerrainFixtureMap real(Rasteriser::kLinkedFactory);
    const TerrainFixtureMap standIn(Rasteriser::kRectangles);
    EXPECT_EQ(TerrainFixtureMap::Picture(real.GetTable()), TerrainFixtureMap::kStandardPicture);
    EXPECT_EQ(real.GetTable().GetCodes(), standIn.GetTable().GetCodes());
    EXPECT_EQ(real.GetBridge().GetCrossedCells(), standIn.GetBridge().GetCrossedCells());
    EXPECT_EQ(real.GetFerry().GetCrossedCells(), standIn.GetFerry().GetCrossedCells());
}

// A wood, a river running from north-east to south-west, a marsh, and a road that crosses the
// river on a bridge from north-west to south-east, none of it square to the grid.
class SlantedTerrainTest : public ::testing::Test {
protected:
    MapLine* bridge = nullptr;
    // Building the fixture calls Draw, which stores the bridge pointer, so bridge has to be
    // declared above it: further down, its nullptr initialiser would run after Draw and wipe the
    // pointer. table must come after, as it is bound to the finished fixture.
    TerrainFixtureMap fixture{[this](MapSketch& sketch) { Draw(sketch); }, Rasteriser::kLinkedFactory};
    MapTerrainTable& table = fixture.GetTable();

    void Draw(MapSketch& sketch) {
        sketch.AddArea(kWoods, {At(0, 0), At(4, 0), At(0, 4)});
        sketch.AddArea(kMajorRiver, {At(7, 0), At(9, 0), At(2, 7), At(0, 7)});
        sketch.AddArea(kMarsh, {At(5, 7), At(6, 4), At(9, 3), At(9, 7)});
        sketch.AddLine(kRoad, {At(0, 2), At(4, 4)});
        // The bridge takes over at (4, 4), where the first road's last cell is left out, and the
        // second road covers the bridge's end (6, 5), so the way has no gap.
        bridge = sketch.AddLine(kMediumBridge, {At(2, 3), At(6, 5)});
        sketch.AddLine(kRoad, {At(6, 5), At(9, 6)});
    }
};

TEST_F(SlantedTerrainTest, EveryCellHoldsWhatWasDrawnOverIt) {
    EXPECT_EQ(TerrainFixtureMap::Picture(table), (std::vector<std::string>{
                                                     "W W W W W . . R R R",
                                                     "W W W W . . R R R .",
                                                     "Wo Wo W . . R R R . .",
                                                     "W W oB oB R R R . M M",
                                                     "W . . R RB RB M M M M",
                                                     ". . R R R . Mo Mo M M",
                                                     ". R R R . M M M Mo M",
                                                     "R R R . . M M M M M",
                                                 }));
    // The line falls half a row per column: rows 3, 3.5, 4 and 4.5 become 3, 3, 4 and 4, and the
    // end cell is dropped.
    EXPECT_EQ(bridge->GetCrossedCells(), (CKepVector<KSPoint<int32_t>>{{2, 3}, {3, 3}, {4, 4}, {5, 4}}));
}

TEST_F(SlantedTerrainTest, EachCellGetsTheSpeedOfItsTerrainInEveryMovementClass) {
    struct Speed {
        const char* terrain;
        int32_t column;
        int32_t row;
        int32_t foot;
        int32_t wheeled;
    };
    // A road overrides the woods or marsh under it, and a bridge overrides river and road alike:
    // (2, 3) holds both road and bridge and gets 40 and 15, not 100 and 86.
    const Speed speeds[] = {
        {"open ground", 1, 4, 50, 20},
        {"woods", 2, 0, 30, 4},
        {"woods and a road", 0, 2, 100, 86},
        {"river", 6, 1, 0, 0},
        {"bridge", 4, 4, 40, 15},
        {"bridge on the bank", 2, 3, 40, 15},
        {"marsh", 8, 4, 20, 3},
        {"marsh and a road", 6, 5, 100, 86},
    };
    for (int32_t movementClass = 0; movementClass < Map::kMovementClasses; ++movementClass) {
        // Every class in the loop other than these three is expected to move at the foot speed.
        const bool wheeled = movementClass == 2 || movementClass == 4 || movementClass == 5;
        const MapMovementTable& grid = *table.GetMovementTable(movementClass);
        for (const Speed& speed : speeds)
            EXPECT_EQ(grid.Get(speed.column, speed.row), wheeled ? speed.wheeled : speed.foot)
                << speed.terrain << ", class " << movementClass;
    }
}
} // namespace
