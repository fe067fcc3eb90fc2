#include "scenario/core/ScenScenario.h"
#include "scenario/forces/GridAreaAccumulator.h"
#include "scenario/forces/GridGroundCache.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

// The planners' questions to the side's grid: enemy cells near a centre or along a path, leaving
// out ground the side's own attacks already aim at.
namespace {
using Cells = std::vector<GridLoc>;

class SideIntelQueriesTest : public ::testing::Test, public IntelFixture {
protected:
    SideIntelQueriesTest() {
        Play();
        Own().ResizeIntelGrids();
    }

    ScenSideIntel& Planner() { return Own().GetPlannerIntel(); }

    // An enemy force of one cell's footprint, stamped into the planners' grid as the side sees it.
    void AddEnemyAt(int32_t x, int32_t y) {
        ScenIntelEnemyForce* record =
            AddRecord(AddSideForce(Enemy(), AddFiringTemplate(0), CellCentre(x, y)));
        Planner().AddEnemyForce(*record);
    }

    // An attack of the own side ending at the point, with no frontage.
    void AddOwnAttackAt(const KSPoint<int32_t>& point) {
        ScenTask* task = AddTask(kTaskMove, AddSideForce(Own(), AddFiringTemplate(0), {150, 150}));
        task->SetLocation(point);
        task->SetTaskType(kTaskAttack);
    }

    // The points of the path along the middle of row 5, one a terrain cell (100) apart.
    static std::vector<KSPoint<int32_t>> PathAlongRow5() {
        std::vector<KSPoint<int32_t>> path;
        for (int32_t x = 150; x < kColumns * 100; x += 100)
            path.emplace_back(x, CellCentre(0, 5).GetY());
        return path;
    }
};

// Range 1200 reaches four cells left and above and three right and below. An attack ending
// strictly within 212 (0.71 of a cell) of a cell's centre takes it off the list.
TEST_F(SideIntelQueriesTest, StrongPointsAreEnemyCellsInTheSquareNotUnderOwnAttack) {
    AddEnemyAt(5, 5);
    AddEnemyAt(8, 5);
    AddEnemyAt(5, 9);
    Cells cells;
    Own().QueryIntel(GridLoc(5, 5), 1200, cells, 0);
    EXPECT_EQ(cells, (Cells{GridLoc(5, 5), GridLoc(8, 5)}));
    cells.clear();
    Own().QueryIntel(GridLoc(5, 5), 1200, cells, 600);
    EXPECT_EQ(cells, (Cells{GridLoc(8, 5)}));

    const KSPoint<int32_t> centre = CellCentre(8, 5);
    AddOwnAttackAt({centre.GetX(), centre.GetY() + 212});
    cells.clear();
    Own().QueryIntel(GridLoc(5, 5), 1200, cells, 0);
    EXPECT_EQ(cells, (Cells{GridLoc(5, 5), GridLoc(8, 5)}));

    AddOwnAttackAt({centre.GetX(), centre.GetY() + 211});
    cells.clear();
    Own().QueryIntel(GridLoc(5, 5), 1200, cells, 0);
    EXPECT_EQ(cells, (Cells{GridLoc(5, 5)}));
    cells.clear();
    Planner().FindStrongPoints(GridLoc(5, 5), 1200, cells, 0, false);
    EXPECT_EQ(cells, (Cells{GridLoc(5, 5), GridLoc(8, 5)}));
}

// Range 1800 makes a lattice of every third cell two steps each way; a lattice cell next to a cell
// an own attack ends in is left out by the side's question, not by the grid's plain one.
TEST_F(SideIntelQueriesTest, TheCellSummaryLeavesOutLatticeCellsNextToOwnAttacks) {
    AddEnemyAt(5, 5);
    AddEnemyAt(8, 5);
    Cells cells;
    Own().GetIntelCellSummary(GridLoc(5, 5), 1800, cells);
    EXPECT_EQ(cells, (Cells{GridLoc(5, 5), GridLoc(8, 5)}));

    AddOwnAttackAt(CellCentre(7, 5));
    cells.clear();
    Own().GetIntelCellSummary(GridLoc(5, 5), 1800, cells);
    EXPECT_EQ(cells, (Cells{GridLoc(5, 5)}));
    cells.clear();
    Planner().CollectPointsInRange(GridLoc(5, 5), 1800, cells, false, false);
    EXPECT_EQ(cells, (Cells{GridLoc(5, 5), GridLoc(8, 5)}));

    // The grid the side answers from is the planners', not the one filled this minute.
    cells.clear();
    Own().GetWorkIntel().CollectPointsInRange(GridLoc(5, 5), 1800, cells, false, false);
    EXPECT_TRUE(cells.empty());
}

// Steps of 118 on 100-unit terrain; every ninth path point (three grid cells) is looked at, each
// adding 9 x 118 = 1062 to the distance covered, which stops the walk once it reaches the maximum.
TEST_F(SideIntelQueriesTest, CellsAlongAPathFromTheStartDistanceUpToTheMaximum) {
    AddEnemyAt(5, 5);
    AddEnemyAt(14, 5);
    const std::vector<KSPoint<int32_t>> path = PathAlongRow5();
    struct Case {
        int32_t start;
        int32_t maximum;
        Cells cells;
    } const cases[] = {
        {0, 0, {GridLoc(6, 5), GridLoc(15, 5)}},
        {0, 2124, {}},
        {0, 2125, {GridLoc(6, 5)}},
        // From point 25 (x = 2650): points in cells 8, 11, 14 and 17.
        {3000, 0, {GridLoc(14, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + c.maximum);
        Cells cells{GridLoc(0, 0)};
        Own().QueryIntelRect(path, 0, cells, c.start, c.maximum);
        EXPECT_EQ(cells, c.cells);
    }

    AddOwnAttackAt(CellCentre(15, 5));
    Cells cells;
    Own().QueryIntelRect(path, 0, cells, 0, 0);
    EXPECT_EQ(cells, (Cells{GridLoc(6, 5)}));
    Planner().CollectPointsAlongRoute(path, 0, cells, false, 0, 0);
    EXPECT_EQ(cells, (Cells{GridLoc(6, 5), GridLoc(15, 5)}));
}
} // namespace

namespace {
// Open ground has a terrain factor of 0.5: a reach of 1 there weighs 0.5 and adds nothing, 2 adds
// 1, 3 (1.5) adds 1. A range of one metre covers the cell, the one to its left, the one above and
// the one above-left.
TEST_F(SideIntelQueriesTest, EnemyReachCountsOnlyWholeUnitsWeighedByTheGround) {
    const auto* ground =
        GridAreaAccumulator::Instance().FindGround(*GetRoot().GetTerrainTable(), GridLoc(5, 5));
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->openness, CKepFloat::FromRaw(2048));
    ScenSideIntel& grid = Planner();
    for (const auto& [x, y, value] : {std::tuple{5, 5, 1}, std::tuple{4, 5, 2}, std::tuple{5, 4, 3},
                                      std::tuple{4, 4, 5}, std::tuple{6, 6, 100}})
        grid.AddAt(ScenSideIntel::kReachFireA, GridLoc(x, y), static_cast<uint32_t>(value));
    grid.AddAt(ScenSideIntel::kReachFireB, GridLoc(5, 5), 7);
    EXPECT_EQ(grid.EvaluatePathA(GridLoc(5, 5), 1), 0 + 1 + 1 + 2);
    EXPECT_EQ(grid.EvaluatePathB(GridLoc(5, 5), 1), 3);
    EXPECT_EQ(grid.EvaluatePathA(GridLoc(5, 5), 301), 4 + 50);
}

// The own layers 0 to 4 go to the slots of fire, armour, personnel and total; the enemy's vehicle
// and gun slots keep what they held.
TEST_F(SideIntelQueriesTest, OwnSumsFillTheirSlotsAndLeaveTheOthers) {
    ScenSideIntel& grid = Planner();
    for (int32_t layer = ScenSideIntel::kOwnFireA; layer <= ScenSideIntel::kOwnTotal; ++layer)
        grid.AddAt(layer, GridLoc(5, 5), static_cast<uint32_t>(layer + 1));
    IntelStrengthSummary summary;
    summary.Set({9, 9, 9, 9, 9, 9, 9, 9});
    grid.SumAtCells(Cells{GridLoc(5, 5), GridLoc(5, 5), GridLoc(7, 7)}, summary);
    for (const auto& [slot, sum] :
         {std::pair{IntelStrengthSummary::kFireA, 11}, std::pair{IntelStrengthSummary::kFireB, 13},
          std::pair{IntelStrengthSummary::kArmour, 15}, std::pair{IntelStrengthSummary::kAfvs, 9},
          std::pair{IntelStrengthSummary::kGuns, 9}, std::pair{IntelStrengthSummary::kPersonnel, 17},
          std::pair{IntelStrengthSummary::kTotal, 19}})
        EXPECT_EQ(summary.Get(slot), sum) << slot;

    IntelStrengthSummary around;
    grid.SumAroundPoints(GridLoc(5, 6), around);
    EXPECT_EQ(around.Get(IntelStrengthSummary::kPersonnel), 4);
    EXPECT_EQ(around.Get(IntelStrengthSummary::kTotal), 5);
    // (5, 5) lies in the block of (5, 4), not in that of (5, 7).
    const Cells apart{GridLoc(5, 7)};
    IntelStrengthSummary kept;
    grid.SumAroundPoints(GridLoc(5, 6), kept, &apart);
    EXPECT_EQ(kept.Get(IntelStrengthSummary::kTotal), 5);
    const Cells nearby{GridLoc(5, 4)};
    IntelStrengthSummary excluded;
    grid.SumAroundPoints(GridLoc(5, 6), excluded, &nearby);
    EXPECT_EQ(excluded.Get(IntelStrengthSummary::kTotal), 0);
}
} // namespace
