#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {

// d = 1000 / (0.33 + 0.67 r), held to 1000..3000.
TEST(FallBackDistanceTest, ShrinksFromThreeKilometresToOneAsTheOddsReachParity) {
    struct Case {
        CKepFloat ratio;
        int32_t metres;
    };
    ScenTask task;
    for (const Case& c : {Case{CKepFloat(), 3000}, Case{FixedRaw(2048), 1503}, Case{CKepFloat(1), 1000},
                          Case{CKepFloat(3), 1000}})
        EXPECT_EQ(TaskDoctrine::GetFallBackDistance(task, 400, c.ratio), c.metres) << c.ratio;
}

// An Axis company defending on a plan of its own to minute 1000 in contact; its superior's next
// look is due at the plan's end.
class WithdrawalTest : public StaffTest {
protected:
    WithdrawalTest() {
        plan = fixture.AddOwnPlan(company, kTaskDefend, company->GetLocation(), 0, 1000,
                                  ScenMissionPlan::kCurrent);
        task = fixture.AddCurrentTask(company, kTaskDefend, plan, 1000);
        company->GetSideIntel()->SetSize(20, 20);
        fixture.SetNow(1);
    }

    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
};

// The staff fixture's map has no ground for a route search, so no Withdraw task can be routed:
// the reason is 5, the task is gone, and the force stays as it was but for moving on from a halt.
TEST_F(WithdrawalTest, AWithdrawalThatCannotBeRoutedLeavesTheForceAsItWasButMovingOn) {
    ScenTask* objective = plan->GetObjectiveTask();
    const KSPoint<int32_t> held{company->GetLocation().GetX(), company->GetLocation().GetY() + 600};
    objective->SetLocation(held);
    objective->SetAssignedForce(fixture.GetAxis().hq);
    company->GetSideIntel()->AddAt(ScenSideIntel::kOwnTotal, GridLoc(held), 50);
    int32_t reason = 0;
    const size_t tasks = plan->GetPlanTasks().size();
    EXPECT_EQ(TaskDoctrine::CreateWithdrawTask(*plan, held, reason, 0), nullptr);
    EXPECT_EQ(reason, 5);
    EXPECT_EQ(plan->GetPlanTasks().size(), tasks);

    company->SetRoutStatus(kRoutHalted);
    const ScenTask* mission = plan->GetMissionTask();
    EXPECT_EQ(TaskDoctrine::WithdrawFromContact(*task), kReassessContinue);
    EXPECT_EQ(plan->GetMissionTask(), mission);
    EXPECT_EQ(company->GetRoutStatus(), kRoutNormal);
    EXPECT_EQ(company->GetReactionStatus(), kReactionNone);
}

// A company of the four-company headquarters on open ground, defending where it stands in a plan
// whose objective is its headquarters' task at the headquarters' place, 300 m off.
class WithdrawalOnOpenGroundTest : public PlanDoctrineSuite {
protected:
    WithdrawalOnOpenGroundTest() {
        fixture.StampIntelligence();
        plan = fixture.AddPlan(company, kTaskDefend, company->GetLocation());
        objective = plan->GetObjectiveTask();
        objective->SetLocation(hq->GetLocation());
        objective->SetAssignedForce(hq);
        objective->SetFormationType(kFormationInSitu);
        task = plan->GetMissionTask();
        company->SetCurrentTask(task);
    }

    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenRealForce* company = fixture.AxisWith(4).subUnits[0];
    ScenMissionPlan* plan = nullptr;
    ScenTask* objective = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(WithdrawalOnOpenGroundTest, AForceFallsBackOntoAFriendlyObjectiveClearOfTheEnemy) {
    ASSERT_EQ(TaskDoctrine::WithdrawFromContact(*task), kReassessReplan);
    const ScenTask* withdrawal = plan->GetMissionTask();
    ASSERT_EQ(withdrawal->GetTaskType(), kTaskWithdraw);
    EXPECT_EQ(withdrawal->GetLocation(), hq->GetLocation());
    EXPECT_EQ(company->GetReactionStatus(), kReactionWithdrawing);
    EXPECT_EQ(objective->GetFormationType(), kFormationUnspecified);
    EXPECT_EQ(withdrawal->GetCasualtyLevel(),
              std::min(objective->GetCasualtyLevel() + FixedRaw(819), CKepFloat(1)));
    EXPECT_EQ(withdrawal->GetEndTime(), objective->GetEndTime());
}

// However long the fall-back would take, the withdrawal ends with its objective, which ends in five
// minutes: the plan's tasks keep within it.
TEST_F(WithdrawalOnOpenGroundTest, AWithdrawalLongerThanItsObjectiveEndsWithIt) {
    const KSDateTime end = fixture.GetRoot().GetCurrentTime() + KSDuration(5);
    objective->SetEndMinutes(end);
    task->SetEndMinutes(end);
    ASSERT_EQ(TaskDoctrine::WithdrawFromContact(*task), kReassessReplan);
    const ScenTask* withdrawal = plan->GetMissionTask();
    ASSERT_EQ(withdrawal->GetTaskType(), kTaskWithdraw);
    EXPECT_EQ(withdrawal->GetEndTime(), end);
    EXPECT_TRUE(plan->CheckTaskTimes());
}

// A company that withdraws beside the map's west edge, its headquarters on the edge itself, draws
// among equally good cells of friendly ground, some on the edge column (seeds 1 and 6): whichever
// it draws, its fall-back point keeps a cell of the grid off every edge.
TEST(WithdrawalNearTheEdge, AFallBackPointKeepsACellOffTheMapsEdge) {
    for (int32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        PlanningFixture fixture;
        fixture.SetNowAt(0, 6);
        PlanningFixture::Formation& formation = fixture.AxisWith(4);
        ScenRealForce* company = formation.subUnits[0];
        formation.hq->SetLocation({150, 3000});
        company->SetLocation({450, 3000});
        fixture.StampIntelligence();
        ScenMissionPlan* plan = fixture.AddPlan(company, kTaskDefend, company->GetLocation());
        ScenTask* task = plan->GetMissionTask();
        company->SetCurrentTask(task);
        KSRandom::Seed(seed);
        ASSERT_EQ(TaskDoctrine::WithdrawFromContact(*task), kReassessReplan);
        const KSPoint<int32_t> point = plan->GetMissionTask()->GetLocation();
        const int32_t edge = PlanningFixture::kMapSize - PlanningFixture::kGridCell;
        EXPECT_GE(point.GetX(), PlanningFixture::kGridCell);
        EXPECT_GE(point.GetY(), PlanningFixture::kGridCell);
        EXPECT_LE(point.GetX(), edge);
        EXPECT_LE(point.GetY(), edge);
    }
}

// A rallying force at the start of its route falls back and defends (the plan ends) while its
// progress is within the highest index, and goes on once beyond it.
TEST_F(WithdrawalOnOpenGroundTest, ARoutedForceBeyondTheHighestRouteIndexIsNotSentBack) {
    KSRouteOutput path;
    const KSPoint<int32_t> from = company->GetLocation();
    ASSERT_TRUE(
        ScenRoute::BuildStraightPath(company, path, from, {from.GetX() + 2000, from.GetY()}, nullptr));
    task->SetRoutePath(path);
    ASSERT_EQ(task->GetRoute().GetCurrentIndex(), 0);
    EXPECT_EQ(TaskDoctrine::FallBackAlongRoute(*task, -1), kReassessContinue);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(TaskDoctrine::FallBackAlongRoute(*task, 20), kReassessReplan);
    EXPECT_EQ(company->GetReactionStatus(), kReactionBunkeringDown);
}
} // namespace
