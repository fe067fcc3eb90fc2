#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {
// The Axis headquarters defends at (400, 1000) with its battery, whose guns cannot bombard, on a
// support task of the plan.
class SupportPositionsTest : public StaffTest {
protected:
    SupportPositionsTest() {
        plan = fixture.AddOwnPlan(axis.hq, kTaskDefend, kSupported, 0, 1000, ScenMissionPlan::kCurrent);
        task = fixture.AddCurrentTask(axis.hq, kTaskDefend, plan, 1000);
        support =
            StaffFixture::AddPlanTask(plan, axis.battery, kTaskDefend, axis.battery->GetLocation(), 0, 1000);
        support->GetForceGroup()->SetForceAlone(axis.battery);
        support->SetPlanTaskType(0);
    }

    inline static const KSPoint<int32_t> kSupported{400, 1000};
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
    ScenTask* support = nullptr;
};

// Without reach, r1 = 0: out of contact the battery stays only nearer than 500 m to the supported
// place. The one draw is the supported task's facing, taken at random with no enemy known.
TEST_F(SupportPositionsTest, GunsWithoutReachStayOnlyWithinHalfAKilometre) {
    ASSERT_EQ(support->GetForceGroupValues(false)->maxBombardRange, 0);
    axis.battery->SetLocation({kSupported.GetX(), kSupported.GetY() + 499});
    support->SetLocation(axis.battery->GetLocation());
    support->GetSituation(false);
    RandomDraws draws;
    EXPECT_EQ(TaskDoctrine::CheckSupportPositions(*task), kReassessContinue);
    EXPECT_EQ(support->GetLocation(), axis.battery->GetLocation());
    EXPECT_EQ(draws.GetCount(), 1);
}

// The six-company headquarters on open ground holds where it stands; its battery, whose guns
// cannot bombard, supports it from where it stands.
class SupportUnderFireTest : public PlanDoctrineSuite {
protected:
    SupportUnderFireTest() {
        fixture.StampIntelligence();
        plan = fixture.AddPlan(hq, kTaskDefend, hq->GetLocation());
        task = plan->GetMissionTask();
        hq->SetCurrentTask(task);
        support =
            hq->GetPlanScheduling().CreateTask(battery, kTaskDefend, plan, ScenTask::kClassOwnsFormation);
        support->GetForceGroup()->SetForceAlone(battery);
        support->SetLocation(battery->GetLocation());
        support->SetPlanTaskType(0);
    }

    ScenRealForce* hq = fixture.AxisWith(6).hq;
    ScenRealForce* battery = fixture.AxisWith(6).subUnits.back();
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
    ScenTask* support = nullptr;
};

// Under fire the battery looks for a new place however near it stands; without reach no place
// lies between the 3000 m stand-off and its reach of 0, so the choice is where it stands and
// nothing changes.
TEST_F(SupportUnderFireTest, GunsUnderFireStayOnlyWhenTheChoiceIsWhereTheyStand) {
    ASSERT_EQ(support->GetForceGroupValues(false)->maxBombardRange, 0);
    support->GetSituation(false).groupUnderFireA = true;
    const KSDateTime changed = support->GetChangeTime();
    EXPECT_EQ(TaskDoctrine::CheckSupportPositions(*task), kReassessContinue);
    EXPECT_EQ(support->GetLocation(), battery->GetLocation());
    EXPECT_EQ(support->GetChangeTime(), changed);
}
} // namespace
