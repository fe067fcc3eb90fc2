#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanAdvance.h"
#include "ai/plans/PlanAttack.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
// The plan doctrines take a task's heading from its automatic facing: the way the task goes,
// turned towards the enemy fire weighed around it.
class PlanAutomaticFacingTest : public PlanDoctrineSuite {
protected:
    KSDateTime Now() { return fixture.GetRoot().GetCurrentTime(); }

    // A plan of the headquarters for a task of the type at the point, its situation already taken
    // so that the draws counted are the planners' own.
    ScenMissionPlan& PlanOf(ScenRealForce* hq, int32_t type, const KSPoint<int32_t>& at) {
        ScenMissionPlan& plan = *fixture.AddPlan(hq, type, at);
        plan.GetMissionTask()->GetSituation(false);
        return plan;
    }

    // The task weighs enemy fire of 100 in the cell, and nothing elsewhere.
    static void ThreatenFrom(ScenTask& task, const GridLoc& cell) {
        ScenSideIntel& intel = *task.GetSubjectForce()->GetSideIntel();
        intel.AddAt(ScenSideIntel::kEnemyFireA, cell, 100);
        task.GetTargetedSuperGrids(false).SetCells({cell});
    }

    static GridLoc CellBeside(const ScenRealForce& force, int32_t cellsEast) {
        const KSPoint<int32_t> at = force.GetLocation();
        return GridLoc(KSPoint<int32_t>(at.GetX() + cellsEast * PlanningFixture::kGridCell, at.GetY()));
    }
};

// A Move 3 km due south by a headquarters whose commander, rated 1.0, takes the best option. Fire
// from a flank turns the heading three sixteenths of a turn towards it (octant 2 on the west, 7 on
// the east), which ranks Successive Lines first where the heading along the way ranks the
// Arrowhead. Fire in the headquarters' own cell is not weighed: the heading stays along the way.
// The facing draws once when there is fire ahead or beside, then the choice draws twice.
TEST_F(PlanAutomaticFacingTest, TheFormationChoiceTakesTheMovesAutomaticFacing) {
    struct Case {
        int32_t cellsEast;
        std::optional<int32_t> octant;
        int32_t formation;
        int32_t draws;
    };
    const Case cases[] = {
        {-2, 2, kFormationSuccessiveLines, 3},
        {2, 7, kFormationSuccessiveLines, 3},
        {0, std::nullopt, kFormationArrowhead, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cellsEast);
        ScenRealForce* hq = fixture.AxisWith(4).hq;
        const KSPoint<int32_t> from = hq->GetLocation();
        ScenTask& task = *PlanOf(hq, kTaskMove, {from.GetX(), from.GetY() + 3000}).GetMissionTask();
        ThreatenFrom(task, CellBeside(*hq, c.cellsEast));
        const CKepFloat along = from.BearingTo(task.GetLocation());
        const CKepFloat facing = c.octant ? along + ScenTask::GetSectorAngle(*c.octant) : along;
        const PlanDoctrine& doctrine = *PlanAdvance::Instance();
        RandomDraws draws;
        ASSERT_EQ(doctrine.PlanDoctrine::ChooseFormation(task, nullptr, kFormationUnspecified, {}, along),
                  kFormationArrowhead);
        draws.ResetCount();
        RandomDraws::SetNextDraw(0);
        EXPECT_EQ(doctrine.PlanDoctrine::ChooseFormation(task, nullptr, kFormationUnspecified, {}),
                  c.formation);
        EXPECT_EQ(draws.GetCount(), c.draws);
        RandomDraws::SetNextDraw(0);
        EXPECT_EQ(task.ComputeFacing(), facing);
    }
}

// A headquarters standing on its objective, under way and facing north, with fire weighed in the
// cell east of it: its attack faces that way (octant 2, a quarter turn less an eighth) and forms
// up 100 m the other way, west-south-west of the objective.
TEST_F(PlanAutomaticFacingTest, AnHqOnItsObjectiveFormsUpBehindItsAutomaticFacing) {
    ScenRealForce* hq = fixture.AxisWith(1).hq;
    const KSPoint<int32_t> objective = hq->GetLocation();
    ScenMissionPlan& plan = PlanOf(hq, kTaskAttack, objective);
    ScenTask& mission = *plan.GetMissionTask();
    mission.SetStartMinutes(Now() - KSDuration(1));
    hq->SetFacing(CKepFloat());
    ThreatenFrom(mission, CellBeside(*hq, 1));
    ScenTask& reorg = *hq->GetPlanScheduling().CreateTask(hq, kTaskReorg, &plan, 0);
    reorg.SetStartMinutes(Now() + KSDuration(600));
    reorg.SetEndMinutes(Now() + KSDuration(660));

    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    CKepPtr<ScenTask> assault;
    AttackOption option;
    bool inPlace = false;
    bool dropReorg = false;
    ASSERT_EQ(PlanAttack::Instance()->PlanAssault(plan, assault, &reorg, option, inPlace, dropReorg), 0);
    ASSERT_TRUE(inPlace);
    const CKepFloat facing = ScenTask::GetSectorAngle(2);
    EXPECT_EQ(facing.GetRaw(), -4826);
    const KSPoint<int32_t> behind =
        PointAtOffset(objective, KSPolarCoord<int32_t>(facing - kFixedPi, 100), CKepFloat());
    EXPECT_EQ(option.GetFormingUpPoint(), behind);
    EXPECT_EQ(behind, KSPoint<int32_t>(objective.GetX() - 93, objective.GetY() + 38));
}
} // namespace
