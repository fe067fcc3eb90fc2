#include "ai/plans/PlanAdvance.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class PlanAdvanceMoveTest : public PlanDoctrineSuite {
protected:
    static const ScenTask& TaskAt(const ScenMissionPlan& plan, size_t index) {
        return *plan.GetPlanTasks()[index].Get();
    }
};

// A formation moves as one body: one Move of the whole force, a minute from now to the mission's
// end, along a route from where its headquarters stands, with one draw. Round the river's south end
// to the far bank the route is longer, yet no threat lies on it, so the move is not re-routed.
// Of the six companies and the battery moving 2 km east, the fifth company leaves the main route
// for one of its own: its route group's Move is timed as the objective, from now.
TEST_F(PlanAdvanceMoveTest, AFormationMovesAsOneBodyInRouteGroups) {
    struct Case {
        int32_t companies;
        int32_t toX;
        size_t routePoints;
        size_t wholeSubUnits;
        int32_t routeGroupCompany; // -1: no route group
    };
    const Case cases[] = {
        {4, 4000, 21, 4, -1},
        {4, 9000, 74, 4, -1},
        {1, 9000, 173, 1, -1},
        {6, 4000, 21, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.companies << " companies to " << c.toX);
        PlanningFixture::Formation& formation = fixture.AxisWith(c.companies);
        const KSPoint<int32_t> to(c.toX, formation.hq->GetLocation().GetY());
        ScenMissionPlan* plan = fixture.AddPlan(formation.hq, kTaskMove, to);
        RandomDraws draws;
        EXPECT_EQ(PlanAdvance::Instance()->MakePlan(*plan), 0);
        EXPECT_EQ(draws.GetCount(), 1);
        std::vector<SubTask> expected{{kTaskMove, kNoPlanTask, 1, ToEnd(), to}};
        if (c.routeGroupCompany >= 0)
            expected.push_back({kTaskMove, kNoPlanTask, 0, ToEnd(), to});
        ASSERT_EQ(SubTasksOf(*plan), expected);
        EXPECT_EQ(plan->GetCurrentTask(), nullptr);

        const ScenTask& whole = TaskAt(*plan, 0);
        EXPECT_EQ(whole.GetForceGroup()->GetSubject(), formation.hq);
        EXPECT_EQ(whole.GetForceGroup()->GetDirectSubUnits().size(), c.wholeSubUnits);
        const auto& route = whole.GetRoute().GetPoints();
        ASSERT_EQ(route.size(), c.routePoints);
        EXPECT_EQ(route.front(), formation.hq->GetLocation());
        EXPECT_EQ(route.back(), to);
        if (c.routeGroupCompany >= 0) {
            EXPECT_EQ(TaskAt(*plan, 1).GetForceGroup()->GetSubject(),
                      formation.subUnits[static_cast<size_t>(c.routeGroupCompany)]);
        }
    }
}

// On its location the formation defends there and moves nothing.
TEST_F(PlanAdvanceMoveTest, OnItsLocationTheFormationDefends) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskMove, hq->GetLocation());
    EXPECT_EQ(PlanAdvance::Instance()->MakePlan(*plan), 0);
    EXPECT_EQ(SubTasksOf(*plan),
              (std::vector<SubTask>{{kTaskDefend, kNoPlanTask, 1, ToEnd(), hq->GetLocation()}}));
}

// A move with no point to go to finds no route: nothing is made, the plan gives up the mission as
// its current task.
TEST_F(PlanAdvanceMoveTest, WithoutARouteNothingIsMade) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskMove, {4000, 6900});
    plan->GetMissionTask()->SetPoints({});
    EXPECT_EQ(PlanAdvance::Instance()->MakePlan(*plan), kAbandonNoValidRoute);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
    EXPECT_EQ(plan->GetCurrentTask(), nullptr);
}
} // namespace
