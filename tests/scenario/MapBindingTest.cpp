#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabLoops.h"
#include "data/map/MapContainer.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapMovementTable.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/GridAreaAccumulator.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The standard fixture map: the river fills columns 4 and 5, the "Med Bridge" crosses it in row 3
// and the ferry in row 6.
class MapBindingTest : public ::testing::Test {
protected:
    ~MapBindingTest() override { DropCrossingPoints(); }

    std::vector<ScenCrossingPoint*> CrossingPoints() {
        std::vector<ScenCrossingPoint*> found;
        ForEachStored<ScenCrossingPoint>(
            &fixture.GetScenarioDatabase(), ScenCrossingPoint::kClassID,
            [&found](ScenCrossingPoint& crossing) { found.push_back(&crossing); });
        return found;
    }

    // The crossing points refer into the map's database, which goes first.
    void DropCrossingPoints() {
        root.SetMap(nullptr);
        for (ScenCrossingPoint* crossing : CrossingPoints())
            crossing->Delete();
    }

    // What saving the map file again does to its save counter.
    void SaveMap() { ASSERT_TRUE(terrain.GetDatabase().SaveAs(folder.File("Fixture.crm"), 48, 128)); }

    ScenarioFixture fixture;
    ScenScenario& root = fixture.GetRoot();
    TempDir folder;
    TerrainFixtureMap terrain;
    // The game document with the map open, where crossing points find their lines.
    ScenHeadlessDocument document{&fixture.GetEstablishment(), &terrain.GetDatabase()};
};

// The cell (column, row) of the fixture map, its centre in map units.
KSPoint<int32_t> Cell(int32_t column, int32_t row) {
    return TerrainFixtureMap::CellCentre(column, row);
}
} // namespace

TEST_F(MapBindingTest, TheCoarseCellFollowsTheTerrainCell) {
    for (const auto& [terrainCell, coarseCell] : {std::pair{200, 300}, std::pair{201, 600}}) {
        ASSERT_TRUE(terrain.GetTable().SetCellSize(terrainCell));
        root.SetMap(&terrain.GetMap());
        EXPECT_EQ(GetGridCellSize(), coarseCell) << terrainCell;
        EXPECT_EQ(GridAreaAccumulator::Instance().GetCellSize(), coarseCell) << terrainCell;
        DropCrossingPoints();
    }
}

// Cells within 3000 metres: the lattice points of a circle of 10 cells at 300 metres, of 5 at 600.
TEST_F(MapBindingTest, TheFireReachDiscHoldsTheCellsWithinItsRadiusNearestFirst) {
    GridAreaAccumulator& disc = GridAreaAccumulator::Instance();
    for (const auto& [cellSize, cells] : {std::pair{300, 317U}, std::pair{600, 81U}}) {
        disc.BuildDisc(cellSize, 3000);
        ASSERT_EQ(disc.GetDisc().size(), cells) << cellSize;
        EXPECT_EQ(disc.GetDisc().front().distance, 0);
        EXPECT_EQ(disc.GetDisc().back().distance, 3000);
        for (size_t index = 1; index < cells; ++index) {
            const GridAreaAccumulator::Cell& cell = disc.GetDisc()[index];
            const GridAreaAccumulator::Cell& parent = disc.GetDisc()[static_cast<size_t>(cell.parent)];
            ASSERT_LT(parent.distance, cell.distance) << index;
            ASSERT_LE(std::abs(cell.dx - parent.dx), 1);
            ASSERT_LE(std::abs(cell.dy - parent.dy), 1);
        }
    }
    // (3, 1) steps first along x, (1, 1) along both.
    disc.BuildDisc(300, 3000);
    const auto at = [&disc](int32_t dx, int32_t dy) {
        for (const GridAreaAccumulator::Cell& cell : disc.GetDisc())
            if (cell.dx == dx && cell.dy == dy)
                return cell;
        return GridAreaAccumulator::Cell{};
    };
    const GridAreaAccumulator::Cell& parentOf31 = disc.GetDisc()[static_cast<size_t>(at(3, 1).parent)];
    EXPECT_EQ(std::pair(parentOf31.dx, parentOf31.dy), std::pair(2, 1));
    EXPECT_EQ(at(1, 1).parent, 0);
    EXPECT_EQ(at(-1, -1).parent, 0);
}

// The first fit puts every stored point on ground a foot soldier can enter; a second opening of the
// same map file changes nothing, a map file saved again fits once more.
TEST_F(MapBindingTest, AChangedMapFileMovesTheStoredPointsOntoPassableGround) {
    auto* side = fixture.Add<ScenSide>();
    root.AddSide(side);
    ScenRealForce* force = fixture.AddForce(nullptr);
    force->SetLocation(Cell(4, 1));
    auto* record = fixture.Add<ScenIntelEnemyForce>();
    record->SetLocation(Cell(4, 1));
    auto* reinforcement = fixture.Add<ScenReinforcement>();
    reinforcement->SetArrivalLocation(Cell(5, 1));
    ScenTask* task = fixture.AddTask(kTaskHold);
    task->SetLocation(Cell(0, 0));
    task->AddPoint(Cell(4, 1));

    root.SetMap(&terrain.GetMap());
    EXPECT_EQ(root.GetMapRevision(), terrain.GetDatabase().GetSaveCounter());
    EXPECT_EQ(force->GetLocation(), Cell(3, 0));
    EXPECT_EQ(record->GetLocation(), Cell(3, 0));
    EXPECT_EQ(reinforcement->GetArrivalLocation(), Cell(6, 0));
    EXPECT_EQ(task->GetPoint(0), Cell(0, 0));
    EXPECT_EQ(task->GetPoint(1), Cell(3, 0));
    EXPECT_EQ(side->GetControlGridWidth(), 1);
    EXPECT_EQ(side->GetControlGridHeight(), 1);
    root.RaiseCellDigInLevel(GridLoc(0, 0), 3);

    // Points stored since stay where they are while the map file is the same.
    record->SetLocation(Cell(4, 1));
    root.SetMap(&terrain.GetMap());
    EXPECT_EQ(record->GetLocation(), Cell(4, 1));
    EXPECT_EQ(root.GetCellDigInLevel(GridLoc(0, 0)), 3);

    SaveMap();
    const int32_t counter = root.GetChangeCounter();
    root.SetMap(&terrain.GetMap());
    EXPECT_EQ(record->GetLocation(), Cell(3, 0));
    EXPECT_EQ(root.GetCellDigInLevel(GridLoc(0, 0)), 0);
    EXPECT_EQ(root.GetMapRevision(), terrain.GetDatabase().GetSaveCounter());
    EXPECT_GT(root.GetChangeCounter(), counter);
}

TEST_F(MapBindingTest, EveryBridgeAndFerryLineGetsACrossingPointOfItsKind) {
    root.SetMap(&terrain.GetMap());
    std::vector<ScenCrossingPoint*> crossings = CrossingPoints();
    ASSERT_EQ(crossings.size(), 2U);
    EXPECT_EQ(crossings[0]->GetLine(), &terrain.GetBridge());
    EXPECT_EQ(crossings[0]->GetKind(), ScenCrossingPoint::kKindMediumRoadBridge);
    EXPECT_EQ(crossings[1]->GetLine(), &terrain.GetFerry());
    EXPECT_EQ(crossings[1]->GetKind(), ScenCrossingPoint::kKindFerry);
    EXPECT_EQ(crossings[0]->GetPreparation(), 0);
    EXPECT_EQ(root.FindCrossingPointAt(Cell(0, 3)), crossings[0]);
    EXPECT_EQ(root.FindCrossingPointAt(Cell(9, 7)), crossings[1]);

    // A line already linked keeps its crossing point, whatever its kind; a new line gets one.
    crossings[0]->SetKind(ScenCrossingPoint::kKindFerry);
    auto* added = new MapLine;
    terrain.GetDatabase().Add(added);
    added->AddPoint({100, 750});
    added->AddPoint({900, 750});
    dynamic_cast<MapContainer*>(terrain.GetMap().GetLayer(MapLayerID::kMediumBridge))->AddChild(added);
    SaveMap();
    root.SetMap(&terrain.GetMap());
    crossings = CrossingPoints();
    ASSERT_EQ(crossings.size(), 3U);
    EXPECT_EQ(crossings[0]->GetKind(), ScenCrossingPoint::kKindFerry);
    EXPECT_EQ(crossings[2]->GetLine(), added);
    EXPECT_EQ(crossings[2]->GetKind(), ScenCrossingPoint::kKindMediumRoadBridge);
    EXPECT_EQ(crossings[2]->GetMidPoint(), (KSPoint<int32_t>{500, 750}));
}

// The scenario's own terrain table shows the crossings as they are now; the map's keeps its
// bridges.
TEST_F(MapBindingTest, ABlownBridgeIsGoneFromTheScenariosTerrainOnly) {
    root.SetMap(&terrain.GetMap());
    ScenCrossingPoint* bridge = CrossingPoints().front();
    bridge->SetKind(ScenCrossingPoint::kKindCrossingPoint);
    EXPECT_FALSE(terrain.GetBridge().IsEnabled());
    root.ApplyCrossingPoints();
    EXPECT_EQ(TerrainFixtureMap::Picture(*root.GetTerrainTable())[3], "o o o o R R o o o .");
    EXPECT_EQ(TerrainFixtureMap::Picture(terrain.GetTable())[3], "o o o oB RB RB o o o .");
    EXPECT_EQ(root.GetMovementTable(kMovementFoot)->Get(4, 3), 0);

    // Read back, the crossing point disables its line again.
    const std::string stored = StoreAtVersion(*bridge, 48, &fixture.GetScenarioDatabase());
    terrain.GetBridge().SetEnabled(true);
    ScenCrossingPoint loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, stored, 48, &fixture.GetScenarioDatabase()));
    EXPECT_FALSE(terrain.GetBridge().IsEnabled());
    EXPECT_EQ(StoreAtVersion(loaded, 48, &fixture.GetScenarioDatabase()), stored);
}

// A crossing point whose line the map no longer has goes at the next fit.
TEST_F(MapBindingTest, ACrossingPointWithoutItsLineIsDropped) {
    VersionedArchive stored(48, nullptr);
    stored.Byte(ScenCrossingPoint::kKindLightRoadBridge).Long(0).Long(0).Reference(MapLine::kClassID, 9999);
    stored.Long(0).Long(0).Long(0).NoReference();
    auto* lost = fixture.Add<ScenCrossingPoint>();
    ASSERT_TRUE(LoadAtVersion(*lost, stored.GetBytes(), 48, &fixture.GetScenarioDatabase()));
    EXPECT_FALSE(lost->HasLine());
    EXPECT_EQ(lost->GetMidPoint(), kNullLocation);
    root.SetMap(&terrain.GetMap());
    const std::vector<ScenCrossingPoint*> crossings = CrossingPoints();
    ASSERT_EQ(crossings.size(), 2U);
    EXPECT_EQ(crossings[0]->GetLine(), &terrain.GetBridge());
}

TEST_F(MapBindingTest, TheEstablishmentIsTakenAgainOnlyWhenItsFileChanged) {
    auto* effects = fixture.AddEstab<EstabFormationEffects>();
    EstabFormationEffects::Figures figures = effects->GetFigures();
    figures.formationType = kFormationLine;
    effects->SetFigures(figures);
    ScenRealForce* force = fixture.AddForce(fixture.AddTemplate(EstabForce::Figures()));
    root.FitToEstablishment(fixture.GetEstablishment());
    EXPECT_EQ(root.GetEstablishmentRevision(), fixture.GetEstablishment().GetSaveCounter());
    EXPECT_EQ(root.GetFormationEffects(kFormationLine), effects);
    const int32_t counter = force->GetChangeCounter();

    // The same file: the forces are left alone, the formation effects are filed again, a later
    // record of a type replacing an earlier one and a type outside the table passed over.
    auto* later = fixture.AddEstab<EstabFormationEffects>();
    later->SetFigures(figures);
    auto* outside = fixture.AddEstab<EstabFormationEffects>();
    figures.formationType = 13;
    outside->SetFigures(figures);
    root.FitToEstablishment(fixture.GetEstablishment());
    EXPECT_EQ(force->GetChangeCounter(), counter);
    EXPECT_EQ(root.GetFormationEffects(kFormationLine), later);
}

// Hard 300 (half counts), soft 100 and bombardment 120 in the deployed row: 150, raised for the
// combat power and halved for a base.
TEST_F(MapBindingTest, TheFireValueScaleIsTheStrongestTemplates) {
    EstabForce::Figures figures;
    EstabForce* estab = fixture.AddTemplate(figures);
    EstabFireValueRow deployed;
    deployed.hard.fill(300);
    deployed.soft.fill(100);
    deployed.bombardValue = 120;
    estab->SetFireValues(1, deployed);
    struct Case {
        int16_t combatPower;
        int32_t combatClass;
        double scale;
    };
    for (const Case& test :
         {Case{0, kCombatLine, 150}, Case{70, kCombatLine, 225}, Case{140, kCombatLine, 300},
          Case{450, kCombatLine, 450}, Case{451, kCombatLine, 450}, Case{-20, kCombatLine, 150},
          Case{140, kCombatBase, 150}}) {
        figures.combatPower = test.combatPower;
        figures.combatClass = test.combatClass;
        estab->SetFigures(figures);
        root.ComputeFireValueScale();
        EXPECT_EQ(root.GetFireValueScale(), CKepFloat::FromDouble(test.scale)) << test.combatPower;
    }
    // The strongest of several, and thresholds worked out again from the new scale.
    fixture.AddTemplate(figures);
    EXPECT_EQ(root.GetFireValueLevel(198), 9);
    root.SetFireValueScale(CKepFloat(90));
    EXPECT_EQ(root.GetFireValueLevel(198), 9);
    EXPECT_EQ(root.GetFireValueLevel(199), 10);
}
