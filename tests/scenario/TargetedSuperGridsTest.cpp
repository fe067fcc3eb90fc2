#include "ai/planning/EchelonMeasures.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabVehicle.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenUnitHoldings.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <vector>

// The enemy-held ground a task concerns: around its force, or along its way, and the objectives its
// attacking units head for. A grid cell is 300, a path step 118 on the 100-unit terrain.
namespace {
using Cells = std::vector<GridLoc>;

class TargetedSuperGridsTest : public ::testing::Test, public IntelFixture {
protected:
    TargetedSuperGridsTest() {
        Play();
        Own().ResizeIntelGrids();
        auto* vee = AddEstab<EstabFormationEffects>();
        EstabFormationEffects::Figures figures;
        figures.formationType = kFormationVee;
        vee->SetFigures(figures);
        GetRoot().TakeFormationEffects(GetEstablishment());
    }

    // A task of the type for a force of the head count (and AFVs) at the start of row 5, its group
    // the force with everything below it.
    ScenTask* AddGroupTask(int32_t type, int32_t men, int32_t afvs = 0) {
        EstabForce::Figures figures;
        figures.personnel = men;
        figures.fullTallies = {afvs, 0, 0, 0};
        m_subject = AddSideForce(Own(), AddTemplate(figures), CellCentre(0, 5));
        if (afvs > 0) {
            m_subject->AddEquipment(ScenUnitEquipment(AddVehicle(kVehicleTank), afvs));
            m_subject->ComputeStrengths();
        }
        m_task = AddTask(type, m_subject);
        return m_task;
    }

    // Enemy known in the one cell.
    void AddEnemyAt(int32_t x, int32_t y) {
        Own().GetPlannerIntel().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(x, y), 100);
    }

    // A route of the point count along the middle of row 5 from its first cell, 100 apart.
    static void GiveRoute(ScenTask& task, int32_t points) {
        KSRouteOutput path;
        for (int32_t i = 0; i < points; ++i)
            path.GetWayPoints().emplace_back(150 + 100 * i, CellCentre(0, 5).GetY());
        task.GetRoute().SetPath(path);
    }

    // A sub-unit of the subject attacking an objective at the point.
    void AddAttackerTowards(const KSPoint<int32_t>& objective) {
        ScenRealForce* unit = AddForceUnder(m_subject, AddFiringTemplate(0));
        ScenMissionPlan* plan = AddMissionPlan(-1, kTaskAttack);
        plan->GetMissionTask()->SetLocation(objective);
        ScenTask* task = AddTask(kTaskAttack, unit);
        task->SetMissionPlan(plan);
        unit->SetCurrentTask(task);
        m_task->SetForceGroup(AddWholeGroup(m_subject));
    }

    int32_t Extent(ScenTask& task) { return GetFormationExtent(*task.GetForceGroupValues(false)); }

    ScenRealForce* m_subject = nullptr;
    ScenTask* m_task = nullptr;
};

// A defence looks around its force over the echelon distance and the group's extent; two units
// attacking the same objective add its cell once, and only once the battle has begun.
TEST_F(TargetedSuperGridsTest, OtherTasksGatherAroundTheForceAndAddTheObjectivesOfItsAttacks) {
    ScenTask* task = AddGroupTask(kTaskDefend, 500);
    AddEnemyAt(1, 5);
    AddEnemyAt(12, 5);
    AddAttackerTowards({5000, 5000});
    AddAttackerTowards({5010, 5010});
    const int32_t extent = Extent(*task);
    ASSERT_GE(extent, 700);
    ASSERT_LT(extent, 1600);

    SetNow(-1);
    const TargetedSuperGridCache& before = task->GetTargetedSuperGrids(true);
    EXPECT_EQ(before.GetReach(), 2000 + extent);
    EXPECT_FALSE(before.IsAlongRoute());
    // A reach from 2700 to 3599 makes a lattice of three steps each way: cells 0 to 9 of the row;
    // the block of (0, 5) holds (1, 5), (12, 5) lies beyond.
    EXPECT_EQ(before.GetCells(), (Cells{GridLoc(0, 5)}));

    SetNow(0);
    EXPECT_EQ(task->GetTargetedSuperGridCells(),
              (Cells{GridLoc(0, 5), GridLoc(KSPoint<int32_t>{5000, 5000})}));
}

// Gathered once a minute unless forced: an enemy that appears within the minute shows only when
// forced or a minute on.
TEST_F(TargetedSuperGridsTest, TheCellsAreGatheredOnceAMinuteUnlessForced) {
    ScenTask* task = AddGroupTask(kTaskDefend, 500);
    EXPECT_TRUE(task->GetTargetedSuperGridCells().empty());
    AddEnemyAt(1, 5);
    EXPECT_TRUE(task->GetTargetedSuperGridCells().empty());
    EXPECT_EQ(task->GetTargetedSuperGrids(true).GetCells().size(), 1U);
    Own().GetPlannerIntel().Clear();
    EXPECT_EQ(task->GetTargetedSuperGridCells().size(), 1U);
    SetNow(1);
    EXPECT_TRUE(task->GetTargetedSuperGridCells().empty());
}

// Without a path a moving task gathers around its force over the look-ahead and its length on the
// ground; an H-hour after the start, or a mission to attack, shortens the look.
TEST_F(TargetedSuperGridsTest, AMoveWithoutAPathGathersAroundTheForce) {
    ScenTask* task = AddGroupTask(kTaskMove, 500);
    const int32_t extent = Extent(*task);
    EXPECT_EQ(task->GetTargetedSuperGrids(true).GetReach(), 2000 + extent);
    EXPECT_FALSE(task->GetTargetedSuperGrids(false).IsAlongRoute());

    task->SetStartMinutes(ScenarioFixture::AtMinute(10));
    task->SetHHourMinutes(ScenarioFixture::AtMinute(20));
    EXPECT_EQ(task->GetTargetedSuperGrids(true).GetReach(), 1000 + extent);

    ScenTask* withdrawal = AddGroupTask(kTaskWithdraw, 500);
    withdrawal->SetMissionPlan(AddMissionPlan(-1, kTaskProbe));
    EXPECT_EQ(withdrawal->GetTargetedSuperGrids(true).GetReach(), 1000 + Extent(*withdrawal));
}

// An assault looks along its way up to three quarters of the look-ahead short of its end: on a path
// of 41 points (4000 long) 2500 for a battalion (2000), nothing beyond the start for a corps (7500).
TEST_F(TargetedSuperGridsTest, AnAssaultLooksAlongItsPathShortOfTheEnd) {
    ScenTask* battalion = AddGroupTask(kTaskAssault, 500);
    GiveRoute(*battalion, 41);
    for (const int32_t x : {1, 10, 13, 16})
        AddEnemyAt(x, 5);
    const TargetedSuperGridCache& cache = battalion->GetTargetedSuperGrids(true);
    EXPECT_TRUE(cache.IsAlongRoute());
    EXPECT_EQ(cache.GetReach(), 2000 + 2500);
    // Every ninth point (cells 0, 3, 6, ...) adds 9 x 118 = 1062: the walk stops after the third, at 3186. A
    // range of 2000 makes lattices two steps of three cells each way, up to cell 12; (16, 5) would
    // have been found from the fourth point.
    EXPECT_EQ(cache.GetCells(), (Cells{GridLoc(0, 5), GridLoc(9, 5), GridLoc(12, 5)}));

    ScenTask* corps = AddGroupTask(kTaskAssault, 20000);
    GiveRoute(*corps, 41);
    EXPECT_EQ(corps->GetTargetedSuperGrids(true).GetReach(), 7500);
}

// A move looks along its way from the look-ahead on (the path's end when nearer) to its length on
// the ground plus 1500, 1500 more for an armoured group, never beyond the path's end (43 points,
// 4200).
TEST_F(TargetedSuperGridsTest, AMoveLooksAlongItsPathBeyondItsOwnLength) {
    ScenTask* infantry = AddGroupTask(kTaskMove, 500);
    GiveRoute(*infantry, 43);
    const int32_t extent = Extent(*infantry);
    ASSERT_LT(extent, 2000);
    EXPECT_EQ(infantry->GetTargetedSuperGrids(true).GetReach(), 2000 + std::max(2000, extent + 1500));

    // Armoured (one AFV per 50 men): a look-ahead of 3500, from 3500 to 3000 more than the
    // group's length, held at 4200.
    ScenTask* armour = AddGroupTask(kTaskMove, 500, 10);
    GiveRoute(*armour, 43);
    EXPECT_EQ(armour->GetTargetedSuperGrids(true).GetReach(), 3500 + 4200);

    // A path shorter than the look-ahead: from and to its end (13 points, 1200).
    ScenTask* near = AddGroupTask(kTaskMove, 500);
    GiveRoute(*near, 13);
    EXPECT_EQ(near->GetTargetedSuperGrids(true).GetReach(), 2000 + 1200);
}
} // namespace

namespace {
// The situation weighs the group against the enemy known in the task's cells: with the same draws
// an enemy gathered there lowers the ratio against the known enemy.
TEST_F(TargetedSuperGridsTest, TheSituationComparesTheGroupWithTheEnemyInItsCells) {
    ScenTask* task = AddGroupTask(kTaskDefend, 500);
    KSRandom::Seed(7);
    const ScenForceSituation& alone = task->GetSituation(true);
    const CKepFloat ratioA = alone.forceRatioA;
    AddEnemyAt(1, 5);
    Own().GetPlannerIntel().AddAt(ScenSideIntel::kEnemyPersonnel, GridLoc(1, 5), 400);
    Own().GetPlannerIntel().AddAt(ScenSideIntel::kEnemyFireA, GridLoc(1, 5), 400);
    task->GetTargetedSuperGrids(true);
    KSRandom::Seed(7);
    const ScenForceSituation& facing = task->GetSituation(true);
    EXPECT_LT(facing.forceRatioA, ratioA);
}
} // namespace
