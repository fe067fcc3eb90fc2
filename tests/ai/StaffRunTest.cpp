#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanHold.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/OpenGroundMap.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A foot company of the Axis on open ground, its tasks carried out by the task doctrines.
class StaffRunTest : public ::testing::Test {
protected:
    StaffRunTest() {
        KSRandom::Seed(7);
        company->SetLocation({200, 200});
        EstabForce::Figures figures;
        figures.movementClass = kMovementFoot;
        figures.speeds = {CKepFloat(6), CKepFloat(4)};
        figures.personnel = 100;
        company->SetEstabForce(fixture.AddTemplate(figures));
    }

    StaffFixture fixture;
    OpenGroundMap ground{20, 20};
    ScopedScenarioMap inUse{fixture.GetRoot(), ground.GetMap()};
    ScenRealForce* company = fixture.GetAxis().companies[0];
};

// 2 km off, at the far corner of the map.
const KSPoint<int32_t> kTarget{1400, 1800};

// A company's Move task two kilometres off marches there minute by minute and ends with its time;
// the company then holds in place where it stands until a minute before its next task, which then
// runs.
TEST_F(StaffRunTest, ACompanyMarchesArrivesAndHoldsUntilItsNextTask) {
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(company, kTaskDefend, kTarget, 0, 600, ScenMissionPlan::kCurrent);
    ScenTask* move = StaffFixture::AddPlanTask(plan, company, kTaskMove, kTarget, 0, 120);
    ScenTask* defend = StaffFixture::AddPlanTask(plan, company, kTaskDefend, kTarget, 150, 600);
    company->GetPlanScheduling().Replan(0, 1);
    ASSERT_EQ(company->GetCurrentTask(), move);

    int32_t arrival = -1;
    int32_t lastDistance = 1 << 30;
    const ScenTask* hold = nullptr;
    for (int32_t minute = 1; minute <= 160; ++minute) {
        fixture.RunMinutes(1);
        const ScenTask* current = company->GetCurrentTask();
        ASSERT_NE(current, nullptr) << minute;
        const int32_t distance = (kTarget - company->GetLocation()).GetLength();
        if (minute < 120) {
            EXPECT_EQ(current, move) << minute;
            EXPECT_LE(distance, lastDistance) << minute;
            if (arrival < 0 && distance == 0)
                arrival = minute;
        } else if (minute < 149) {
            hold = current;
            EXPECT_EQ(current->GetTaskType(), kTaskHold) << minute;
            EXPECT_EQ(move->GetStatus(), kTaskCompleted);
        } else {
            EXPECT_EQ(current, defend) << minute;
        }
        lastDistance = distance;
    }
    EXPECT_EQ(arrival, 73);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->GetStartTime(), StaffFixture::AtMinute(121));
    EXPECT_EQ(hold->GetEndTime(), StaffFixture::AtMinute(149));
    EXPECT_EQ(hold->GetFormationType(), kFormationInSitu);
    EXPECT_EQ(hold->GetLocation(), kTarget);
    EXPECT_EQ(hold->GetStatus(), kTaskCompleted);
    EXPECT_EQ(defend->GetStatus(), kTaskCurrent);
}

// A Move mission started again once it is done would re-plan itself from its own pass for ever,
// were the move planned again; the plan doctrine has the company defend where it arrived.
TEST_F(StaffRunTest, AMoveMissionStartedAgainOnArrivalDoesNotRePlanForEver) {
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(company, kTaskMove, kTarget, 0, 600, ScenMissionPlan::kCurrent);
    plan->AddTask(plan->GetMissionTask());
    company->GetPlanScheduling().Replan(0, 1);
    fixture.RunMinutes(100);
    EXPECT_EQ(company->GetLocation(), kTarget);
    ASSERT_NE(company->GetCurrentTask(), nullptr);
    EXPECT_EQ(company->GetCurrentTask()->GetTaskType(), kTaskDefend);
    EXPECT_EQ(company->GetCurrentTask()->GetLocation(), kTarget);
}

// A march that takes longer than the objective allows ends with the objective all the same: a plan's
// tasks lie within its objective, and the company's next orders take the march on from there.
TEST_F(StaffRunTest, AMarchLongerThanItsObjectiveEndsWithTheObjective) {
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(company, kTaskDefend, kTarget, 0, 20, ScenMissionPlan::kCurrent);
    EXPECT_EQ(PlanHold::Instance()->StartMoveTask(*plan), 0);
    const ScenTask* move = plan->GetMissionTask();
    ASSERT_NE(move, nullptr);
    ASSERT_EQ(move->GetTaskType(), kTaskMove);
    EXPECT_EQ(move->GetEndTime(), plan->GetObjectiveTask()->GetEndTime());
    EXPECT_TRUE(plan->CheckTaskTimes());
}
} // namespace
