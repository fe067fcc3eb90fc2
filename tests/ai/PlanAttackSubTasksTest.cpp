#include "ai/plans/PlanAttack.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
class PlanAttackSubTasksTest : public PlanDoctrineSuite {};

int32_t CountOnMap(const PlanningFixture::Formation& formation) {
    return static_cast<int32_t>(std::count_if(formation.subUnits.begin(), formation.subUnits.end(),
                                              [](const ScenRealForce* force) { return force->IsOnMap(); }));
}

// Each attacking headquarters stands 5 km from its objective; the six companies attack beside
// their battery.
TEST_F(PlanAttackSubTasksTest, TheAttackersStandFiveKilometresFromTheirObjectives) {
    for (const int32_t onMap : {0, 2, 4, 6}) {
        SCOPED_TRACE(onMap);
        ScenMissionPlan* plan = fixture.AddAttackPlan(onMap, {kTaskAttack, std::nullopt, std::nullopt});
        const ScenTask& objective = *plan->GetObjectiveTask();
        EXPECT_EQ((objective.GetLocation() - plan->GetForce()->GetLocation()).GetLength(), 5000);
        EXPECT_EQ(CountOnMap(fixture.AttackerWith(onMap)), onMap == 6 ? 7 : onMap);
        EXPECT_EQ(objective.GetEndTime(), fixture.GetRoot().GetEndTime());
        EXPECT_FALSE(objective.HasHHourWindow());
        EXPECT_EQ(objective.GetFirstPoint(), kNullLocation);
    }
}

TEST_F(PlanAttackSubTasksTest, AnOrderMayNameAnHHourAndAFormingUpPoint) {
    ScenMissionPlan* plan = fixture.AddAttackPlan(2, {kTaskProbe, 90, KSPoint<int32_t>(4000, 6000)});
    for (const ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()}) {
        EXPECT_TRUE(task->HasHHourWindow());
        EXPECT_EQ(task->GetObjectiveTime(), fixture.GetRoot().GetCurrentTime() + KSDuration(90));
        EXPECT_EQ(task->GetFirstPoint(), KSPoint<int32_t>(4000, 6000));
        EXPECT_EQ(task->GetTaskType(), kTaskProbe);
    }
    EXPECT_TRUE(plan->IsObjectiveTaskOwn());
}

TEST_F(PlanAttackSubTasksTest, AFollowOnAttackIsTheSuperiorsAndNamesAFormingUpPoint) {
    ScenMissionPlan* plan = fixture.AddFollowOnPlan(4, kTaskAttack, {4000, 8000});
    EXPECT_FALSE(plan->IsObjectiveTaskOwn());
    EXPECT_TRUE(plan->GetForce()->ReportsToPlayer());
    EXPECT_EQ(plan->GetObjectiveTask()->GetFirstPoint(), KSPoint<int32_t>(4000, 8000));
}
} // namespace
