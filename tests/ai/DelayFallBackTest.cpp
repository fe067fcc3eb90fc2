#include "ai/planning/FormationType.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// An Axis company on a Delay objective of its own, defending 500 m short of the objective's place.
class DelayFallBackTest : public StaffTest {
protected:
    DelayFallBackTest() {
        plan = fixture.AddOwnPlan(company, kTaskDelay, company->GetLocation(), 0, 1000,
                                  ScenMissionPlan::kCurrent);
        objective = plan->GetObjectiveTask();
        objective->SetLocation({company->GetLocation().GetX(), company->GetLocation().GetY() + 500});
        objective->SetFormationType(kFormationInSitu);
        plan->GetMissionTask()->SetTaskType(kTaskDefend);
        task = fixture.AddCurrentTask(company, kTaskDefend, plan, 1000);
    }

    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenMissionPlan* plan = nullptr;
    ScenTask* objective = nullptr;
    ScenTask* task = nullptr;
};

TEST_F(DelayFallBackTest, ADelayObjectiveWithoutARouteNeverFallsBack) {
    ASSERT_FALSE(objective->HasRoute());
    RandomDraws draws;
    EXPECT_EQ(TaskDoctrine::CheckDelayFallBack(*task), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(objective->GetFormationType(), kFormationInSitu);
}

// Falling back always replans, and the objective held in place leaves its formation to the next
// plan.
TEST_F(DelayFallBackTest, FallingBackFreesTheObjectiveFromItsInSituFormation) {
    EXPECT_EQ(TaskDoctrine::WithdrawToDelayLine(*task, kNullLocation), kReassessReplan);
    EXPECT_EQ(objective->GetFormationType(), kFormationUnspecified);
}

// A fall-back whose next line lies where the force stands defends there until the Delay objective
// ends; no travel shortens it.
TEST_F(DelayFallBackTest, AFallBackOntoTheForcesGroundDefendsUntilTheObjectiveEnds) {
    objective->SetLocation(company->GetLocation());
    objective->SetEndMinutes(StaffFixture::AtMinute(900));
    EXPECT_EQ(TaskDoctrine::WithdrawToDelayLine(*task, kNullLocation), kReassessReplan);
    const auto& tasks = plan->GetPlanTasks();
    const auto fallBack = std::find_if(
        tasks.begin(), tasks.end(), [this](const auto& entry) { return entry.Get() && entry.Get() != task; });
    ASSERT_NE(fallBack, tasks.end());
    EXPECT_EQ(fallBack->Get()->GetTaskType(), kTaskDefend);
    EXPECT_EQ(fallBack->Get()->GetLocation(), company->GetLocation());
    EXPECT_EQ(fallBack->Get()->GetEndTime(), objective->GetEndTime());
}
} // namespace
