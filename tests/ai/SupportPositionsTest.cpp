#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/forces/ForceGroupValues.h"
#include "tests/ai/StaffTest.h"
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
// place.
TEST_F(SupportPositionsTest, GunsWithoutReachStayOnlyWithinHalfAKilometre) {
    ASSERT_EQ(support->GetForceGroupValues(false)->maxBombardRange, 0);
    axis.battery->SetLocation({kSupported.GetX(), kSupported.GetY() + 499});
    support->SetLocation(axis.battery->GetLocation());
    support->GetSituation(false);
    RandomDraws draws;
    EXPECT_EQ(TaskDoctrine::CheckSupportPositions(*task), kReassessContinue);
    EXPECT_EQ(support->GetLocation(), axis.battery->GetLocation());
    EXPECT_EQ(draws.GetCount(), 0);
}
} // namespace
