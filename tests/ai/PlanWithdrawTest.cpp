#include "ai/plans/PlanWithdraw.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class PlanWithdrawTest : public PlanDoctrineSuite {
protected:
    // The force ratio is held at 1.0, where a rearguard is weighed without a draw.
    ScenMissionPlan* AddWithdrawal(ScenRealForce* force, const KSPoint<int32_t>& back) {
        ScenMissionPlan* plan = fixture.AddPlan(force, kTaskWithdraw, back);
        plan->GetMissionTask()->GetSituation(false).forceRatioA = CKepFloat(1);
        return plan;
    }
};

// The four-company headquarters stands at (2000, 6900) with its companies 300 m apart; it
// withdraws 1500 m west. At a force ratio of 1.0 a rearguard is always weighed, with no draw; the
// first draw is the rearguard's choice of position, then each of the four companies rates the main
// body and the rearguard with one draw each. Every task takes the mission task's priority.
TEST_F(PlanWithdrawTest, ANearbyCompanyStandsAsRearguardWhileTheMainBodyMovesBack) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    const KSPoint<int32_t> back(500, 6900);
    ScenMissionPlan* plan = AddWithdrawal(hq, back);
    plan->GetObjectiveTask()->SetPriority(CKepFloat::FromRaw(10240));
    plan->GetMissionTask()->SetPriority(CKepFloat::FromRaw(2048));
    RandomDraws draws;
    EXPECT_EQ(PlanWithdraw::Instance()->MakePlan(*plan), 0);
    const std::vector<SubTask> expected{
        {kTaskMove, PlanWithdraw::kMainBodyMove, 1, 126, back},
        {kTaskDefend, PlanWithdraw::kRearguardStand, 1, 65, hq->GetLocation()},
        {kTaskDefend, PlanWithdraw::kMainBodyDefence, 127, ToEnd(), back},
        {kTaskWithdraw, PlanWithdraw::kRearguardWithdrawal, 66, ToEnd(), back},
    };
    ASSERT_EQ(SubTasksOf(*plan), expected);
    EXPECT_EQ(draws.GetCount(), 1 + 4 * 2);
    const ScenTask* mainBody = plan->GetPlanTasks()[0].Get();
    const ScenTask* rearguard = plan->GetPlanTasks()[1].Get();
    EXPECT_EQ(mainBody->GetForceGroup()->GetDirectSubUnits().size(), 3u);
    EXPECT_EQ(mainBody->GetAggression().GetRaw(), CKepFloat::FromRaw(409).GetRaw());
    EXPECT_NE(rearguard->GetForceGroup()->GetSubject(), nullptr);
    EXPECT_NE(rearguard->GetForceGroup()->GetSubject(), hq);
    EXPECT_EQ(rearguard->GetRateOfFire(), 2);
    EXPECT_EQ(plan->GetCurrentTask(), nullptr);
    for (const auto& entry : plan->GetPlanTasks())
        EXPECT_EQ(entry->GetPriority().GetRaw(), 2048);
}

// A force without sub-units withdraws as one body, with nothing left behind.
TEST_F(PlanWithdrawTest, AForceWithoutSubUnitsWithdrawsAsOneBody) {
    ScenRealForce* company = fixture.AxisWith(4).subUnits[1];
    const KSPoint<int32_t> back(500, company->GetLocation().GetY());
    ScenMissionPlan* plan = fixture.AddPlan(company, kTaskWithdraw, back);
    RandomDraws draws;
    EXPECT_EQ(PlanWithdraw::Instance()->MakePlan(*plan), 0);
    const std::vector<SubTask> tasks = SubTasksOf(*plan);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].planTaskType, PlanWithdraw::kMainBodyMove);
    EXPECT_EQ(*plan->GetPlanTasks()[0].Get()->GetForceGroup(), *plan->GetCoreForceGroup());
    EXPECT_EQ(draws.GetCount(), 0);
}

// A mission that ends before either part could settle leaves no follow-on tasks.
TEST_F(PlanWithdrawTest, PartsEndingWithTheMissionGetNoFollowOnTasks) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    const KSPoint<int32_t> back(500, 6900);
    ScenMissionPlan* plan = AddWithdrawal(hq, back);
    plan->GetMissionTask()->SetEndTime(fixture.GetRoot().GetCurrentTime() + KSDuration(60));
    EXPECT_EQ(PlanWithdraw::Instance()->MakePlan(*plan), 0);
    const std::vector<SubTask> expected{
        {kTaskMove, PlanWithdraw::kMainBodyMove, 1, 60, back},
        {kTaskDefend, PlanWithdraw::kRearguardStand, 1, 60, hq->GetLocation()},
    };
    EXPECT_EQ(SubTasksOf(*plan), expected);
}

// Above a ratio of 1.0 a rearguard is weighed with chance 1 - (ratio - 1) / 4 by one draw; from
// 5.0 never, and a route shorter than half the force's road column never, both without a draw.
TEST_F(PlanWithdrawTest, TheForceRatioAndTheRouteLengthDecideTheRearguard) {
    struct Case {
        int32_t ratio;
        int32_t draw;
        int32_t routeEnd;
        bool needed;
        int32_t draws;
    };
    const Case cases[] = {
        {20480, 0, 500, false, 0},    {24576, 0, 500, false, 0},  {12288, 2048, 500, true, 1},
        {12288, 2049, 500, false, 1}, {12288, 0, 1900, false, 0},
    };
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskWithdraw, {500, 6900});
    ScenTask& mission = *plan->GetMissionTask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        SCOPED_TRACE(c.draw);
        mission.GetSituation(false).forceRatioA = CKepFloat::FromRaw(c.ratio);
        mission.SetLocation({c.routeEnd, 6900});
        KSRouteOutput route;
        ASSERT_TRUE(mission.RouteQueryA(route, kRouteQuickest, 0));
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        int32_t radius = 0;
        EXPECT_EQ(PlanWithdraw::NeedsRearguard(mission, route, radius), c.needed);
        EXPECT_EQ(draws.GetCount(), c.draws);
    }
}

// Standing on the withdrawal location, the force defends there and plans nothing more. Three draws:
// the new Defend's force rating and situation as it starts, then the facing its own plan takes for
// the support of its companies.
TEST_F(PlanWithdrawTest, AForceOnItsWithdrawalLocationDefendsThere) {
    ScenRealForce* hq = fixture.AxisWith(2).hq;
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskWithdraw, hq->GetLocation());
    RandomDraws draws;
    EXPECT_EQ(PlanWithdraw::Instance()->MakePlan(*plan), 0);
    const std::vector<SubTask> expected{
        {kTaskDefend, ScenTask::kNoPlanTaskType, 1, ToEnd(), hq->GetLocation()}};
    EXPECT_EQ(SubTasksOf(*plan), expected);
    EXPECT_EQ(draws.GetCount(), 3);
}
// When that defence cannot start (the template names no doctrine for Defend), the force withdraws
// along the mission's route all the same and the plan stands with its tasks.
TEST_F(PlanWithdrawTest, AForceWhoseDefenceOnTheSpotFailsStillWithdraws) {
    ScenRealForce* hq = fixture.AxisWith(2).hq;
    EstabCapability noDoctrine = *hq->GetEstabForce()->GetCapability(kTaskDefend);
    noDoctrine.planDoctrineType = kTaskDummyPursue;
    hq->GetEstabForce()->SetCapability(kTaskDefend, noDoctrine);
    ScenMissionPlan* plan = AddWithdrawal(hq, {500, 4200});
    ScenTask& mission = *plan->GetMissionTask();
    KSRouteOutput route;
    ASSERT_TRUE(mission.RouteQueryA(route, kRouteQuickest, 0));
    mission.SetLocation(hq->GetLocation());
    mission.GetRoute().SetPath(route);
    EXPECT_EQ(PlanWithdraw::Instance()->MakePlan(*plan), 0);
    const KSPoint<int32_t> here = hq->GetLocation();
    const std::vector<SubTask> expected{
        {kTaskMove, PlanWithdraw::kMainBodyMove, 1, 93, here},
        {kTaskDefend, PlanWithdraw::kRearguardStand, 1, 45, here},
        {kTaskDefend, PlanWithdraw::kMainBodyDefence, 94, ToEnd(), here},
        {kTaskWithdraw, PlanWithdraw::kRearguardWithdrawal, 46, ToEnd(), here},
    };
    EXPECT_EQ(SubTasksOf(*plan), expected);
}
} // namespace
