#include "ai/planning/ScenForceFormation.h"
#include "data/estab/EstabFormationEffects.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
class TaskGeometryTest : public ::testing::Test, public IntelFixture {
protected:
    TaskGeometryTest() { Play(); }

    void AddFormationEffects(int32_t type, CKepFloat frontageFactor, CKepFloat depthFactor) {
        auto* effects = AddEstab<EstabFormationEffects>();
        EstabFormationEffects::Figures figures = effects->GetFigures();
        figures.formationType = type;
        figures.frontageFactor = frontageFactor;
        figures.depthFactor = depthFactor;
        effects->SetFigures(figures);
        GetRoot().TakeFormationEffects(GetEstablishment());
    }

    // A task of the type for a force of the own side standing in the centre of cell (10, 10).
    ScenTask* AddOwnTask(int32_t type) {
        ScenRealForce* force = AddSideForce(Own(), AddFiringTemplate(100), CellCentre(10, 10));
        ScenTask* task = AddTask(type, force);
        task->SetLocation(CellCentre(10, 2));
        task->GetForceGroupValues(true);
        return task;
    }

    // An enemy of the fire value, in the planners' picture of the own side, in the cell.
    void AddEnemyAt(int32_t x, int32_t y, int16_t fire) {
        ScenRealForce* enemy = AddSideForce(Enemy(), AddFiringTemplate(fire), CellCentre(x, y));
        Own().GetPlannerIntel().AddEnemyForce(*AddRecord(enemy));
    }

    // The task concerns these cells this minute.
    static void Target(ScenTask& task, const std::vector<GridLoc>& cells) {
        task.GetTargetedSuperGrids(false).SetCells(cells);
    }
};
} // namespace

// Without a footprint of its own the task takes its formation's, else the formation effects':
// In-Situ, Unspecified and None stand as a Vee, and for the radius the last two as a road column.
TEST_F(TaskGeometryTest, TheFootprintFallsBackToTheFormationThenItsEffects) {
    AddFormationEffects(kFormationVee, CKepFloat(2), CKepFloat(1));
    AddFormationEffects(kFormationRoadColumn, CKepFloat(1), CKepFloat(4));
    ScenTask* task = AddOwnTask(kTaskMove);
    const EstabFormationEffects& vee = *GetRoot().GetFormationEffects(kFormationVee);
    const EstabFormationEffects& column = *GetRoot().GetFormationEffects(kFormationRoadColumn);
    const int32_t veeFrontage = ToInt(vee.GetTotalFrontage(100, true));
    const int32_t veeDepth = ToInt(vee.GetTotalDepth(100, true));
    ASSERT_GT(veeFrontage, 0);
    for (const int32_t type : {kFormationInSitu, kFormationUnspecified, kFormationNone}) {
        task->SetFormationType(type);
        EXPECT_EQ(task->GetFrontage(), veeFrontage) << type;
        EXPECT_EQ(task->GetDepth(), veeDepth) << type;
    }
    EXPECT_EQ(task->GetFormationRadius(),
              (ToInt(column.GetTotalFrontage(100, true)) + ToInt(column.GetTotalDepth(100, true))) / 4);
    EXPECT_EQ(task->GetAreaRadius(), 0);

    // A formation not laid out yet has no footprint, and the effects no longer count.
    task->SetFormation(Add<ScenForceFormation>());
    EXPECT_EQ(task->GetFrontage(), 0);
    EXPECT_EQ(task->GetDepth(), 0);
    EXPECT_EQ(task->GetFormationRadius(), 0);
    task->SetFrontage(500);
    task->SetDepth(301);
    EXPECT_EQ(task->GetFrontage(), 500);
    EXPECT_EQ(task->GetAreaRadius(), 200);
}

// The parent's settings, or a role in its formation, with at least half the group's own footprint.
TEST_F(TaskGeometryTest, FormationSettingsComeFromTheParentOrTheRole) {
    AddFormationEffects(kFormationLine, CKepFloat(4), CKepFloat(4));
    ScenTask* parent = AddOwnTask(kTaskAttack);
    parent->SetFormationType(kFormationLine);
    parent->SetFrontage(10);
    parent->SetDepth(5000);
    parent->SetAutoFacing(false);
    parent->SetFacing(CKepFloat(1));
    ScenTask* task = AddOwnTask(kTaskMove);
    task->SetFormationFrom(*parent, true, nullptr);
    const EstabFormationEffects& line = *GetRoot().GetFormationEffects(kFormationLine);
    EXPECT_EQ(task->GetFormationType(), kFormationLine);
    EXPECT_EQ(task->GetStoredFrontage(), ToInt(line.GetTotalFrontage(100, true)) / 2);
    EXPECT_EQ(task->GetStoredDepth(), 5000);
    EXPECT_FALSE(task->GetAutoFacing());
    EXPECT_EQ(task->GetFacing(), CKepFloat(1));

    parent->SetFrontage(0);
    parent->SetDepth(0);
    task->SetFormationFrom(*parent, true, nullptr);
    EXPECT_EQ(task->GetStoredFrontage(), 0);
    EXPECT_EQ(task->GetStoredDepth(), 0);
}

// Strict thresholds: 0.8 itself is a 0.67; an Attack adds 1.0.
TEST_F(TaskGeometryTest, TheRouteWeightFollowsTheAggression) {
    ScenTask* task = AddOwnTask(kTaskHold);
    const std::pair<int32_t, int32_t> cases[] = {
        {4096, 1352}, {3278, 1352}, {3277, 2744}, {2459, 2744}, {2458, 4096},
        {1639, 4096}, {1638, 8192}, {820, 8192},  {819, 12288}, {0, 12288},
    };
    for (const auto& [aggression, weight] : cases) {
        task->SetAggression(CKepFloat::FromRaw(aggression));
        EXPECT_EQ(task->GetAggressionRouteWeight().GetRaw(), weight) << aggression;
    }

    ScenMissionPlan* plan = AddMissionPlan(kTaskAttack, kTaskAttack);
    task->SetTaskType(kTaskAttack);
    task->SetMissionPlan(plan);
    task->GetSubjectForce()->SetCurrentTask(task);
    task->SetAggression(CKepFloat::FromRaw(2048));
    EXPECT_EQ(task->GetAggressionRouteWeight(), CKepFloat(2));
}

TEST_F(TaskGeometryTest, OnlyADelayTaskHasADelayStartPoint) {
    ScenTask* task = AddOwnTask(kTaskMove);
    task->AddPoint(CellCentre(12, 2));
    EXPECT_EQ(task->GetDelayStartPoint(), kNullLocation);
    EXPECT_EQ(task->GetDestination(), CellCentre(12, 2));
    task->SetTaskType(kTaskDelay);
    EXPECT_EQ(task->GetDelayStartPoint(), CellCentre(10, 2));
    EXPECT_EQ(task->GetDestination(), CellCentre(10, 2));
}

// With no cells to weigh the facing is the default one: towards the enemy held ground around the
// target, else a random angle.
TEST_F(TaskGeometryTest, WithoutTargetedCellsTheFacingIsTheDefault) {
    ScenTask* task = AddOwnTask(kTaskHold);
    RandomDraws draws;
    RandomDraws::SetNextDraw(1024);
    const CKepFloat facing = task->ComputeFacing();
    EXPECT_EQ(draws.GetCount(), 1);
    RandomDraws::SetNextDraw(1024);
    EXPECT_EQ(facing, task->GetDefaultFacing(task->GetLocation()));
    RandomDraws::SetNextDraw(1024);
    EXPECT_EQ(facing, RandomFixed(kFixedPi * CKepFloat(2)));
}

// A started Move faces the way it goes while nothing weighs around it, drawing nothing; with the
// strongest enemy behind it, it turns only among the octants ahead and beside.
TEST_F(TaskGeometryTest, AMoveTurnsTowardsTheEnemyAheadOrBesideOnly) {
    ScenTask* task = AddOwnTask(kTaskMove);
    task->SetStartMinutes(AtMinute(0));
    SetNow(1);
    const std::vector<GridLoc> cells{GridLoc(10, 14), GridLoc(14, 9)};
    Target(*task, cells);
    RandomDraws draws;
    EXPECT_EQ(task->ComputeFacing(), CKepFloat());
    EXPECT_EQ(draws.GetCount(), 0);

    AddEnemyAt(10, 14, 400);
    Target(*task, cells);
    EXPECT_EQ(task->ComputeFacing(), CKepFloat()) << "nothing ahead or beside";
    EXPECT_EQ(draws.GetCount(), 0);

    AddEnemyAt(14, 9, 50);
    Target(*task, cells);
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(task->ComputeFacing(), ScenTask::GetSectorAngle(2));
    EXPECT_EQ(draws.GetCount(), 1);

    // A Defend faces the strongest, behind: octant 5 from its force's facing.
    task->SetTaskType(kTaskDefend);
    task->GetSubjectForce()->SetFacing(CKepFloat());
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(task->ComputeFacing(), ScenTask::GetSectorAngle(5));
}
