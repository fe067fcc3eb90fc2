#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanAttack.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"

#include <gtest/gtest.h>

namespace {
const PlanAttack& ObjectivePlanner() {
    return *PlanAttack::Instance();
}

// The fire base lies 1.2 times the forming-up offset out from the objective, each coordinate
// rounded down.
TEST(PlanAttackFireBaseTest, TheFireBaseLiesAFifthBeyondTheFormingUpPoint) {
    const KSPoint<int32_t> objective{5000, 5000};
    struct Case {
        KSSize<int32_t> offset;
        KSSize<int32_t> fireBase;
    };
    const Case cases[] = {{{1000, -500}, {1199, -600}}, {{300, -1}, {359, -2}}, {{0, 0}, {0, 0}}};
    for (const Case& c : cases) {
        KSPoint<int32_t> formingUp = objective;
        formingUp += c.offset;
        KSPoint<int32_t> expected = objective;
        expected += c.fireBase;
        EXPECT_EQ(PlanAttack::GetFireBeyondFormingUp(objective, formingUp), expected) << c.offset.GetCX();
    }
}

class PlanAttackObjectiveTest : public PlanDoctrineSuite {
protected:
    PlanAttackObjectiveTest() {
        formation = &fixture.AxisWith(2);
        plan = fixture.AddPlan(formation->hq, kTaskAttack, {5000, 4200});
    }

    ScenTask* AddTask(int32_t planTaskType, int32_t endMinutes) {
        ScenTask* task = formation->hq->GetPlanScheduling().CreateTask(formation->hq, kTaskMove, plan, 0);
        task->SetPlanTaskType(planTaskType);
        task->SetEndMinutes(fixture.GetRoot().GetCurrentTime() + KSDuration(endMinutes));
        return task;
    }

    PlanningFixture::Formation* formation = nullptr;
    ScenMissionPlan* plan = nullptr;
};

// Only tasks with an attack role count, and a tie keeps the first.
TEST_F(PlanAttackObjectiveTest, TheLastTaskIsTheFirstToEndLatestAmongThoseWithARole) {
    ScenTask* first = AddTask(1, 30);
    EXPECT_EQ(ObjectivePlanner().ChainTasksAndFindLast(*plan), first);
    AddTask(0, 500);
    ScenTask* latest = AddTask(4, 90);
    AddTask(3, 90);
    EXPECT_EQ(ObjectivePlanner().ChainTasksAndFindLast(*plan), latest);
}

TEST_F(PlanAttackObjectiveTest, WithoutARoleThereIsNoLastTask) {
    AddTask(0, 30);
    EXPECT_EQ(ObjectivePlanner().ChainTasksAndFindLast(*plan), nullptr);
}

// The attack's mission task gives way to a Defend task at the objective, timed from a minute from
// now to the objective's end, and the whole force defends.
TEST_F(PlanAttackObjectiveTest, AHeldObjectiveIsDefendedByTheWholeForce) {
    ScenTask* objective = plan->GetObjectiveTask();
    objective->SetPriority(CKepFloat(2));
    ObjectivePlanner().ConvertToDefence(*plan);
    const ScenTask* mission = plan->GetMissionTask();
    ASSERT_NE(mission, nullptr);
    const KSDateTime now = fixture.GetRoot().GetCurrentTime();
    EXPECT_EQ(mission->GetTaskType(), kTaskDefend);
    EXPECT_EQ(mission->GetLocation(), objective->GetLocation());
    EXPECT_EQ(mission->GetStartTime(), now + KSDuration(1));
    EXPECT_EQ(mission->GetObjectiveTime(), mission->GetStartTime());
    EXPECT_EQ(mission->GetEndTime(), objective->GetEndTime());
    EXPECT_EQ(mission->GetPriority(), CKepFloat(2));
    EXPECT_EQ(mission->GetForceGroup()->GetSubject(), formation->hq);
    const std::vector<SubTask> tasks = SubTasksOf(*plan);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].type, kTaskDefend);
    EXPECT_EQ(tasks[0].location, objective->GetLocation());
}
} // namespace

namespace {
// When the last task of a player's attack ends with the HQ on its objective, the attack's staff
// turns the plan into the objective's defence.
TEST_F(PlanAttackObjectiveTest, APlayersAttackEndingOnItsObjectiveTurnsIntoItsDefence) {
    ScenMissionPlan* attack = fixture.AddFollowOnPlan(2, kTaskAttack, kNullLocation);
    ScenRealForce* hq = attack->GetForce();
    const KSPoint<int32_t> objective = attack->GetObjectiveTask()->GetLocation();
    hq->SetLocation(objective);
    ScenTask* ended = hq->GetPlanScheduling().CreateTask(hq, kTaskMove, attack, 0);
    ended->SetEndMinutes(fixture.GetRoot().GetCurrentTime());
    hq->GetPlanScheduling().EndTask(*ended, 0);
    hq->GetPlanScheduling().AdvancePlan(*ended, false);
    const ScenTask* mission = attack->GetMissionTask();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->GetTaskType(), kTaskDefend);
    EXPECT_EQ(mission->GetLocation(), objective);
}
} // namespace

namespace {
// The objective is held when it is a secondary task of a superior's Secure plan, the HQ stands
// within half its frontage (at least 300 m) and own forces stand in its cell.
TEST_F(PlanAttackObjectiveTest, TheObjectiveIsHeldWithinHalfItsFrontageOfASuperiorsSecure) {
    ScenTask* objective = plan->GetObjectiveTask();
    ScenMissionPlan* secure = fixture.AddPlan(fixture.AxisWith(6).hq, kTaskSecure, objective->GetLocation());
    objective->SetMissionPlan(secure);
    secure->AddSecondaryTask(objective);
    formation->subUnits[0]->SetLocation(objective->GetLocation());
    struct Case {
        int32_t distance;
        int32_t frontage;
        bool held;
    };
    for (const Case& c : {Case{250, 200, true}, Case{400, 200, false}, Case{400, 1000, true}}) {
        formation->hq->SetLocation(
            {objective->GetLocation().GetX() - c.distance, objective->GetLocation().GetY()});
        objective->SetFrontage(c.frontage);
        fixture.StampIntelligence();
        EXPECT_EQ(ObjectivePlanner().IsObjectiveHeld(*plan), c.held)
            << c.distance << " m, frontage " << c.frontage;
    }
    secure->GetObjectiveTask()->SetTaskType(kTaskDefend);
    EXPECT_FALSE(ObjectivePlanner().IsObjectiveHeld(*plan)) << "not a Secure";
}
} // namespace
