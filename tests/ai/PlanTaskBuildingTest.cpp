#include "ai/plans/PlanHold.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Before first light, so that the force plans rather than rests.
class PlanTaskBuildingTest : public ::testing::Test {
protected:
    PlanTaskBuildingTest() : hq(fixture.AxisWith(2).hq) { fixture.SetNowAt(0, 6); }

    // The plan's listed task of the type, or null.
    static const ScenTask* Listed(const ScenMissionPlan& plan, int32_t type) {
        for (const auto& entry : plan.GetPlanTasks())
            if (entry.Get() && entry.Get()->GetTaskType() == type)
                return entry.Get();
        return nullptr;
    }

    KSDateTime NextMinute() { return fixture.GetRoot().GetCurrentTime() + KSDuration(1); }

    PlanningFixture fixture;
    ScenRealForce* hq;
    const PlanDoctrine& doctrine = *PlanHold::Instance();
};

TEST_F(PlanTaskBuildingTest, ADefenceWithNothingGivenIsWhereTheForceStandsUntilTheObjectiveEnds) {
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskHold, {5000, 5000});
    EXPECT_EQ(doctrine.StartDefendTask(*plan, nullptr, kNullLocation, KSDuration(0)), 0);
    const ScenTask* defence = Listed(*plan, kTaskDefend);
    ASSERT_NE(defence, nullptr);
    EXPECT_EQ(defence->GetLocation(), hq->GetLocation());
    EXPECT_EQ(defence->GetStartTime(), NextMinute());
    EXPECT_EQ(defence->GetEndTime(), plan->GetObjectiveTask()->GetEndTime());
    EXPECT_EQ(defence->GetObjectiveTime(), defence->GetStartTime());
    EXPECT_EQ(defence->GetForceGroup()->GetSubject(), hq);
}

// A duration makes the defence end with the objective at the earliest.
TEST_F(PlanTaskBuildingTest, ADefenceAtAPointForADurationEndsNoEarlierThanTheObjective) {
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskHold, {5000, 5000});
    plan->GetObjectiveTask()->SetEndMinutes(PlanningFixture::At(0, 12));
    EXPECT_EQ(doctrine.StartDefendTask(*plan, nullptr, {2600, 4000}, KSDuration(600)), 0);
    const ScenTask* defence = Listed(*plan, kTaskDefend);
    ASSERT_NE(defence, nullptr);
    EXPECT_EQ(defence->GetLocation(), KSPoint<int32_t>(2600, 4000));
    EXPECT_EQ(defence->GetEndTime(), NextMinute() + KSDuration(600));
}

// The Move doctrine estimates no time for the whole task, so the move lasts as the objective.
TEST_F(PlanTaskBuildingTest, AMoveWithoutAnEstimateEndsWithTheObjective) {
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskHold, {5000, 5000});
    plan->GetMissionTask()->AddPoint({5000, 7000});
    const CKepVector<KSPoint<int32_t>> points = plan->GetMissionTask()->GetPoints();
    ASSERT_EQ(points.size(), 2U);
    EXPECT_EQ(doctrine.StartMoveTask(*plan), 0);
    const ScenTask* move = Listed(*plan, kTaskMove);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetPoints(), points);
    EXPECT_EQ(move->GetFormationType(), 11);
    EXPECT_EQ(move->GetStartTime(), NextMinute());
    EXPECT_EQ(move->GetEndTime(), plan->GetObjectiveTask()->GetEndTime());
}

// The started group task becomes the plan's mission task, which its doctrine then plans: here a
// defence beside the headquarters, held in place.
TEST_F(PlanTaskBuildingTest, AGroupTaskTakesItsRouteAndMovesAtMaximumRate) {
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskHold, {5000, 5000});
    const KSPoint<int32_t> beside(hq->GetLocation().GetX() + 100, hq->GetLocation().GetY());
    KSRouteOutput route;
    route.GetWayPoints().push_back(hq->GetLocation());
    route.GetWayPoints().push_back(beside);
    ScenRealForce* company = fixture.AxisWith(2).subUnits[0];
    ScenForceGroup& group = *fixture.AddWholeGroup(company);
    EXPECT_EQ(
        doctrine.StartGroupTask(*plan, kTaskDefend, beside, PlanningFixture::At(0, 15), true, route, group),
        0);
    ScenTask* task = plan->GetMissionTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetTaskType(), kTaskDefend);
    EXPECT_EQ(task->GetForceGroup()->GetSubject(), company);
    EXPECT_EQ(task->GetLocation(), beside);
    EXPECT_EQ(task->GetStartTime(), NextMinute());
    EXPECT_EQ(task->GetObjectiveTime(), NextMinute());
    EXPECT_EQ(task->GetEndTime(), PlanningFixture::At(0, 15));
    EXPECT_EQ(task->GetMoveRate(), 0);
    EXPECT_FALSE(task->GetFullDepth());
    EXPECT_EQ(task->GetRoute().GetPath(true).GetWayPoints(), route.GetWayPoints());
}

// The river is impassable from the north edge down to 10 km: a path goes round its southern end,
// but none starts in it; a task without a force has no path.
TEST_F(PlanTaskBuildingTest, ADirectPathRunsRoundTheRiver) {
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskMove, {8000, 4200});
    const ScenTask& task = *plan->GetMissionTask();
    EXPECT_TRUE(PlanDoctrine::CanBuildDirectPath(task, 0, hq->GetLocation()));
    EXPECT_TRUE(PlanDoctrine::CanBuildDirectPath(task, 0, {5000, 4200}));
    EXPECT_FALSE(PlanDoctrine::CanBuildDirectPath(task, 0, {6150, 4200}));
    ScenTask& loose = *fixture.AddTask(kTaskMove);
    EXPECT_FALSE(PlanDoctrine::CanBuildDirectPath(loose, 0, {5000, 4200}));
}

// Nearer means strictly nearer: equals keep no order.
TEST(PlanNearerOrderTest, CellsAndForcesCompareByDistanceToTheReference) {
    const CellNearerOrder nearer{{10, 10}};
    EXPECT_TRUE(nearer({11, 10}, {12, 10}));
    EXPECT_FALSE(nearer({12, 10}, {11, 10}));
    EXPECT_FALSE(nearer({11, 10}, {10, 11}));
}

// Route steps are 118 m on 100 m terrain cells, so every third point is looked at (300 m cells):
// within 1000 m that is points 0, 3 and 6, one draw each until one is seen. From deep in the wood
// none is to high draws.
TEST_F(PlanTaskBuildingTest, ARouteIsLookedAtAboutOneGridCellApart) {
    KSRouteOutput route;
    for (int32_t index = 0; index < 20; ++index)
        route.GetWayPoints().push_back({1000 + 118 * index, 2000});
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(3, [](const auto& made) {
        return std::all_of(made.begin(), made.end(), [](int32_t draw) { return draw > 4000; });
    }));
    EXPECT_FALSE(PlanDoctrine::IsRouteVisibleFrom({3450, 3450}, route, 1000));
    EXPECT_EQ(draws.GetCount(), 3);
    draws.ResetCount();
    RandomDraws::SetNextDraw(0);
    EXPECT_TRUE(PlanDoctrine::IsRouteVisibleFrom({1000, 2300}, route, 1000));
    EXPECT_EQ(draws.GetCount(), 1);
}

TEST_F(PlanTaskBuildingTest, ARouteWatchedFromNowhereAlongItIsNotSeen) {
    KSRouteOutput route;
    for (int32_t x = 2000; x < 3000; x += 100)
        route.GetWayPoints().push_back({x, 2000});
    RandomDraws draws;
    EXPECT_FALSE(PlanDoctrine::IsRouteVisibleFrom({2000, 2500}, route, 0));
    EXPECT_EQ(draws.GetCount(), 0);
}
} // namespace
