#include "ai/planning/FormationType.h"
#include "ai/planning/RouteRequests.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
// An Axis company on a Delay objective of its own, defending 500 m short of the objective's place.
class DelayFallBackTest : public StaffTest {
protected:
    DelayFallBackTest() : StaffTest(StaffFixture::Ground::Open) {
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

// With enemy known beyond its Delay and none of its own forces along the route there, a delaying
// force falls back along the route; one resting on its way stays at rest.
TEST_F(DelayFallBackTest, ARestingForceIsNotMarchedOffAlongItsDelaysRoute) {
    ScenSideIntel& intel = *company->GetSideIntel();
    intel.SetSize(20, 20);
    intel.AddAt(ScenSideIntel::kEnemyTotal, GridLoc(KSPoint<int32_t>(400, 1300)), 50);
    KSRouteInput request;
    PrepareRouteSearch(request, *company, company->GetLocation(), objective->GetLocation(),
                       task->GetForceGroupValues(false), CKepFloat(1), CKepFloat(1), 0, 0, nullptr);
    KSRouteOutput route;
    for (KSPoint<int32_t> point = company->GetLocation(); point.GetY() <= objective->GetLocation().GetY();
         point = {point.GetX(), point.GetY() + request.GetStepLength()})
        route.GetWayPoints().push_back(point);
    ASSERT_TRUE(route.Evaluate(request));
    objective->GetRoute().SetPath(route);
    for (const int32_t mission : {kTaskRest, kTaskDefend}) {
        SCOPED_TRACE(mission);
        plan->GetMissionTask()->SetTaskType(mission);
        task->SetTaskType(mission);
        const bool fellBack = TaskDoctrine::CheckCurrentTask(*task) == kReassessReplan;
        EXPECT_EQ(fellBack, mission == kTaskDefend);
        EXPECT_EQ(objective->GetFormationType() == kFormationInSitu, !fellBack);
        EXPECT_EQ(company->GetCurrentTask() == task, !fellBack);
    }
}
} // namespace
