#include "ai/plans/PlanDelay.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The four-company headquarters at (2000, 6900) delays back west to (500, 6900) along the
// objective's Quickest route.
class PlanDelayTest : public PlanDoctrineSuite {
protected:
    PlanDelayTest() {
        // The draws counted below are those of the generator as a fresh program has it, whatever
        // tests ran before in the same process.
        KSRandom::SetState(0);
        hq = fixture.AxisWith(4).hq;
        plan = fixture.AddPlan(hq, kTaskDelay, kBack);
        objective = plan->GetObjectiveTask();
        mission = plan->GetMissionTask();
    }

    void RouteTheObjective() {
        KSRouteOutput route;
        EXPECT_TRUE(objective->RouteQueryA(route, kRouteQuickest, 0));
        objective->GetRoute().SetPath(route);
    }

    // The enemy presses the force: strong near it and in contact.
    void PressTheForce() {
        hq->GetSideIntel()->AddAt(ScenSideIntel::kEnemyTotal, GridLoc(KSPoint<int32_t>(2000, 6300)), 100);
        ScenForceSituation& situation = mission->GetSituation(false);
        situation.groupUnderFireA = true;
        situation.groupHasCombatPower = true;
    }

    void Print() {
        const ScenTask* t = hq->GetCurrentTask();
        if (t)
            std::cout << "current " << t->GetTaskType() << " " << t->GetPlanTaskType() << " "
                      << t->GetTaskClass() << " " << t->GetLocation().GetX() << "," << t->GetLocation().GetY()
                      << " " << (t->GetEndTime() - fixture.GetRoot().GetCurrentTime()).GetMinutes()
                      << " plan " << (t->GetMissionPlan() == plan) << "\n";
    }
    int32_t RoutePoints(const ScenTask& task) { return task.GetRoute().GetPoints().size(); }

    static inline const KSPoint<int32_t> kBack{500, 6900};
    ScenRealForce* hq = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* objective = nullptr;
    ScenTask* mission = nullptr;
};

TEST(PlanDelayBoundTest, TheBoundLiesFurtherBackTheWeakerTheForce) {
    const std::vector<std::pair<int32_t, int32_t>> cases{{8192, 1500}, {4096, 1500}, {2048, 3300},
                                                         {410, 4500},  {200, 4500},  {0, 4500}};
    for (const auto& [ratio, metres] : cases)
        EXPECT_EQ(PlanDelay::GetBoundDistance(CKepFloat::FromRaw(ratio)), metres) << ratio;
}

// Ground shorter than half a route step rounds to no step at all: the bound is the route's first
// point, not one before it (which would throw the delay route away).
TEST(PlanDelayBoundTest, ABoundShorterThanAStepIsTheFirstRoutePoint) {
    for (int32_t draw : {0, 4095}) {
        RandomDraws draws;
        RandomDraws::SetNextDraw(draw);
        EXPECT_EQ(PlanDelay::DrawBoundIndex(50, 118), 0) << draw;
        EXPECT_EQ(draws.GetCount(), 1);
    }
    // 2.5 steps: 2 or 3 by the draw, the bound one before.
    RandomDraws draws;
    RandomDraws::SetNextDraw(2047);
    EXPECT_EQ(PlanDelay::DrawBoundIndex(295, 118), 2);
    RandomDraws::SetNextDraw(2049);
    EXPECT_EQ(PlanDelay::DrawBoundIndex(295, 118), 1);
}

// A force whose delay route begins within its arrival tolerance of the delay location defends
// there, with no route planned and the mission kept as the current task. One of its draws is the
// defence's facing, a random bearing with no enemy known, taken as its support is planned.
TEST_F(PlanDelayTest, AForceAtTheDelayLocationDefendsThere) {
    mission->SetLocation(hq->GetLocation());
    RandomDraws draws;
    EXPECT_EQ(PlanDelay::Instance()->MakePlan(*plan), 0);
    const std::vector<SubTask> expected{
        {kTaskDefend, ScenTask::kNoPlanTaskType, 1, ToEnd(), hq->GetLocation()}};
    EXPECT_EQ(SubTasksOf(*plan), expected);
    EXPECT_EQ(draws.GetCount(), 3);
    EXPECT_FALSE(objective->HasRoute());
}

// Unpressed, the force defends where the delay route begins; the objective keeps the whole route.
// The headquarters' defence is planned in turn (its own plan task type 15) and draws its facing.
TEST_F(PlanDelayTest, UnpressedTheForceHoldsTheFirstDelayPosition) {
    RouteTheObjective();
    ASSERT_EQ(RoutePoints(*objective), 16);
    RandomDraws draws;
    EXPECT_EQ(PlanDelay::Instance()->MakePlan(*plan), 0);
    const std::vector<SubTask> expected{{kTaskDefend, 15, 1, ToEnd(), hq->GetLocation()}};
    EXPECT_EQ(SubTasksOf(*plan), expected);
    EXPECT_EQ(draws.GetCount(), 4);
    EXPECT_EQ(RoutePoints(*objective), 16);
    EXPECT_EQ(plan->GetCurrentTask(), nullptr);
}

// Pressed, the force withdraws to the next bound, about 1000 m back: the withdrawal is planned in
// turn (main body, rearguard and their follow-on tasks, its sub-units dealt out by the allocation's
// draws), and the objective keeps only the route beyond the bound.
TEST_F(PlanDelayTest, PressedTheForceFallsBackToTheNextBound) {
    RouteTheObjective();
    PressTheForce();
    RandomDraws draws;
    EXPECT_EQ(PlanDelay::Instance()->MakePlan(*plan), 0);
    const KSPoint<int32_t> bound(1050, 6950);
    const std::vector<SubTask> expected{
        {kTaskMove, 13, 1, 126, bound},
        {kTaskDefend, 11, 1, 65, hq->GetLocation()},
        {kTaskDefend, 14, 127, ToEnd(), bound},
        {kTaskWithdraw, 12, 66, ToEnd(), bound},
    };
    EXPECT_EQ(SubTasksOf(*plan), expected);
    EXPECT_EQ(draws.GetCount(), 15);
    EXPECT_EQ(RoutePoints(*objective), 6);
    EXPECT_EQ(objective->GetRoute().GetPoints().back(), kBack);
}
// A route of two points leaves no bound short of its end: the force falls back to the objective's
// location, and the objective keeps no route. Without enemy within 2000 m it moves there; with the
// enemy near it withdraws.
TEST_F(PlanDelayTest, AShortRouteSendsTheForceBackToTheObjective) {
    for (const bool enemyNear : {false, true}) {
        if (enemyNear)
            hq->GetSideIntel()->AddAt(ScenSideIntel::kEnemyTotal, GridLoc(KSPoint<int32_t>(2000, 6300)), 100);
        ScenMissionPlan* delay = fixture.AddPlan(hq, kTaskDelay, kBack);
        ScenTask& task = *delay->GetMissionTask();
        KSRouteOutput shortRoute;
        shortRoute.GetWayPoints().push_back(hq->GetLocation());
        shortRoute.GetWayPoints().push_back({1900, 6900});
        delay->GetObjectiveTask()->GetRoute().SetPath(shortRoute);
        EXPECT_EQ(PlanDelay::Instance()->PlanNextBound(*delay, task, shortRoute, kNullLocation), 0);
        EXPECT_EQ(task.GetTaskType(), enemyNear ? kTaskWithdraw : kTaskMove) << enemyNear;
        EXPECT_EQ(task.GetLocation(), kBack);
        EXPECT_FALSE(delay->GetObjectiveTask()->HasRoute());
    }
}
} // namespace
