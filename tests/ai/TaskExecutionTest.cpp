#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/FormationBattalion.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
ScenMissionPlan* AddFuturePlan(StaffFixture& fixture, ScenRealForce* force, int32_t type,
                               const KSPoint<int32_t>& at, int32_t start, int32_t end) {
    return fixture.AddOwnPlan(force, type, at, start, end, ScenMissionPlan::kFuture);
}

// A task of the plan for the force's whole group below it, from the start to the end.
ScenTask* AddGroupTask(StaffFixture& fixture, ScenMissionPlan* plan, ScenRealForce* force, int32_t type,
                       int32_t formation, int32_t start, int32_t end) {
    ScenTask* task = force->GetPlanScheduling().CreateTask(force, type, plan, ScenTask::kClassOwnsFormation);
    fixture.AddWholeGroup(force)->CopyTo(*task->GetForceGroup());
    task->SetLocation(force->GetLocation());
    task->SetStartMinutes(StaffFixture::AtMinute(start));
    task->SetEndMinutes(StaffFixture::AtMinute(end));
    task->SetFormationType(formation);
    return task;
}

class TaskExecutionTest : public ::testing::Test {
protected:
    StaffFixture fixture;
    StaffFixture::Formation& axis = fixture.GetAxis();
};

// Without a formation the task goes to each direct sub-unit, and the formation type given
// beforehand is kept.
TEST_F(TaskExecutionTest, ATaskWithoutFormationGoesToEachDirectSubUnit) {
    StaffFixture each;
    StaffFixture::Formation& side = each.GetAxis();
    ScenMissionPlan* plan = AddFuturePlan(each, side.hq, kTaskDefend, side.hq->GetLocation(), 0, 300);
    ScenTask* task = AddGroupTask(each, plan, side.hq, kTaskDefend, kFormationNone, 0, 300);
    ScenPlanScheduling::OrderEvents events;
    side.hq->GetPlanScheduling().ExecuteTask(*task, events, 1, 1);

    EXPECT_EQ(task->GetStatus(), kTaskCurrent);
    EXPECT_EQ(plan->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(plan->GetObjectiveTask()->GetStatus(), kTaskCurrent);
    EXPECT_EQ(side.hq->GetCurrentTask(), task);
    EXPECT_EQ(task->GetStartStrength(), 40 + 3 * 100 + 60);
    EXPECT_EQ(task->GetFormationType(), kFormationNone);
    EXPECT_EQ(task->GetFormation(), nullptr);
    ASSERT_EQ(events.size(), 4U);
    EXPECT_EQ(events[0]->GetReceiver(), side.companies[0]);
    EXPECT_EQ(events[3]->GetReceiver(), side.battery);
    EXPECT_EQ(events[0]->GetDelayFlag(), 1);
    EXPECT_EQ(events[0]->GetReplanMode(), 1);
}

// A task that started before now goes down without the delay flag; a second task for the same
// sub-units rides in the events of the first.
TEST_F(TaskExecutionTest, OrdersOfATaskAlreadyStartedGoWithoutDelayAndShareTheirEvents) {
    ScenMissionPlan* plan = AddFuturePlan(fixture, axis.hq, kTaskDefend, axis.hq->GetLocation(), 0, 300);
    ScenTask* first = AddGroupTask(fixture, plan, axis.hq, kTaskDefend, kFormationNone, 0, 300);
    ScenTask* second = AddGroupTask(fixture, plan, axis.hq, kTaskHold, kFormationNone, 0, 300);
    fixture.SetNow(5);
    ScenPlanScheduling::OrderEvents events;
    axis.hq->GetPlanScheduling().ExecuteTask(*first, events, 0, 1);
    axis.hq->GetPlanScheduling().ExecuteTask(*second, events, 0, 1);
    ASSERT_EQ(events.size(), 4U);
    for (const CPtr<ScenReceiveOrdersEvent>& event : events) {
        EXPECT_EQ(event->GetDelayFlag(), 0);
        ASSERT_EQ(event->GetTaskVersions().size(), 2U);
        EXPECT_EQ(event->GetTaskVersions()[0].GetTask(), first);
        EXPECT_EQ(event->GetTaskVersions()[1].GetTask(), second);
    }
}

// The force answers to the giver of its objective; one that set its own objective keeps its
// superior unless a put-aside mission from another waits.
TEST_F(TaskExecutionTest, TheForceAnswersToWhoeverGaveItsObjective) {
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = AddFuturePlan(fixture, company, kTaskDefend, company->GetLocation(), 0, 300);
    ScenTask* task = AddGroupTask(fixture, plan, company, kTaskDefend, kFormationNone, 0, 300);
    ScenPlanScheduling::OrderEvents events;
    plan->GetObjectiveTask()->SetAssigner(axis.battery);
    company->GetPlanScheduling().ExecuteTask(*task, events, 0, 1);
    EXPECT_EQ(company->GetCurrentSuperior(), axis.battery);

    plan->GetObjectiveTask()->SetAssigner(company);
    ScenMissionPlan* waiting = AddFuturePlan(fixture, company, kTaskDefend, company->GetLocation(), 60, 300);
    waiting->GetObjectiveTask()->SetAssigner(axis.hq);
    waiting->SetStatus(ScenMissionPlan::kAbandoned);
    company->GetPlanScheduling().ExecuteTask(*task, events, 0, 1);
    EXPECT_EQ(company->GetCurrentSuperior(), axis.hq);
}

// An assault of an attack plan pulls the boss, objective and mission tasks onto the boss task's
// objective point.
TEST_F(TaskExecutionTest, AnAssaultPullsTheAttackOntoTheBossObjective) {
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan = AddFuturePlan(fixture, company, kTaskAttack, {900, 500}, 0, 300);
    ScenTask* boss = fixture.AddSideTask(fixture.Axis(), kTaskAttack, company, {1200, 600});
    boss->AddPoint({1300, 700});
    plan->SetBossTask(boss);
    ScenTask* mission =
        company->GetPlanScheduling().CreateTask(company, kTaskAttack, plan, ScenTask::kClassMission);
    mission->SetLocation({900, 500});
    mission->SetFirstPoint({800, 500});
    plan->SetMissionTask(mission);
    ScenTask* assault = AddGroupTask(fixture, plan, company, kTaskAssault, kFormationNone, 0, 300);
    ScenPlanScheduling::OrderEvents events;
    company->GetPlanScheduling().ExecuteTask(*assault, events, 0, 1);
    for (const ScenTask* pulled : {boss, plan->GetObjectiveTask(), mission}) {
        EXPECT_EQ(pulled->GetPointCount(), 1);
        EXPECT_EQ(pulled->GetLocation(), KSPoint<int32_t>(1300, 700));
        EXPECT_EQ(pulled->GetFirstPoint(), kNullLocation);
    }
}

// The force's next look at its task comes the reassessment delay after the execution; a static
// force's keeps its time. A company without a commander has the base delay 20 x 1.25 = 25 minutes;
// defending, it waits that plus 40 x (0.75 + 0.5 u) minutes, u being the sixth draw after the seed
// (3234 / 4096; the pass draws five before, among them the bearing the task faces, with no enemy
// known, drawn at random): 25 + 45 = 70.
TEST_F(TaskExecutionTest, TheReassessmentComesTheDelayAfterTheExecutionUnlessTheForceIsStatic) {
    for (const bool fixed : {false, true}) {
        StaffFixture each;
        ScenRealForce* company = each.GetAxis().companies[1];
        if (fixed) {
            EstabForce::Figures figures;
            figures.combatClass = kCombatStatic;
            company->SetEstabForce(each.AddTemplate(figures));
        }
        ScenMissionPlan* plan = AddFuturePlan(each, company, kTaskDefend, company->GetLocation(), 0, 300);
        ScenTask* task = AddGroupTask(each, plan, company, kTaskDefend, kFormationNone, 0, 300);
        auto* reassessment = each.Add<ScenReassessTaskEvent>();
        reassessment->SetTime(StaffFixture::AtMinute(200));
        reassessment->SetForce(company);
        each.SetNow(10);
        KSRandom::Seed(3);
        ScenPlanScheduling::OrderEvents events;
        company->GetPlanScheduling().ExecuteTask(*task, events, 0, 1);
        EXPECT_EQ(reassessment->GetTime(), StaffFixture::AtMinute(fixed ? 200 : 10 + 70)) << fixed;
    }
}

// A headquarters in a formation lays it out and gives the task to the head of each sub-group; a
// later task without formation lets the layout go.
TEST(TaskExecutionFormation, TheFormationIsLaidOutAndEachSubGroupHeadGetsTheTask) {
    FormationBattalion battalion;
    ScenRealForce* hq = battalion.AddBattalion(3);
    ScenTask* task = battalion.AddFormationTask(hq, kFormationLine, kTaskDefend);
    ScenForceFormation::RemoveFromTask(*task);
    ScenPlanScheduling::OrderEvents events;
    hq->GetPlanScheduling().ExecuteTask(*task, events, 1, 0);
    const ScenForceFormation* formation = task->GetFormation();
    ASSERT_NE(formation, nullptr);
    EXPECT_EQ(formation->GetType(), kFormationLine);
    ASSERT_EQ(events.size(), formation->GetSubGroups().size());
    for (size_t index = 0; index < events.size(); ++index) {
        EXPECT_EQ(events[index]->GetReceiver(), formation->GetSubGroups()[index].Get()->GetSubject());
        EXPECT_EQ(events[index]->GetReplanMode(), 0) << "a build clears the re-time flag";
    }
    EXPECT_FALSE(task->GetRebuildFormation());

    task->SetFormationType(kFormationNone);
    events.clear();
    hq->GetPlanScheduling().ExecuteTask(*task, events, 1, 0);
    EXPECT_EQ(task->GetFormation(), nullptr);
    EXPECT_EQ(events.size(), battalion.companies.size());
    EXPECT_EQ(events[0]->GetReplanMode(), 1);
}
} // namespace

namespace {
// Where the company takes its part of the superior's order, started as its staff starts it.
KSPoint<int32_t> PlaceTakenFor(FormationBattalion& battalion, ScenRealForce* company, ScenTask* order) {
    battalion.route.scenario.AddOpPlan(company);
    ScenPlanScheduling& staff = company->GetPlanScheduling();
    ScenMissionPlan* plan = staff.CreateCurrentMissionPlan(nullptr);
    plan->SetBossTask(order);
    plan->SetObjectiveTask(order);
    EXPECT_EQ(staff.StartTask(plan, nullptr, 1), 0);
    return plan->GetMissionTask()->GetLocation();
}
} // namespace

// A sub-unit given its part of its superior's task takes its sub-group's place: in a Line the
// offset turned by the task's facing, in place for In-Situ.
TEST(SubordinatePlace, ASubUnitTakesItsSubGroupsPlaceInTheFormation) {
    struct Case {
        int32_t formation;
        int32_t facing;
    };
    for (const Case c : {Case{kFormationLine, 0}, Case{kFormationLine, 6434}, Case{kFormationInSitu, 6434}}) {
        FormationBattalion battalion;
        ScenRealForce* hq = battalion.AddBattalion(3);
        ScenTask* order = battalion.AddFormationTask(hq, c.formation, kTaskDefend, {500, 300});
        order->SetFacing(CKepFloat::FromRaw(c.facing));
        order->SetStartMinutes(ScenarioFixture::AtMinute(0));
        order->SetEndMinutes(ScenarioFixture::AtMinute(300));
        order->GetFormation()->Build(*order);
        // A flank's sub-group, away from the anchor.
        const ScenFormationSubGroup* place = order->GetFormation()->GetSubGroups().back().Get();
        ASSERT_NE(place, nullptr);
        EXPECT_GT(place->GetOffset().GetRadius(), 0);
        ScenRealForce* company = place->GetSubject();
        const KSPoint<int32_t> expected =
            c.formation == kFormationInSitu
                ? company->GetLocation()
                : PointAtOffset(order->GetLocation(), place->GetOffset(), CKepFloat::FromRaw(c.facing));
        EXPECT_EQ(PlaceTakenFor(battalion, company, order), expected) << c.formation << " " << c.facing;
    }
}

// A column whose leader already stands on the objective has no route to lie along: a rear company
// halts on its own way in, half its offset short of the objective, or where it stands when that is
// nearer. Laid out behind the objective's facing instead, a battalion facing east beside the map's
// west edge sent its rear off the map onto the edge.
TEST(SubordinatePlace, AColumnWithoutARouteHaltsOnItsOwnWayIn) {
    constexpr int32_t kFacingEast = -6434;
    const KSPoint<int32_t> objective{60, 400};
    // Where the company stands, from the objective: far back to the east, and nearer than its place.
    struct Stand {
        int32_t dx;
        int32_t dy;
        bool nearer;
    };
    for (const Stand stand : {Stand{590, 100, false}, Stand{20, 20, true}}) {
        SCOPED_TRACE(stand.dx);
        const KSPoint<int32_t> own{objective.GetX() + stand.dx, objective.GetY() + stand.dy};
        FormationBattalion battalion;
        ScenRealForce* hq = battalion.AddBattalion(3);
        hq->SetLocation(objective);
        ScenTask* order = battalion.AddFormationTask(hq, kFormationRoadColumn, kTaskMove, objective);
        order->SetFacing(CKepFloat::FromRaw(kFacingEast));
        order->SetStartMinutes(ScenarioFixture::AtMinute(0));
        order->SetEndMinutes(ScenarioFixture::AtMinute(300));
        order->GetFormation()->Build(*order);
        ASSERT_FALSE(order->HasRoute());
        const auto& groups = order->GetFormation()->GetSubGroups();
        const auto rear = std::find_if(groups.begin(), groups.end(), [](const auto& entry) {
            return entry.Get()->GetOffset().GetAngle() != CKepFloat();
        });
        ASSERT_NE(rear, groups.end());
        const int32_t halfOffset = rear->Get()->GetOffset().GetRadius() / 2;
        ScenRealForce* company = rear->Get()->GetSubject();
        company->SetLocation(own);
        ASSERT_EQ(DistanceBetween(own, objective) < halfOffset, stand.nearer);
        const KSPoint<int32_t> at = PlaceTakenFor(battalion, company, order);
        if (stand.nearer) {
            EXPECT_EQ(at, own);
            continue;
        }
        EXPECT_NEAR(DistanceBetween(at, objective), halfOffset, 3);
        EXPECT_NEAR(DistanceBetween(at, objective) + DistanceBetween(at, own),
                    DistanceBetween(objective, own), 3);
    }
}

// A task that faces automatically turns its force towards the threat: the four-company headquarters
// at (2000, 6900) faces east, within an eighth of a turn, to the Coalition's ground across the
// river (the automatic facing's angle 0 is north, a quarter round turns it west). As given, the
// facing is kept.
class ThreatFacingTest : public PlanDoctrineSuite {};

TEST_F(ThreatFacingTest, AnAutomaticFacingTurnsTheForceTowardsTheEnemy) {
    constexpr int32_t kQuarter = 6434;
    constexpr int32_t kEast = 3 * kQuarter;
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic);
        ScenTask* task = fixture.AddPlan(hq, kTaskDefend, hq->GetLocation())->GetMissionTask();
        task->SetAutoFacing(automatic);
        task->SetFacing(CKepFloat());
        task->SetFormationType(kFormationNone);
        ScenPlanScheduling::OrderEvents events;
        hq->GetPlanScheduling().ExecuteTask(*task, events, 0, 1);
        const int32_t facing = (hq->GetFacing().GetRaw() + 4 * kQuarter) % (4 * kQuarter);
        if (automatic) {
            EXPECT_GT(facing, kEast - kQuarter / 2);
            EXPECT_LT(facing, kEast + kQuarter / 2);
        } else {
            EXPECT_EQ(facing, 0);
        }
    }
}
