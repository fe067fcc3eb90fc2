/*
 * Exercises the terrain table, which turns a map's drawn layers into one code per cell and answers
 * questions about those cells. Most tests use a fixture map of 10 x 8 cells of 100 units with
 * known features, while BlankTable offers an empty map to which single codes are added. Expected
 * factors are raw fixed-point numbers in which 4096 is 1.0. Building needs a map size, a cell size
 * and a living rasteriser factory. Averages are also taken over a coarser grid of 300 units, and
 * the last tests cover copying, use from several threads and a file round trip.
 */
#include "data/map/Map.h"
#include "data/map/MapBuilder.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapRegionLayer.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/RectangleMapFactory.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tools/sample/MapSketch.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace MapLayerID;

namespace {
using Points = std::vector<KSPoint<int32_t>>;

KSPoint<int32_t> Centre(int32_t column, int32_t row) {
    return TerrainFixtureMap::CellCentre(column, row);
}

// Cells are numbered row by row: column 7 of row 6 is 6 * 10 + 7 = 67.
int32_t Index(int32_t column, int32_t row) {
    return row * TerrainFixtureMap::kColumns + column;
}

// A map of 10 x 8 cells of 100 units without features, its grid built, to which tests give codes
// cell by cell.
class BlankTable {
public:
    // The interval is the height in metres between neighbouring contour layers, so with 100 the
    // layer kFirstContour + 5 means 500 m.
    explicit BlankTable(int32_t contourInterval = 10) {
        MapBuilder builder(m_database);
        builder.Build(contourInterval);
        m_map = builder.GetMap();
        // The map's size comes first, because the grid and the table are both laid out over it.
        m_map->SetSize({1000, 800});
        SetGridCellSize(300);
        SetGridMapSize(m_map->GetSize());
        // BuildTable fails when no factory exists, so this one has to be alive during the call
        // below; it is not needed once the codes are built.
        RectangleMapFactory factory;
        Table().SetCellSize(100);
        Table().BuildTable();
    }

    MapTerrainTable& Table() const { return *m_map->GetTerrainTable(); }

    void Set(const KSPoint<int32_t>& point, int32_t layerID) {
        Table().SetCellFeature(Table().GetCellIndex(point), layerID, 100);
    }

private:
    // Must live as long as the table is used: the builder is gone after the constructor, but the
    // map built in this database is still reached through m_map.
    CKepDatabase m_database;
    Map* m_map = nullptr;
};

class TerrainTableTest : public ::testing::Test {
protected:
    TerrainFixtureMap fixture;
    MapTerrainTable& table = fixture.GetTable();
};

TEST_F(TerrainTableTest, EveryCellHoldsWhatWasDrawnOverIt) {
    // The loops below run over the fixture's constants, so a table of another size ends the test
    // here.
    ASSERT_EQ(table.GetColumns(), 10);
    ASSERT_EQ(table.GetRows(), 8);
    EXPECT_EQ(TerrainFixtureMap::Picture(table), TerrainFixtureMap::kStandardPicture);
    for (int32_t row = 0; row < TerrainFixtureMap::kRows; ++row)
        for (int32_t column = 0; column < TerrainFixtureMap::kColumns; ++column) {
            EXPECT_EQ(table.GetCodeAt(column, row).GetValue11(), 0);
            EXPECT_EQ(table.GetCodeAtPoint(Centre(column, row)), table.GetCodeAt(column, row));
        }
    EXPECT_TRUE(table.GetCodeAt(4, 0).HasFeature(kLake)) << "a river cell is water of every kind";
    // The mask drops the top byte, which holds the crossing kind and part of the altitude. The
    // same bit in both words is coverage level 3, the fullest.
    EXPECT_EQ(table.GetCodeAt(6, 5).GetWord(0) & 0xFFFFFF, 0x000004u)
        << "drawn features cover their cells fully";
    EXPECT_EQ(table.GetCodeAt(6, 5).GetWord(1) & 0xFFFFFF, 0x000004u);
}

TEST_F(TerrainTableTest, CrossingLinesLearnTheirCellsEnabledOrNot) {
    EXPECT_EQ(fixture.GetBridge().GetCrossedCells(), (CKepVector<KSPoint<int32_t>>{{3, 3}, {4, 3}, {5, 3}}));
    fixture.GetFerry().SetEnabled(false);
    // Read after the ferry is disabled, so that the comparison at the end covers the rebuild
    // alone: learning the crossed cells does not count as a change to the line.
    const int32_t counter = fixture.GetFerry().GetChangeCounter();
    // Rasterising needs a factory again, as the fixture leaves none behind for this rebuild.
    RectangleMapFactory factory;
    ASSERT_TRUE(table.BuildTable());
    EXPECT_FALSE(table.GetCodeAt(4, 6).HasFeature(kFerry)) << "a disabled line is not drawn";
    EXPECT_EQ(fixture.GetFerry().GetCrossedCells(), (CKepVector<KSPoint<int32_t>>{{3, 6}, {4, 6}, {5, 6}}));
    EXPECT_EQ(fixture.GetFerry().GetChangeCounter(), counter);
}

TEST_F(TerrainTableTest, TheTableIsBuiltOnlyWithACellSizeAndARasteriser) {
    // Kept to show that a refused build leaves the existing codes as they were.
    const MapTerrainCode before = table.GetCodeAt(0, 0);
    EXPECT_FALSE(table.BuildTable()) << "no factory";
    EXPECT_EQ(table.GetCodeAt(0, 0), before);
    // A second table on the same map, which has no cell size yet and so cannot be built even with
    // a factory present.
    MapTerrainTable fresh(&fixture.GetMap());
    RectangleMapFactory factory;
    EXPECT_FALSE(fresh.BuildTable()) << "no cell size";
    EXPECT_FALSE(fresh.SetCellSize(0));
    EXPECT_FALSE(fresh.SetCellSize(-100));
    EXPECT_FALSE(fresh.SetCellSize(Map::kMaxExtent + 1)) << "a cell larger than any map";
    Map vast;
    vast.SetSize({Map::kMaxExtent, Map::kMaxExtent});
    EXPECT_FALSE(vast.GetTerrainTable()->SetCellSize(10)) << "ten thousand million cells";
    // The same extent at 1000 units takes 1000 x 1000 cells, one million, which is accepted.
    EXPECT_TRUE(vast.GetTerrainTable()->SetCellSize(1000));
    Map strip;
    strip.SetSize({Map::kMaxExtent, 1000});
    EXPECT_FALSE(strip.GetTerrainTable()->SetCellSize(10)) << "100,000 columns, wider than a bitmap";
    // Doubling the cell size halves the width to 50,000 columns. The refusal above was for width
    // and not for the cell count, which is only 100,000 x 100 = 10 million.
    EXPECT_TRUE(strip.GetTerrainTable()->SetCellSize(20));
}

TEST_F(TerrainTableTest, CellsDecodeIntoTheirFeatureVegetationAndRoadLayers) {
    // One cell can hold a feature, a vegetation and a road layer at once, and a part that is
    // absent is null.
    const MapTerrainCellRecord& marshWoods = table.GetCellRecord(Index(7, 6));
    EXPECT_EQ(marshWoods.featureLayer, fixture.GetMap().GetLayer(kMarsh));
    EXPECT_EQ(marshWoods.vegetationLayer, fixture.GetMap().GetLayer(kWoods));
    EXPECT_EQ(marshWoods.roadLayer, nullptr);
    // Vegetation lies over the ground feature, and in the next check the bridge lies over the
    // river.
    EXPECT_EQ(table.GetTopLayer(Index(7, 6)), fixture.GetMap().GetLayer(kWoods));
    EXPECT_EQ(table.GetTopLayer(Index(4, 3)), fixture.GetMap().GetLayer(kMediumBridge));
    EXPECT_EQ(table.GetTopLayer(Index(9, 0)), nullptr);
    EXPECT_EQ(table.GetCellRecord(Index(4, 0)).featureLayer, fixture.GetMap().GetLayer(kMajorRiver));
}

TEST_F(TerrainTableTest, TheTerrainTextNamesTheCellsLayers) {
    // The names run from feature to vegetation to road, joined by a slash, with "Clear" for a cell
    // that has none.
    EXPECT_EQ(table.GetTerrainText(Centre(1, 0)), "Woods / Track");
    EXPECT_EQ(table.GetTerrainText(Centre(7, 3)), "Road");
    EXPECT_EQ(table.GetTerrainText(Centre(4, 3)), "Major River / Med Bridge");
    EXPECT_EQ(table.GetTerrainText(Centre(7, 6)), "Marsh / Woods");
    EXPECT_EQ(table.GetTerrainText(Centre(9, 0)), "Clear");
    // The null location gives an empty text, unlike other points off the map, which read "Clear".
    EXPECT_EQ(table.GetTerrainText(kNullLocation), "");
}

TEST_F(TerrainTableTest, TheTerrainFactorWeighsARoadColumnsRoadAgainstTheArea) {
    struct FactorCase {
        int32_t use;
        int32_t level;
        int32_t formation;
        int32_t raw;
    };
    // Woods and a track: area 1679 (use 0) or 4710 (use 1), line 4096.
    const FactorCase cases[] = {
        {0, 2, 1, 1443}, // (1679 + 0.5 x 2417) x 0.5
        {0, 1, 1, 2443}, // (1679 + 0.75 x 2417) x 0.7
        {0, 0, 1, 4096}, // the road alone
        {0, 2, 0, 839},  // 1679 x 0.5
        {1, 3, 1, 1413}, // the road is below the area: 4710 x 0.3
        {1, 9, 0, 4710}, // an unknown level is 1.0
    };
    for (const FactorCase& factor : cases)
        EXPECT_EQ(table.GetTerrainFactor(factor.use, Centre(1, 0), factor.level, factor.formation).GetRaw(),
                  factor.raw)
            << factor.use << " " << factor.level << " " << factor.formation;
    // Marsh under woods multiply: 2499 x 1679.
    EXPECT_EQ(table.GetTerrainFactor(0, Centre(7, 6), 0, 0).GetRaw(), 1024);
    EXPECT_EQ(table.GetTerrainFactor(0, {-40, 5}, 2, 0).GetRaw(), 2048) << "off the map: the level alone";
}

TEST(TerrainLevelFactorTest, EachUseHasItsRowOfLevelFactors) {
    // In 4096ths: 1.0, 0.7, 0.5, 0.4, 0.3 and 0.2 for use 0, and 1.0, 0.5, 0.4, 0.3, 0.2 and 0.1
    // for use 1. Level 6 lies past the end of both rows and gives 1.0, as does -1 below.
    const int32_t use0[] = {4096, 2867, 2048, 1638, 1229, 819, 4096};
    const int32_t use1[] = {4096, 2048, 1638, 1229, 819, 410, 4096};
    for (int32_t level = 0; level <= 6; ++level) {
        EXPECT_EQ(MapTerrainTable::GetLevelFactor(0, level).GetRaw(), use0[level]) << level;
        EXPECT_EQ(MapTerrainTable::GetLevelFactor(1, level).GetRaw(), use1[level]) << level;
    }
    EXPECT_EQ(MapTerrainTable::GetLevelFactor(0, -1).GetRaw(), 4096);
}

TEST_F(TerrainTableTest, AveragesRunOverTheCellsOfAnAreaOrAGridCell) {
    // The five cells within 100 of this point all count as woods. The track in cell (1, 0) makes
    // no difference, because formation 0 leaves roads out.
    EXPECT_EQ(table.GetAverageTerrainFactor(0, {150, 150}, 0, 0, 100).GetRaw(), 1679);
    // Cells (0, 1), (0, 2) and (1, 2) are woods, (0, 3) open with a road.
    EXPECT_EQ(table.GetAverageTerrainFactor(0, {50, 250}, 0, 0, 100).GetRaw(), (1679 * 3 + 4096) / 4);
    // An area without cells gives the neutral 1.0, so there is no division by zero.
    EXPECT_EQ(table.GetAverageTerrainFactor(0, {-500, -500}, 0, 0, 10).GetRaw(), 4096) << "no cells";
    // A grid cell of 300 units spans 3 x 3 table cells, here woods throughout.
    EXPECT_EQ(table.GetGridCellTerrainFactor(0, GridLoc(0, 0), 0, 0).GetRaw(), 1679);
    EXPECT_EQ(table.GetGridCellSightLoss(GridLoc(0, 0)).GetRaw(), 2048);
    // Of its nine cells, two are marsh (sight loss 123) and the rest have none.
    EXPECT_EQ(table.GetGridCellSightLoss(GridLoc(2, 1)).GetRaw(), 2 * 123 / 9);
}

TEST(TerrainGridAltitudeTest, GridCellAltitudesAbove255MetresAreKept) {
    // With 100 m between contours, four cells at 500 m and five at 300 m fill grid cell (0, 0).
    // Their average is 3500 / 9 = 388, too large for one byte.
    BlankTable blank(100);
    for (const auto& [column, row] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}})
        blank.Set(Centre(column, row), kFirstContour + 5);
    for (const auto& [column, row] : {std::pair{1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
        blank.Set(Centre(column, row), kFirstContour + 3);
    EXPECT_EQ(blank.Table().GetTerrainCodeAt(Centre(0, 0)), 500);
    EXPECT_EQ(blank.Table().GetGridCellAltitude(GridLoc(0, 0)), (4 * 500 + 5 * 300) / 9);
    EXPECT_EQ(blank.Table().GetGridCellAltitude(GridLoc(1, 0)), 0);
}

TEST(TerrainGridAltitudeTest, ContoursAboveWhatACodeHoldsStandAtItsHighest) {
    BlankTable blank(1000);
    blank.Set(Centre(0, 0), kLastContour);
    EXPECT_EQ(blank.Table().GetTerrainCodeAt(Centre(0, 0)), 2047) << "10,000 m does not wrap round";
}

TEST_F(TerrainTableTest, CellsInARadiusKeepThePointsPlaceInItsCell) {
    std::vector<KSPoint<int32_t>> cells;
    table.CollectCellsInRadius({123, 456}, 0, cells);
    // The given point itself comes back, not the centre of its cell.
    EXPECT_EQ(cells, (Points{{123, 456}}));
    cells.clear();
    table.CollectCellsInRadius({250, 250}, 100, cells);
    // The order is row by row from the lowest y, and cells at exactly the radius are included. The
    // random pick below relies on this order.
    EXPECT_EQ(cells, (Points{{250, 150}, {150, 250}, {250, 250}, {350, 250}, {250, 350}}));
    cells.clear();
    table.CollectCellsInRadius({30, 30}, 100, cells);
    EXPECT_EQ(cells, (Points{{30, 30}, {130, 30}, {30, 130}})) << "kept on the map";
    cells.clear();
    // A null location and a negative radius both add nothing, so the list is still empty after the
    // two calls.
    table.CollectCellsInRadius(kNullLocation, 0, cells);
    table.CollectCellsInRadius({50, 50}, -1, cells);
    EXPECT_TRUE(cells.empty());
}

TEST(TerrainAreaTest, ACoverAreaNeedsMoreThanThreeTenthsOfItsCellsBuiltUp) {
    BlankTable blank;
    const KSPoint<int32_t> point(50, 250);
    std::vector<KSPoint<int32_t>> cells;
    blank.Table().CollectCellsInRadius(point, 350, cells);
    ASSERT_EQ(cells.size(), 20u);
    // Alternates forts and towns, three of each, to show that both kinds count as cover.
    for (size_t index = 0; index < 6; ++index)
        blank.Set(cells[index], index % 2 ? kTown : kFort);
    EXPECT_FALSE(blank.Table().IsCoverArea(point, 350)) << "6 of 20 is not above 0.3";
    EXPECT_FALSE(blank.Table().IsRestrictiveArea(point, 350));
    // Seven of 20 cells are now restrictive, 0.35, while cover still stands at 6 of 20.
    blank.Set(cells[6], kOrchard);
    EXPECT_FALSE(blank.Table().IsCoverArea(point, 350));
    EXPECT_TRUE(blank.Table().IsRestrictiveArea(point, 350)) << "orchards restrict movement";
    // The village is the seventh cover cell and takes cover to 0.35 as well.
    blank.Set(cells[7], kVillage);
    EXPECT_TRUE(blank.Table().IsCoverArea(point, 350));
}

TEST_F(TerrainTableTest, AreaTestsFindRoadsAndOpenGround) {
    // The point lies in cell (7, 2), which has no road itself. A radius of 100 reaches the road in
    // cell (7, 3), and a radius of 0 does not.
    EXPECT_TRUE(table.HasRoadInArea({750, 250}, 100));
    EXPECT_FALSE(table.HasRoadInArea({750, 250}, 0));
    EXPECT_TRUE(table.HasRoadInArea(Centre(4, 6), 0)) << "a ferry counts";
    EXPECT_TRUE(table.IsRestrictiveArea(Centre(0, 0), 0));
    EXPECT_FALSE(table.IsRestrictiveArea(Centre(9, 0), 0));
}

TEST(TerrainAreaTest, TheOpenRingLeavesOutTheInsideAndRestrictiveCells) {
    BlankTable blank;
    // Of the 13 cells within 200, only the centre lies closer than 100.
    EXPECT_EQ(blank.Table().GetOpenRingFraction({450, 450}, 100).GetRaw(), 12 * 4096 / 13);
    blank.Set({550, 450}, kWoods);
    EXPECT_EQ(blank.Table().GetOpenRingFraction({450, 450}, 100).GetRaw(), 11 * 4096 / 13);
    // No cells at all give 0 here, not the neutral 1.0 of the averages.
    EXPECT_EQ(blank.Table().GetOpenRingFraction({-900, -900}, 10).GetRaw(), 0);
}

TEST_F(TerrainTableTest, ARandomCellTakesOneDrawAndNoneWithoutCells) {
    std::vector<KSPoint<int32_t>> cells;
    table.CollectCellsInRadius({250, 250}, 100, cells);
    // The generator's state is shared, so the same seed is set twice: first to record one draw and
    // the state after it, then to let the table make that draw itself.
    KSRandom::Seed(12345);
    const CKepFloat draw = KSRandom::Next();
    const int32_t afterOneDraw = KSRandom::GetState();
    KSRandom::Seed(12345);
    const KSPoint<int32_t> picked = table.PickRandomCellInRadius({250, 250}, 100);
    EXPECT_EQ(KSRandom::GetState(), afterOneDraw);
    // Scaling the draw by the five cells and cutting off the fraction gives an index into the list
    // in collection order.
    EXPECT_EQ(picked, cells[static_cast<size_t>(ToInt(CKepFloat(5) * draw))]);
    // With no cell to choose from, the point is returned unchanged and the generator is not
    // touched.
    EXPECT_EQ(table.PickRandomCellInRadius({-500, 10}, 0), KSPoint<int32_t>(-500, 10));
    EXPECT_EQ(KSRandom::GetState(), afterOneDraw);
}

TEST_F(TerrainTableTest, CellRatingsTakeTheFirstMatchingRow) {
    struct Rating {
        int32_t column;
        int32_t row;
        int32_t a;
        int32_t b;
    };
    // Cell (7, 6) holds marsh and woods but rates the same as the plain woods of (1, 0), so the
    // woods row is matched first. The road cell (7, 3) rates like open ground.
    const Rating ratings[] = {
        {1, 0, 410, 2458}, {7, 6, 410, 2458}, {6, 5, 82, 819}, {0, 5, 82, 205},
        {4, 0, 410, 819},  {9, 0, 20, 20},    {7, 3, 20, 20},
    };
    for (const Rating& rating : ratings) {
        EXPECT_EQ(table.GetCellRatingA(Centre(rating.column, rating.row)).GetRaw(), rating.a)
            << rating.column;
        EXPECT_EQ(table.GetCellRatingB(Centre(rating.column, rating.row)).GetRaw(), rating.b)
            << rating.column;
    }
    EXPECT_EQ(table.GetDefenceFactor({1, 1}).GetRaw(), 4096);
    EXPECT_EQ(table.GetDefenceTimeA({1, 1}).GetMinutes(), 120);
    EXPECT_EQ(table.GetDefenceTimeB({1, 1}).GetMinutes(), 2880);
}

TEST_F(TerrainTableTest, QueriesOffTheGridGetNeutralAnswers) {
    // The right edge is outside: ten columns of 100 units cover x from 0 to 999.
    EXPECT_EQ(table.GetCellIndex({1000, 0}), -1);
    EXPECT_EQ(table.GetCellIndex({0, -1}), -1);
    EXPECT_EQ(table.GetCode(-1), MapTerrainCode());
    EXPECT_EQ(table.GetCodeAt(10, 0), MapTerrainCode());
    EXPECT_EQ(table.GetTerrainCodeAt({-5, 5}), 0);
    EXPECT_EQ(table.GetCellRecord(999).featureLayer, nullptr);
    EXPECT_EQ(table.GetTopLayer(-1), nullptr);
    EXPECT_EQ(table.GetTerrainText({5000, 5000}), "Clear");
    EXPECT_EQ(table.GetGridCellAltitude(GridLoc(-3, 40)), 0);
    // A grid cell far beyond the map is held to its corner, where two of four cells are woods.
    EXPECT_EQ(table.GetGridCellTerrainFactor(0, GridLoc(2000000000, 3), 0, 0).GetRaw(),
              (1679 * 2 + 4096 * 2) / 4);
    // This table was given no cell size and was not built, so it has no cells to collect or to
    // average.
    MapTerrainTable empty(&fixture.GetMap());
    std::vector<KSPoint<int32_t>> cells;
    empty.CollectCellsInRadius({100, 100}, 500, cells);
    EXPECT_TRUE(cells.empty());
    EXPECT_FALSE(empty.IsCoverArea({100, 100}, 500));
    EXPECT_EQ(empty.GetGridCellSightLoss(GridLoc(0, 0)).GetRaw(), 0);
}

TEST_F(TerrainTableTest, ACopyHasItsOwnCodes) {
    MapTerrainTable copy(table);
    EXPECT_EQ(copy.GetCodes(), table.GetCodes());
    EXPECT_EQ(copy.GetGridColumns(), table.GetGridColumns());
    // Zero percent clears the crossing kind in the copy, and the original must still have its
    // bridge.
    copy.SetCellFeature(Index(4, 3), kMediumBridge, 0);
    EXPECT_EQ(copy.GetCodeAt(4, 3).GetKind(), 0);
    EXPECT_EQ(table.GetCodeAt(4, 3).GetKind(), MapTerrainCode::kKindMediumBridge);
}

TEST_F(TerrainTableTest, QueriesFromSeveralThreadsAtOnceAgree) {
    // The copy has answered no queries before the threads start, so its first ones arrive from
    // several threads together.
    MapTerrainTable copy(table);
    std::vector<std::thread> threads;
    // Sized in advance, so each thread writes to its own element and nothing is reallocated
    // meanwhile.
    std::vector<std::string> texts(4);
    std::vector<int32_t> altitudes(4);
    for (size_t index = 0; index < texts.size(); ++index)
        threads.emplace_back([&, index] {
            texts[index] = copy.GetTerrainText(Centre(7, 6));
            altitudes[index] = copy.GetGridCellAltitude(GridLoc(1, 1));
        });
    // All threads must end before their results are read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(texts, std::vector<std::string>(4, "Marsh / Woods"));
    EXPECT_EQ(altitudes, std::vector<int32_t>(4, 0));
}

TEST_F(TerrainTableTest, TheGridAndTheCrossedCellsSurviveAFileRoundTrip) {
    TempDir folder;
    const std::string path = folder.File("terrain.crm");
    ASSERT_TRUE(fixture.GetDatabase().SaveAs(path, kMapDataVersion, 128));
    CKepDatabase reread;
    ASSERT_TRUE(reread.Open(path, CKepDatabase::kReadOnly));
    auto* map = dynamic_cast<Map*>(reread.LoadByID(Map::kClassID, 1));
    ASSERT_NE(map, nullptr);
    const MapTerrainTable& loaded = *map->GetTerrainTable();
    EXPECT_EQ(loaded.GetCellSize(), 100);
    EXPECT_EQ(loaded.GetCodes(), table.GetCodes());
    // Part cells at the edge count in full: 1000 / 300 gives 4 columns and 800 / 300 gives 3 rows.
    EXPECT_EQ(loaded.GetGridColumns(), 4);
    EXPECT_EQ(loaded.GetGridRows(), 3);
    EXPECT_EQ(loaded.GetTerrainText(Centre(7, 6)), "Marsh / Woods");
    auto& bridges = dynamic_cast<MapContainer&>(*map->GetLayer(kMediumBridge));
    // The crossed cells come back with the line, as no table is built after loading.
    EXPECT_EQ(dynamic_cast<MapLine&>(*bridges.GetChild(0)).GetCrossedCells(),
              fixture.GetBridge().GetCrossedCells());
}
} // namespace
