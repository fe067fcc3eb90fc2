#include "scenario/forces/GridAreaAccumulator.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
class IntelGridTest : public ::testing::Test, public IntelFixture {
protected:
    IntelGridTest() { Play(); }

    // The sum of a layer over the whole grid.
    static int64_t LayerTotal(const ScenSideIntel& grid, int32_t layer) {
        int64_t total = 0;
        for (int32_t y = 0; y < grid.GetHeight(); ++y)
            for (int32_t x = 0; x < grid.GetWidth(); ++x)
                total += grid.GetLayerAt(layer, GridLoc(x, y));
        return total;
    }
    static int32_t CellsWith(const ScenSideIntel& grid, int32_t layer) {
        int32_t count = 0;
        for (int32_t y = 0; y < grid.GetHeight(); ++y)
            for (int32_t x = 0; x < grid.GetWidth(); ++x)
                count += grid.GetLayerAt(layer, GridLoc(x, y)) != 0 ? 1 : 0;
        return count;
    }
};

// A road column 3000 deep has an extent of 1000: r = (150 + 999) / 300 = 3 and a share of 1/49.
// Past the old divisor table the square's cell count goes on.
TEST_F(IntelGridTest, FootprintRadiusAndShareFollowTheCellCountOfTheSquare) {
    for (const auto& [extent, radius, cells] :
         {std::tuple{0, 0, 1}, std::tuple{150, 0, 1}, std::tuple{151, 1, 9}, std::tuple{1000, 3, 49},
          std::tuple{1350, 4, 81}, std::tuple{1351, 5, 121}, std::tuple{3000, 10, 441}}) {
        int32_t r = -1;
        CKepFloat share;
        ScenSideIntel::GetFootprintShare(extent, r, share);
        EXPECT_EQ(r, radius) << extent;
        EXPECT_EQ(share, CKepFloat(1) / CKepFloat(cells)) << extent;
    }
}

// Frontage 2100 and depth 300 give an extent of 600 and a radius of 2: 25 cells, each with a 25th
// of the force and at least 1; at the corner of the grid only 9 of them, with the same divisor.
TEST_F(IntelGridTest, AFriendlyForceStampsItsShareIntoEveryCellOfItsFootprint) {
    ScenRealForce* middle = AddSideForce(Own(), AddFiringTemplate(500, 100), CellCentre(10, 10));
    middle->SetFrontage(2100);
    OwnGrid().AddFriendlyForce(*middle);
    EXPECT_EQ(CellsWith(OwnGrid(), ScenSideIntel::kOwnPersonnel), 25);
    EXPECT_EQ(OwnGrid().GetLayer3At(GridLoc(8, 12)), 4);
    EXPECT_EQ(OwnGrid().GetLayerAt(ScenSideIntel::kOwnFireA, GridLoc(12, 8)), 20);
    EXPECT_EQ(OwnGrid().GetLayerAt(ScenSideIntel::kOwnFireB, GridLoc(10, 10)), 10);
    // The force holds no AFVs, so no armour: still 1.
    EXPECT_EQ(OwnGrid().GetLayerAt(ScenSideIntel::kOwnArmour, GridLoc(10, 10)), 1);
    EXPECT_EQ(OwnGrid().GetLayer3At(GridLoc(13, 10)), 0);

    OwnGrid().Clear();
    ScenRealForce* corner = AddSideForce(Own(), AddFiringTemplate(0), CellCentre(0, 0));
    corner->SetFrontage(2100);
    OwnGrid().AddFriendlyForce(*corner);
    EXPECT_EQ(CellsWith(OwnGrid(), ScenSideIntel::kOwnPersonnel), 9);
    EXPECT_EQ(LayerTotal(OwnGrid(), ScenSideIntel::kOwnPersonnel), 9 * 4);
    // No fire at all still marks every cell.
    EXPECT_EQ(LayerTotal(OwnGrid(), ScenSideIntel::kOwnFireA), 9);
}

TEST_F(IntelGridTest, AForceInRoutRecoveryStampsHalfItsFireButAllItsMen) {
    ScenRealForce* force = AddSideForce(Own(), AddFiringTemplate(400, 200), CellCentre(5, 5));
    force->SetRoutStatus(kRoutRoutRecovery);
    OwnGrid().AddFriendlyForce(*force);
    EXPECT_EQ(OwnGrid().GetLayerAt(ScenSideIntel::kOwnFireA, GridLoc(5, 5)), 200);
    EXPECT_EQ(OwnGrid().GetLayerAt(ScenSideIntel::kOwnFireB, GridLoc(5, 5)), 100);
    EXPECT_EQ(OwnGrid().GetLayer3At(GridLoc(5, 5)), 100);
    EXPECT_EQ(OwnGrid().GetLayer4At(GridLoc(5, 5)), 100);
}

TEST_F(IntelGridTest, AForceOffTheMapStampsNothing) {
    ScenRealForce* force = AddSideForce(Own(), AddFiringTemplate(400), CellCentre(5, 5));
    force->SetMapStatus(kMapStatusReinforcement);
    OwnGrid().AddFriendlyForce(*force);
    EXPECT_EQ(LayerTotal(OwnGrid(), ScenSideIntel::kOwnTotal), 0);
}

// A routing record leaves no trace, not even in the reach layers; a retreating one stamps half its
// fire and armour; a record without vehicles or guns leaves layers 8 to 10 alone.
TEST_F(IntelGridTest, EnemyRecordsStampByTheirBelievedRoutStatus) {
    ScenRealForce* enemy = AddSideForce(Enemy(), AddFiringTemplate(400, 200, 10), CellCentre(10, 10));
    ScenIntelEnemyForce* record = AddRecord(enemy);
    record->SetRoutStatus(kRoutRouting);
    OwnGrid().AddEnemyForce(*record);
    for (int32_t layer = ScenSideIntel::kEnemyFireA; layer < ScenSideIntel::kLayerCount; ++layer)
        EXPECT_EQ(LayerTotal(OwnGrid(), layer), 0) << layer;

    record->SetRoutStatus(kRoutRetreating);
    OwnGrid().AddEnemyForce(*record);
    const GridLoc cell(10, 10);
    EXPECT_EQ(OwnGrid().GetLayer5At(cell), 200);
    EXPECT_EQ(OwnGrid().GetLayer6At(cell), 100);
    EXPECT_EQ(OwnGrid().GetLayerAt(ScenSideIntel::kEnemyArmour, cell), 100);
    EXPECT_EQ(OwnGrid().GetLayer8At(cell), 10);
    EXPECT_EQ(OwnGrid().GetLayer11At(cell), 100);
    EXPECT_EQ(OwnGrid().GetLayer12At(cell), 110);
    EXPECT_EQ(LayerTotal(OwnGrid(), ScenSideIntel::kEnemyOtherVehicles), 0);
    EXPECT_EQ(LayerTotal(OwnGrid(), ScenSideIntel::kEnemyGuns), 0);
    EXPECT_NE(OwnGrid().GetLayer13At(cell), 0);
}

// Sums stop at the largest 16-bit value instead of wrapping round to a weak enemy.
TEST_F(IntelGridTest, DenseForcesSaturateInsteadOfWrapping) {
    ScenRealForce* force = AddSideForce(Own(), AddFiringTemplate(30000), CellCentre(3, 3));
    for (int32_t stamp = 0; stamp < 3; ++stamp)
        OwnGrid().AddFriendlyForce(*force);
    EXPECT_EQ(OwnGrid().GetLayerAt(ScenSideIntel::kOwnFireA, GridLoc(3, 3)), 65535);
    IntelStrengthSummary summary;
    summary.AddToSlot(IntelStrengthSummary::kPersonnel, 60000);
    summary.Add(summary);
    EXPECT_EQ(summary.Get(IntelStrengthSummary::kPersonnel), 65535);
}

TEST_F(IntelGridTest, AnEmptyGridAnswersNothingAndNeverReadsOutside) {
    ScenSideIntel empty(Own());
    EXPECT_EQ(empty.GetLayer(0), nullptr);
    EXPECT_EQ(empty.GetLayer13At(GridLoc(0, 0)), 0);
    EXPECT_EQ(empty.SumAround(GridLoc(0, 0)), 0);
    std::vector<GridLoc> cells;
    empty.CollectFriendlyPointsInRange(GridLoc(0, 0), 3000, cells, true);
    EXPECT_TRUE(cells.empty());
    ScenRealForce* force = AddSideForce(Own(), AddFiringTemplate(100), CellCentre(3, 3));
    empty.AddFriendlyForce(*force);
    EXPECT_EQ(OwnGrid().GetLayer(ScenSideIntel::kLayerCount), nullptr);
    EXPECT_EQ(OwnGrid().GetLayer(-1), nullptr);
}

TEST(IntelStrengthSummaryTest, RateTellsVehicleMovementFromOneVehiclePerTenMen) {
    for (const auto& [afvs, others, personnel, rate] : {std::tuple{50, 50, 0, 1}, std::tuple{5, 5, 100, 5},
                                                        std::tuple{5, 4, 100, 1}, std::tuple{0, 0, 0, 1}}) {
        IntelStrengthSummary summary;
        summary.Set({0, 0, 0, static_cast<uint16_t>(afvs), static_cast<uint16_t>(others), 0,
                     static_cast<uint16_t>(personnel), 0});
        EXPECT_EQ(summary.Rate(), rate) << afvs << " " << others << " " << personnel;
    }
}

// Two enemy forces one cell apart; the blocks of two neighbouring cells share six cells.
TEST_F(IntelGridTest, BlockSumsCountSharedCellsOnceWhenDisjoint) {
    AddRecord(AddSideForce(Enemy(), AddFiringTemplate(0), CellCentre(5, 5)));
    AddRecord(AddSideForce(Enemy(), AddFiringTemplate(0), CellCentre(6, 5)));
    for (ScenRealForce* force : {Enemy().GetForces()[0].Get(), Enemy().GetForces()[1].Get()})
        OwnGrid().AddEnemyForce(*force->GetIntelRecord());
    const std::vector<GridLoc> cells{GridLoc(5, 5), GridLoc(6, 5)};
    IntelStrengthSummary summary;
    OwnGrid().SumAlongPoints(cells, summary, false);
    EXPECT_EQ(summary.Get(IntelStrengthSummary::kPersonnel), 400);
    OwnGrid().SumAlongPoints(cells, summary, true);
    EXPECT_EQ(summary.Get(IntelStrengthSummary::kPersonnel), 200);
    EXPECT_EQ(OwnGrid().SumAround(GridLoc(5, 5)), 200);
    EXPECT_EQ(OwnGrid().SumAround(GridLoc(5, 5), &cells, 2), 0);
    EXPECT_TRUE(OwnGrid().ContainsCell(GridLoc(6, 6), GridLoc(5, 5)));
    EXPECT_FALSE(OwnGrid().ContainsCell(GridLoc(7, 5), GridLoc(5, 5)));
    IntelStrengthSummary points;
    OwnGrid().SumAtPoints(cells, points);
    EXPECT_EQ(points.Get(IntelStrengthSummary::kPersonnel), 200);
}

// A range of one metre reaches one cell to the left and above and none to the right and below.
TEST_F(IntelGridTest, RangeSquaresReachOneCellLessRightAndBelow) {
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{4, 5}, std::pair{5, 4}, std::pair{4, 4},
                               std::pair{6, 6}, std::pair{6, 5}})
        AddRecord(AddSideForce(Enemy(), AddFiringTemplate(0), CellCentre(x, y)));
    for (const CKepIDPtr<ScenRealForce>& force : Enemy().GetForces())
        OwnGrid().AddEnemyForce(*force->GetIntelRecord());
    EXPECT_EQ(OwnGrid().ScanCellsB(GridLoc(5, 5), 1), 400);
    EXPECT_EQ(OwnGrid().ScanCellsB(GridLoc(5, 5), 301), 600);
}

TEST_F(IntelGridTest, LatticeCollectionsLookAtEveryThirdCellWithinWholeSteps) {
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{13, 10}, std::pair{16, 16}})
        OwnGrid().AddFriendlyForce(*AddSideForce(Own(), AddFiringTemplate(0), CellCentre(x, y)));
    std::vector<GridLoc> cells;
    // Below three cells only the centre counts; its block holds the force at (10, 10).
    OwnGrid().CollectFriendlyPointsInRange(GridLoc(11, 11), 899, cells, false);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(11, 11)}));
    cells.clear();
    OwnGrid().CollectFriendlyPointsInRange(GridLoc(10, 10), 1800, cells, false);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(10, 10), GridLoc(13, 10), GridLoc(16, 16)}));
    cells.clear();
    OwnGrid().CollectStrongCellsInRange(GridLoc(10, 10), 1200, cells, 600);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(13, 10)}));
}

TEST(IntelMergeTest, PointsInARowTwoCellsApartMeltIntoOne) {
    std::vector<GridLoc> cells{GridLoc(0, 0), GridLoc(2, 0), GridLoc(4, 0)};
    ScenSideIntel::MergeNearPoints(cells);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(2, 0)}));
    std::vector<GridLoc> apart{GridLoc(0, 0), GridLoc(4, 0), GridLoc(0, 4)};
    ScenSideIntel::MergeNearPoints(apart);
    EXPECT_EQ(apart.size(), 3U);
}
} // namespace

namespace {
// The control grid (1000-unit cells) of a side: its own forces mark cells friendly, known enemies
// seen now, both together contested; a minute later friendly cells are empty again and enemies are
// seen before. A point off the map reads the nearest cell.
TEST_F(IntelGridTest, TheMinutePassAgesAndMarksTheControlGrid) {
    ScenRealForce* own = AddSideForce(Own(), AddFiringTemplate(0), {500, 500});
    AddSideForce(Own(), AddFiringTemplate(0), {2500, 2500});
    ScenIntelEnemyForce* record = AddRecord(AddSideForce(Enemy(), AddFiringTemplate(0), {2600, 2400}));
    Own().AddKnownEnemy(record);
    Own().ResizeControlGrid(GetGround().GetMap());
    Own().MinuteUpdate();
    using State = ControlCellState;
    EXPECT_EQ(Own().GetCellState({500, 500}), static_cast<int32_t>(State::Friendly));
    EXPECT_EQ(Own().GetCellState({-300, 10}), static_cast<int32_t>(State::Friendly));
    EXPECT_EQ(Own().GetCellState({2100, 2900}), static_cast<int32_t>(State::Contested));
    EXPECT_EQ(Own().GetCellState({5900, 5900}), static_cast<int32_t>(State::Empty));
    EXPECT_EQ(Own().GetCellState({99999, 99999}), static_cast<int32_t>(State::Empty));

    own->SetMapStatus(kMapStatusDestroyed);
    record->SetLocation({4500, 4500});
    Own().MinuteUpdate();
    EXPECT_EQ(Own().GetCellState({500, 500}), static_cast<int32_t>(State::Empty));
    EXPECT_EQ(Own().GetCellState({4500, 4500}), static_cast<int32_t>(State::EnemySeenNow));
    EXPECT_EQ(Own().GetCellState({2500, 2500}), static_cast<int32_t>(State::Contested));
    record->SetMapStatus(kMapStatusInactive);
    Own().MinuteUpdate();
    EXPECT_EQ(Own().GetCellState({4500, 4500}), static_cast<int32_t>(State::EnemySeenBefore));
}

// What was stamped into the work grid is what the planners read after the minute pass; the new
// work grid starts empty.
TEST_F(IntelGridTest, TheMinutePassHandsTheWorkGridToThePlanners) {
    OwnGrid().AddFriendlyForce(*AddSideForce(Own(), AddFiringTemplate(0), CellCentre(4, 4)));
    Own().MinuteUpdate();
    EXPECT_EQ(Own().GetPlannerIntel().GetLayer3At(GridLoc(4, 4)), 100);
    EXPECT_EQ(Own().GetWorkIntel().GetLayer3At(GridLoc(4, 4)), 0);
    Own().MinuteUpdate();
    EXPECT_EQ(Own().GetPlannerIntel().GetLayer3At(GridLoc(4, 4)), 0);
}
} // namespace
