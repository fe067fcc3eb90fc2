#include "ai/planning/FormationType.h"
#include "ai/plans/PlanAdvance.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

namespace {
// The four-company headquarters stands at (2000, 6900), its companies in a row 300 m behind it
// from x = 1700; the one at 2000, nearest, leads and stays with it.
class PlanRouteGroupsTest : public ::testing::Test {
protected:
    PlanRouteGroupsTest() : formation(fixture.AxisWith(4)) {}

    ScenMissionPlan* MoveTo(const KSPoint<int32_t>& objective) {
        return fixture.AddPlan(formation.hq, kTaskMove, objective);
    }

    // The route groups of the plan's march in Vee, planned without a draw.
    bool PlanVeeRoute(ScenMissionPlan& plan, RouteGroupList& groups) {
        ScenTask& task = *plan.GetMissionTask();
        task.SetFormationType(kFormationVee);
        RandomDraws draws;
        const bool split = doctrine.PlanRoute(plan, task, *task.GetForceGroupValues(true), groups, nullptr);
        EXPECT_EQ(draws.GetCount(), 0);
        return split;
    }

    PlanningFixture fixture;
    PlanningFixture::Formation& formation;
    const PlanDoctrine& doctrine = *PlanAdvance::Instance();
};

// Moving in Vee, the formation is 2176 m wide and deep. Two companies already at the objective
// split off and, standing together, merge; one more than twice that far away splits off alone; the
// lead stays.
TEST_F(PlanRouteGroupsTest, SubUnitsAtTheObjectiveOrFarOffTakeRoutesOfTheirOwn) {
    const KSPoint<int32_t> objective(5000, 7000);
    formation.subUnits[2]->SetLocation({4950, 7000});
    formation.subUnits[3]->SetLocation({4950, 7000});
    formation.subUnits[0]->SetLocation({500, 11900});
    ScenMissionPlan* plan = MoveTo(objective);
    ScenTask& task = *plan->GetMissionTask();
    RouteGroupList groups;
    EXPECT_TRUE(PlanVeeRoute(*plan, groups));
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].group->GetSubject(), formation.subUnits[0]);
    const ScenForceGroup& together = *groups[1].group;
    EXPECT_TRUE(together.Contains(formation.subUnits[2]));
    EXPECT_TRUE(together.Contains(formation.subUnits[3]));
    const ScenForceGroup& main = *task.GetForceGroup();
    EXPECT_TRUE(main.Contains(formation.hq));
    EXPECT_TRUE(main.Contains(formation.subUnits[1]));
    for (size_t index : {0U, 2U, 3U})
        EXPECT_FALSE(main.Contains(formation.subUnits[index])) << index;

    doctrine.MakeRouteGroupTasks(*plan, groups, PlanDoctrine::kMissionTaskType, KSDateTime(), nullptr);
    ASSERT_EQ(plan->GetPlanTasks().size(), 2U);
    for (const auto& entry : plan->GetPlanTasks()) {
        const ScenTask* made = entry.Get();
        EXPECT_EQ(made->GetTaskType(), kTaskMove);
        EXPECT_EQ(made->GetLocation(), objective);
        EXPECT_EQ(made->GetStartTime(), plan->GetObjectiveTask()->GetStartTime());
        EXPECT_EQ(made->GetEndTime(), plan->GetObjectiveTask()->GetEndTime());
    }
    EXPECT_EQ(plan->GetPlanTasks()[1].Get()->GetForceGroup()->GetSubject(), together.GetSubject());
}

// A mission that ends before its objective, as a march's own estimate ends it, takes its route
// groups' tasks no further than itself.
TEST_F(PlanRouteGroupsTest, ARouteGroupsTaskEndsWithItsMission) {
    formation.subUnits[0]->SetLocation({500, 11900});
    ScenMissionPlan* plan = MoveTo({5000, 7000});
    RouteGroupList groups;
    ASSERT_TRUE(PlanVeeRoute(*plan, groups));
    const KSDateTime missionEnd = plan->GetObjectiveTask()->GetEndTime() - KSDuration(30);
    plan->GetMissionTask()->SetEndMinutes(missionEnd);

    doctrine.MakeRouteGroupTasks(*plan, groups, PlanDoctrine::kMissionTaskType, KSDateTime(), nullptr);
    ASSERT_FALSE(plan->GetPlanTasks().empty());
    for (const auto& entry : plan->GetPlanTasks())
        EXPECT_EQ(entry.Get()->GetEndTime(), missionEnd);
    EXPECT_TRUE(plan->CheckTaskTimes());
}

TEST_F(PlanRouteGroupsTest, SubUnitsCloseToTheHeadquartersStayWithIt) {
    ScenMissionPlan* plan = MoveTo({5000, 7000});
    ScenTask& task = *plan->GetMissionTask();
    RouteGroupList groups;
    RandomDraws draws;
    EXPECT_FALSE(doctrine.PlanRoute(*plan, task, *task.GetForceGroupValues(true), groups, nullptr));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(draws.GetCount(), 0);
    for (ScenRealForce* company : formation.subUnits)
        EXPECT_TRUE(task.GetForceGroup()->Contains(company));
}

// A company ahead, between 0.75 and 2 times the formation's extent away, goes its own way when one
// draw falls below its chance: its 1800 m to the headquarters over its 5400 m to the objective,
// times the route query's rate 2.0 and 1.25 for a commander rated 1.0, is 3412.
TEST_F(PlanRouteGroupsTest, AMiddleDistanceIsDecidedByOneDraw) {
    struct Case {
        int32_t draw;
        size_t groups;
    };
    for (const Case& c : {Case{3411, 1U}, Case{3412, 0U}}) {
        SCOPED_TRACE(c.draw);
        formation.subUnits[3]->SetLocation({2000, 5100});
        ScenMissionPlan* plan = MoveTo({5000, 9500});
        ScenTask& task = *plan->GetMissionTask();
        task.SetFormationType(kFormationVee);
        RouteGroupList groups;
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        doctrine.PlanRoute(*plan, task, *task.GetForceGroupValues(true), groups, nullptr);
        EXPECT_EQ(draws.GetCount(), 1);
        EXPECT_EQ(groups.size(), c.groups);
    }
}

TEST_F(PlanRouteGroupsTest, AGroupWithoutSubjectHasNoRouteGroups) {
    ScenMissionPlan* plan = MoveTo({5000, 7000});
    ScenTask& task = *plan->GetMissionTask();
    const ForceGroupValues values = *task.GetForceGroupValues(true);
    task.GetForceGroup()->Clear();
    RouteGroupList groups;
    EXPECT_FALSE(doctrine.PlanRoute(*plan, task, values, groups, nullptr));
    EXPECT_TRUE(groups.empty());
    doctrine.MakeRouteGroupTasks(*plan, {{0, CPtr<ScenForceGroup>(new ScenForceGroup)}},
                                 PlanDoctrine::kMissionTaskType, KSDateTime(), nullptr);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
}

TEST_F(PlanRouteGroupsTest, AFormationWithoutSubUnitsHasNoRouteGroups) {
    ScenMissionPlan* plan = fixture.AddPlan(formation.subUnits[0], kTaskMove, {5000, 7000});
    ScenTask& task = *plan->GetMissionTask();
    RouteGroupList groups;
    EXPECT_FALSE(doctrine.PlanRoute(*plan, task, *task.GetForceGroupValues(true), groups, nullptr));
    EXPECT_TRUE(groups.empty());
}
} // namespace
