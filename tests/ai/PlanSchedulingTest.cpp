#include "ai/planning/FormationGeometry.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/PlanTaskTransaction.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanDoctrine.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/ai/StaffTest.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

namespace {
// On open ground, where the moves the plans make find their routes.
class PlanSchedulingTest : public StaffTest {
protected:
    PlanSchedulingTest() : StaffTest(StaffFixture::Ground::Open) {}
};

TEST_F(PlanSchedulingTest, CreateTaskListsFormationTasksAndNamesTheAssigner) {
    ScenRealForce* company = axis.companies[0];
    ScenPlanScheduling& staff = StaffOf(axis.hq);
    ScenMissionPlan* plan = AddOwnPlan(axis.hq, kTaskDefend, 0, 600, ScenMissionPlan::kCurrent);
    fixture.SetNow(5);

    ScenTask* listed = staff.CreateTask(company, kTaskMove, plan, ScenTask::kClassOwnsFormation);
    EXPECT_EQ(plan->GetPlanTasks().back().Get(), listed);
    EXPECT_EQ(listed->GetRouteType(), kRouteAvoidance);
    EXPECT_EQ(listed->GetAssigner(), axis.hq);
    EXPECT_EQ(listed->GetSubjectForce(), company);
    EXPECT_EQ(listed->GetChangeState(), ScenTask::kChangeOrder);
    EXPECT_EQ(listed->GetChangeTime(), StaffFixture::AtMinute(5));

    ScenTask* other = staff.CreateTask(company, kTaskMove, plan, ScenTask::kClassOther);
    EXPECT_FALSE(plan->ContainsTask(other));
    EXPECT_EQ(other->GetRouteType(), kRouteUnspecified);

    // Without a plan: the staff's own force assigns, except for the side's and the player's orders.
    EXPECT_EQ(staff.CreateTask(company, kTaskHold, nullptr, ScenTask::kClassOther)->GetAssigner(), axis.hq);
    EXPECT_EQ(staff.CreateTask(company, kTaskHold, nullptr, ScenTask::kClassObjective)->GetAssigner(),
              nullptr);
    EXPECT_EQ(staff.CreateTask(company, kTaskHold, nullptr, ScenTask::kClassPlayer)->GetAssigner(), nullptr);
    // A formation task without a plan is listed nowhere.
    EXPECT_NE(staff.CreateTask(company, kTaskHold, nullptr, ScenTask::kClassOwnsFormation), nullptr);
}

TEST_F(PlanSchedulingTest, AStaticForceIsAlwaysItsOwnAssigner) {
    ScenRealForce* battery = axis.battery;
    EstabForce::Figures figures;
    figures.combatClass = kCombatStatic;
    battery->SetEstabForce(fixture.AddTemplate(figures));
    ScenMissionPlan* plan = AddOwnPlan(axis.hq, kTaskDefend, 0, 600, ScenMissionPlan::kCurrent);
    EXPECT_EQ(StaffOf(axis.hq).CreateTask(battery, kTaskBombard, plan, 0)->GetAssigner(), battery);
    EXPECT_EQ(StaffOf(axis.hq).CreateTask(battery, kTaskBombard, nullptr, 4)->GetAssigner(), battery);
}

// A standing task starts a minute from now, or at once in the battle's last minute, which it would
// otherwise start after its end.
TEST_F(PlanSchedulingTest, AStandingTaskHoldsUntilTheNextMissionOrTheEnd) {
    constexpr int32_t kLastMinute = StaffFixture::kEndMinute - StaffFixture::kStartMinute;
    struct Case {
        int32_t type;
        int32_t nextStart; // -1: no further mission
        int32_t end;
        int32_t formation;
        int32_t now = 0;
        int32_t start = 1;
    };
    const Case cases[] = {
        {kTaskHold, -1, kLastMinute, kFormationInSitu},
        {kTaskHold, 240, 239, kFormationInSitu},
        {kTaskDefend, 240, 239, kFormationUnspecified},
        {kTaskHold, -1, kLastMinute, kFormationInSitu, kLastMinute, kLastMinute},
    };
    for (const Case& c : cases) {
        fixture.SetNow(c.now);
        ScenRealForce* company = fixture.AddStaffForce(fixture.Axis(), {300, 300});
        if (c.nextStart >= 0)
            AddOwnPlan(company, kTaskMove, c.nextStart, c.nextStart + 60, ScenMissionPlan::kFuture);
        StaffOf(company).AssignStandingTask(nullptr, KSDateTime::FromMinutes(0), c.type, kNullLocation);
        const std::vector<ScenMissionPlan*> current = PlansOf(company, ScenMissionPlan::kCurrent);
        ASSERT_EQ(current.size(), 1U);
        const ScenTask* task = current.front()->GetMissionTask();
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->GetTaskType(), c.type);
        EXPECT_EQ(task->GetTaskClass(), ScenTask::kClassStanding);
        EXPECT_EQ(task->GetStartTime(), StaffFixture::AtMinute(c.start)) << c.now;
        EXPECT_EQ(task->GetEndTime(), StaffFixture::AtMinute(c.end));
        EXPECT_TRUE(current.front()->CheckTaskTimes()) << c.now;
        EXPECT_EQ(task->GetFormationType(), c.formation);
        EXPECT_EQ(task->GetLocation(), company->GetLocation());
        const ScenTask* objective = current.front()->GetObjectiveTask();
        EXPECT_EQ(objective->GetTaskClass(), ScenTask::kClassRetimedCopy);
        EXPECT_EQ(objective->GetEndTime(), task->GetEndTime());
        // The force stands on its task: its plan is one task of the kind for the whole force there.
        const auto& planned = current.front()->GetPlanTasks();
        ASSERT_EQ(planned.size(), 1U);
        EXPECT_EQ(planned.front().Get()->GetTaskType(), c.type);
        EXPECT_EQ(planned.front().Get()->GetLocation(), company->GetLocation());
        EXPECT_EQ(planned.front().Get()->GetEndTime(), task->GetEndTime());
    }
}

// A refused start took the standing task down with it: the force holds where it stands with a
// fresh task, and keeps it even when that start is refused too: here the company's template names
// a plan doctrine type that has none for its Hold.
TEST_F(PlanSchedulingTest, AStandingTaskWhoseStartFailsIsMadeAgainWhereTheForceStands) {
    ScenRealForce* company = axis.companies[1];
    EstabCapability noDoctrine;
    noDoctrine.planDoctrineType = kTaskDummyPursue;
    EstabForce* estab = fixture.AddTemplate({});
    estab->SetCapability(kTaskHold, noDoctrine);
    company->SetEstabForce(estab);
    ASSERT_EQ(PlanDoctrine::ForEstabTaskType(kTaskHold, estab), nullptr);
    StaffOf(company).AssignStandingTask(nullptr, KSDateTime::FromMinutes(0), kTaskHold, {1500, 1500});
    const std::vector<ScenMissionPlan*> current = PlansOf(company, ScenMissionPlan::kCurrent);
    ASSERT_EQ(current.size(), 1U);
    const ScenTask* task = current.front()->GetMissionTask();
    ASSERT_NE(task, nullptr);
    EXPECT_NE(task->GetDatabase(), nullptr);
    EXPECT_EQ(task->GetLocation(), company->GetLocation());
    EXPECT_EQ(current.front()->GetObjectiveTask()->GetLocation(), company->GetLocation());
}

TEST_F(PlanSchedulingTest, MissionStatusesFollowTheClock) {
    ScenRealForce* hq = axis.hq;
    fixture.SetNow(10);
    ScenMissionPlan* inOneMinute = AddOwnPlan(hq, kTaskMove, 11, 100, ScenMissionPlan::kFuture);
    ScenMissionPlan* inTwoMinutes = AddOwnPlan(hq, kTaskMove, 12, 100, ScenMissionPlan::kFuture);
    ScenMissionPlan* endedAbandoned = AddOwnPlan(hq, kTaskMove, 0, 10, ScenMissionPlan::kAbandoned);
    ScenMissionPlan* bridge = AddOwnPlan(hq, kTaskDenyBridge, 0, 100, ScenMissionPlan::kAbandoned);
    ScenMissionPlan* revived = AddOwnPlan(hq, kTaskDefend, 0, 100, ScenMissionPlan::kAbandoned);
    StaffOf(hq).UpdateMissionStatuses(false);
    EXPECT_EQ(inOneMinute->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(inTwoMinutes->GetStatus(), ScenMissionPlan::kFuture);
    EXPECT_EQ(endedAbandoned->GetStatus(), ScenMissionPlan::kCompleted);
    EXPECT_EQ(bridge->GetStatus(), ScenMissionPlan::kAbandoned);
    EXPECT_EQ(revived->GetStatus(), ScenMissionPlan::kCurrent);
}

TEST_F(PlanSchedulingTest, TheDueTestsLookOneMinuteAheadAndAtOtherForcesEnds) {
    ScenRealForce* hq = axis.hq;
    fixture.SetNow(10);
    ScenPlanScheduling& staff = StaffOf(hq);
    AddOwnPlan(hq, kTaskMove, 12, 100, ScenMissionPlan::kFuture);
    EXPECT_FALSE(staff.IsMissionStartDue());
    fixture.SetNow(11);
    EXPECT_TRUE(staff.IsMissionStartDue());

    AddOwnPlan(hq, kTaskDefend, 0, 11, ScenMissionPlan::kCurrent);
    EXPECT_FALSE(staff.IsOtherForceMissionEnding());
    ScenMissionPlan* held = AddOwnPlan(hq, kTaskDefend, 0, 11, ScenMissionPlan::kCurrent);
    held->GetCoreForceGroup()->SetForceAlone(axis.companies[0]);
    EXPECT_TRUE(staff.IsOtherForceMissionEnding());
    fixture.SetNow(12);
    EXPECT_FALSE(staff.IsOtherForceMissionEnding());
}

TEST_F(PlanSchedulingTest, OverlappingOrdersComeFromAnotherAssigner) {
    ScenRealForce* company = axis.companies[0];
    ScenRealForce* stranger = fixture.AddStaffForce(fixture.Axis(), {100, 100});
    auto order = [&](ScenRealForce* assigner, int32_t type, int32_t start, int32_t end) {
        ScenTask* task = fixture.AddTask(type, company);
        task->SetAssigner(assigner);
        task->SetStartMinutes(StaffFixture::AtMinute(start));
        task->SetEndMinutes(StaffFixture::AtMinute(end));
        return CPtr<ScenTask>(task);
    };
    ScenPlanScheduling& staff = StaffOf(company);
    const CPtr<ScenTask> held = order(stranger, kTaskDefend, 0, 100);
    EXPECT_EQ(staff.FindOverlappingOrder(*held, {order(stranger, kTaskMove, 0, 100)}, axis.hq), nullptr);
    EXPECT_EQ(staff.FindOverlappingOrder(*held, {order(axis.hq, kTaskMove, 101, 200)}, axis.hq), nullptr);
    const CPtr<ScenTask> touching = order(axis.hq, kTaskMove, 100, 200);
    EXPECT_EQ(staff.FindOverlappingOrder(*held, {touching}, axis.hq), touching.Get());
    // An own Hold overlaps only an order that the superior gave or that stands against its own.
    const CPtr<ScenTask> ownHold = order(company, kTaskHold, 0, 100);
    const CPtr<ScenTask> fromStranger = order(stranger, kTaskMove, 0, 100);
    EXPECT_EQ(staff.FindOverlappingOrder(*ownHold, {fromStranger}, axis.hq), nullptr);
    const CPtr<ScenTask> fromSuperior = order(axis.hq, kTaskMove, 0, 100);
    EXPECT_EQ(staff.FindOverlappingOrder(*ownHold, {fromStranger, fromSuperior}, axis.hq),
              fromSuperior.Get());
}

TEST_F(PlanSchedulingTest, ANewOrderIsCurrentWhenItStartsWithinAMinute) {
    ScenRealForce* hq = axis.hq;
    fixture.SetNow(10);
    ScenTask* soon = fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {500, 1000});
    soon->SetStartMinutes(StaffFixture::AtMinute(11));
    ScenTask* later = fixture.AddSideTask(fixture.Axis(), kTaskMove, hq, {500, 1000});
    later->SetStartMinutes(StaffFixture::AtMinute(12));
    StaffOf(hq).ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_EQ(OpPlanOf(hq).FindMissionPlanByTask(soon)->GetStatus(), ScenMissionPlan::kCurrent);
    EXPECT_EQ(OpPlanOf(hq).FindMissionPlanByTask(later)->GetStatus(), ScenMissionPlan::kFuture);
}

TEST_F(PlanSchedulingTest, TheSameOrdersTwiceChangeNothing) {
    ScenRealForce* hq = axis.hq;
    fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {500, 1000});
    ScenPlanScheduling& staff = StaffOf(hq);
    staff.ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    const std::vector<ScenMissionPlan*> plans = PlansOf(hq, ScenMissionPlan::kCurrent);
    const ScenTask* current = hq->GetCurrentTask();
    const size_t queued = fixture.GetRoot().GetEventQueue().size();
    ASSERT_EQ(plans.size(), 1U);
    staff.ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_EQ(PlansOf(hq, ScenMissionPlan::kCurrent), plans);
    EXPECT_EQ(hq->GetCurrentTask(), current);
    EXPECT_EQ(fixture.GetRoot().GetEventQueue().size(), queued);
}

TEST_F(PlanSchedulingTest, AnOrderChangedWholeIsPlannedAfresh) {
    ScenRealForce* hq = axis.hq;
    ScenTask* order = fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {500, 1000});
    ScenPlanScheduling& staff = StaffOf(hq);
    staff.ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    const CPtr<ScenMissionPlan> first = OpPlanOf(hq).FindMissionPlanByTask(order);
    order->SetChangeRevision(order->GetChangeRevision() + 1);
    order->SetChangeState(ScenTask::kChangeOrder);
    staff.ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    const ScenMissionPlan* second = OpPlanOf(hq).FindMissionPlanByTask(order);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.Get());
    EXPECT_EQ(first->GetDatabase(), nullptr);
    EXPECT_EQ(second->GetSchedulingState(), order->GetChangeRevision());
}

// Re-timed orders reach each plan in turn: every plan follows its own order, not only those
// before the first that had to change.
TEST_F(PlanSchedulingTest, EveryPlanFollowsItsShortenedOrder) {
    ScenRealForce* hq = axis.hq;
    ScenPlanScheduling& staff = StaffOf(hq);
    const std::vector<ScenTask*> orders = {fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {500, 1000}),
                                           fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {900, 1000})};
    staff.ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    ASSERT_EQ(PlansOf(hq, ScenMissionPlan::kCurrent).size(), 2U);
    fixture.SetNow(5);
    const KSDateTime shorter = StaffFixture::AtMinute(400);
    for (ScenTask* order : orders) {
        ASSERT_GT(order->GetEndTime(), shorter);
        order->SetEndMinutes(shorter);
    }
    staff.ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 1, 0);
    for (const ScenTask* order : orders) {
        const ScenMissionPlan* plan = OpPlanOf(hq).FindMissionPlanByTask(order);
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(plan->GetMissionTask(), nullptr);
        EXPECT_EQ(plan->GetObjectiveTask()->GetEndTime().GetMinutes(), shorter.GetMinutes());
        EXPECT_EQ(plan->GetMissionTask()->GetEndTime().GetMinutes(), shorter.GetMinutes());
        EXPECT_TRUE(plan->CheckTaskTimes());
    }
}

TEST_F(PlanSchedulingTest, AForceWithoutOrdersGetsItsStandingHold) {
    ScenRealForce* hq = axis.hq;
    StaffOf(hq).ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    const ScenTask* task = hq->GetCurrentTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetTaskType(), kTaskHold);
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);
    EXPECT_EQ(PlansOf(hq, ScenMissionPlan::kCurrent).size(), 1U);
}

// Orders of a kind that is none of the three only reconcile; a player who commands another side
// gives none; a force without an op plan takes in nothing.
TEST_F(PlanSchedulingTest, OrdersFromNowhereAddNothing) {
    ScenRealForce* hq = axis.hq;
    fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {500, 1000});
    StaffOf(hq).ApplyOrders(7, nullptr, nullptr, nullptr, 0, 1);
    ASSERT_EQ(PlansOf(hq, ScenMissionPlan::kCurrent).size(), 1U);
    EXPECT_EQ(PlansOf(hq, ScenMissionPlan::kCurrent).front()->GetBossTask(), nullptr);

    ScenRealForce* enemyHq = fixture.GetCoalition().hq;
    ScenHumanPlayer* stranger = fixture.GiveHumanPlayer(*axis.companies[2], "Stranger");
    stranger->GetCommand()->SetSide(&fixture.Axis());
    StaffOf(enemyHq).ApplyOrders(ScenPlanScheduling::kPlayerPlan, nullptr, nullptr, stranger, 0, 1);
    ASSERT_EQ(PlansOf(enemyHq, ScenMissionPlan::kCurrent).size(), 1U);
    EXPECT_EQ(PlansOf(enemyHq, ScenMissionPlan::kCurrent).front()->GetBossTask(), nullptr);
}

TEST_F(PlanSchedulingTest, ReplanFillsTheWaitForTheNextTaskWithAHold) {
    struct Case {
        int32_t start;
        bool reportsToPlayer;
        int32_t holdEnd; // -1: no Hold
    };
    const Case cases[] = {{31, false, 30}, {1, false, -1}};
    for (const Case& c : cases) {
        ScenRealForce* company = fixture.AddStaffForce(fixture.Axis(), {700, 700});
        company->SetReportsToPlayer(c.reportsToPlayer);
        ScenMissionPlan* plan = AddOwnPlan(company, kTaskDefend, c.start, 300, ScenMissionPlan::kCurrent);
        ScenTask* own =
            StaffOf(company).CreateTask(company, kTaskDefend, plan, ScenTask::kClassOwnsFormation);
        own->SetStartMinutes(StaffFixture::AtMinute(c.start));
        own->SetEndMinutes(StaffFixture::AtMinute(300));
        StaffOf(company).Replan(0, 0);
        const ScenTask* current = company->GetCurrentTask();
        ASSERT_NE(current, nullptr);
        if (c.holdEnd < 0) {
            EXPECT_EQ(current, own);
            continue;
        }
        EXPECT_EQ(current->GetTaskType(), kTaskHold);
        EXPECT_EQ(current->GetStartTime(), StaffFixture::AtMinute(1));
        EXPECT_EQ(current->GetEndTime(), StaffFixture::AtMinute(c.holdEnd));
        EXPECT_EQ(current->GetLocation(), company->GetLocation());
        EXPECT_EQ(current->GetFormationType(), kFormationInSitu);
    }
}

TEST_F(PlanSchedulingTest, AHoldForAForceThatReportsToThePlayerLastsTenMinutes) {
    for (const bool reports : {true, false}) {
        ScenRealForce* company = fixture.AddStaffForce(fixture.Axis(), {700, 700});
        company->SetReportsToPlayer(reports);
        ScenMissionPlan* plan = AddOwnPlan(company, kTaskDefend, 0, 120, ScenMissionPlan::kCurrent);
        ScenTask* mission = StaffOf(company).CreateTask(company, kTaskDefend, plan, ScenTask::kClassMission);
        mission->SetStartMinutes(StaffFixture::AtMinute(0));
        mission->SetEndMinutes(StaffFixture::AtMinute(120));
        plan->SetMissionTask(mission);
        StaffOf(company).Replan(0, 0);
        const ScenTask* hold = company->GetCurrentTask();
        ASSERT_NE(hold, nullptr);
        EXPECT_EQ(hold->GetTaskType(), kTaskHold);
        EXPECT_EQ(hold->GetStartTime(), StaffFixture::AtMinute(0));
        EXPECT_EQ(hold->GetEndTime(), StaffFixture::AtMinute(reports ? 10 : 120));
    }
}

TEST_F(PlanSchedulingTest, ASubUnitGetsAllItsTasksInOneEvent) {
    ScenRealForce* hq = axis.hq;
    ScenMissionPlan* plan = AddOwnPlan(hq, kTaskDefend, 0, 300, ScenMissionPlan::kCurrent);
    ScenPlanScheduling& staff = StaffOf(hq);
    ScenTask* first = staff.CreateTask(axis.companies[0], kTaskMove, plan, ScenTask::kClassOwnsFormation);
    ScenTask* second = staff.CreateTask(axis.companies[0], kTaskDefend, plan, ScenTask::kClassOwnsFormation);
    ScenTask* third = staff.CreateTask(axis.companies[1], kTaskDefend, plan, ScenTask::kClassOwnsFormation);
    ScenPlanScheduling::OrderEvents events;
    staff.IssueSubordinateOrders(events, {plan}, 1, 0);
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0]->GetReceiver(), axis.companies[0]);
    ASSERT_EQ(events[0]->GetTaskVersions().size(), 2U);
    EXPECT_EQ(events[0]->GetTaskVersions()[0].GetTask(), first);
    EXPECT_EQ(events[0]->GetTaskVersions()[1].GetTask(), second);
    EXPECT_EQ(events[1]->GetTaskVersions().front().GetTask(), third);
    EXPECT_EQ(events[1]->GetReplanMode(), 1);
    EXPECT_EQ(events[1]->GetOrderSource(), ScenPlanScheduling::kSuperior);
}

// The superior's new order against an order the company already holds: one from nowhere outranks
// it for a force that reports to the player; one whose chain of command loops back on itself counts
// as adrift and gives way.
TEST_F(PlanSchedulingTest, ASuperiorsOrderMeetsTheOrdersAlreadyHeld) {
    ScenRealForce* company = axis.companies[0];
    ScenRealForce* stranger = fixture.AddStaffForce(fixture.Axis(), {100, 100});
    ScenMissionPlan* plan = AddOwnPlan(axis.hq, kTaskDefend, 0, 300, ScenMissionPlan::kCurrent);
    ScenTask* order = StaffOf(axis.hq).CreateTask(company, kTaskMove, plan, ScenTask::kClassOwnsFormation);
    order->SetStartMinutes(StaffFixture::AtMinute(0));
    order->SetEndMinutes(StaffFixture::AtMinute(300));
    auto heldOrder = [&](ScenRealForce* assigner) {
        ScenTask* held = fixture.AddTask(kTaskDefend, company);
        held->SetAssigner(assigner);
        held->SetStartMinutes(StaffFixture::AtMinute(0));
        held->SetEndMinutes(StaffFixture::AtMinute(300));
        return CPtr<ScenTask>(held);
    };

    company->SetReportsToPlayer(true);
    ScenPlanScheduling::TaskHandles orders;
    EXPECT_FALSE(StaffOf(axis.hq).CollectOrdersFromSuperior(*company, {heldOrder(nullptr)}, orders));
    company->SetReportsToPlayer(false);

    const CPtr<ScenTask> looped = heldOrder(stranger);
    ScenTask* above = fixture.AddTask(kTaskDefend, stranger);
    for (auto [task, boss] : {std::pair{looped.Get(), above}, std::pair{above, looped.Get()}}) {
        auto* bossPlan = fixture.Add<ScenMissionPlan>();
        bossPlan->SetBossTask(boss);
        task->SetMissionPlan(bossPlan);
    }
    orders.clear();
    EXPECT_TRUE(StaffOf(axis.hq).CollectOrdersFromSuperior(*company, {looped}, orders));
    EXPECT_EQ(orders, ScenPlanScheduling::TaskHandles{CPtr<ScenTask>(order)});
}

// The bearing stays in range for ids of any size.
TEST_F(PlanSchedulingTest, TheSpreadAngleTakesTheRemainderOfTheIdProduct) {
    struct Case {
        int32_t first;
        int32_t second;
        int32_t raw;
    };
    // 12 x 5 = 60 -> 0.60 rad; 50000 x 50000 = 2.5e9 = 628 x 3980891 + 452 -> 4.52 rad;
    // -7 x 3 = -21 -> 607 -> 6.07 rad.
    const Case cases[] = {
        {12, 5, 60 * 4096 / 100}, {50000, 50000, 452 * 4096 / 100}, {-7, 3, 607 * 4096 / 100}};
    for (const Case& c : cases)
        EXPECT_EQ(ScenPlanScheduling::GetSpreadAngle(c.first, c.second).GetRaw(), c.raw)
            << c.first << " " << c.second;
}

// A crossing is worked only from close by: the company's own task for a Deny Bridge or Secure Bridge
// objective stays at the crossing, where its Defend of the same place goes to the position chosen
// near it before (the objective's stored third point, 500 m off).
TEST_F(PlanSchedulingTest, ACrossingTaskStaysAtItsCrossing) {
    ScenRealForce* company = axis.companies[0];
    const KSPoint<int32_t> crossing(600, 1000);
    const KSPoint<int32_t> chosen(900, 1400);
    const std::pair<int32_t, KSPoint<int32_t>> cases[] = {
        {kTaskDefend, chosen}, {kTaskDenyBridge, crossing}, {kTaskSecureBridge, crossing}};
    for (const auto& [type, expected] : cases) {
        ScenMissionPlan* plan = fixture.AddOwnPlan(company, type, crossing, 0, 600, ScenMissionPlan::kFuture);
        plan->GetObjectiveTask()->SetThirdPoint(chosen);
        const ScenTask* mission = StaffOf(company).CreateMissionTask(*plan);
        ASSERT_NE(mission, nullptr);
        EXPECT_EQ(mission->GetLocation(), expected) << type;
    }
}

// The side's order reaches the head force, whose task goes down to each company and the battery
// after the orders delay; each then holds a plan of its own for its place in the head force's
// formation about the defended point: the company beside its place defends it, the others, further
// off, first move there.
TEST_F(PlanSchedulingTest, OrdersCascadeFromTheHeadForceToItsSubUnits) {
    ScenRealForce* hq = axis.hq;
    fixture.AddSideTask(fixture.Axis(), kTaskDefend, hq, {600, 1000});
    StaffOf(hq).ApplyOrders(ScenPlanScheduling::kSideTasks, nullptr, nullptr, nullptr, 0, 1);
    ASSERT_NE(hq->GetCurrentTask(), nullptr);
    EXPECT_EQ(hq->GetCurrentTask()->GetTaskType(), kTaskDefend);
    const std::vector<ScenReceiveOrdersEvent*> orders = fixture.QueuedOrders();
    ASSERT_EQ(orders.size(), 4U);
    for (ScenReceiveOrdersEvent* event : orders)
        EXPECT_EQ(event->GetIssuer(), hq);
    fixture.RunMinutes(300);
    const ScenTask& order = *hq->GetCurrentTask();
    ASSERT_EQ(order.GetLocation(), KSPoint<int32_t>(600, 1000));
    const ScenForceFormation* formation = order.GetFormation();
    ASSERT_NE(formation, nullptr);
    const std::pair<ScenRealForce*, int32_t> expected[] = {{axis.companies[0], kTaskMove},
                                                           {axis.companies[1], kTaskDefend},
                                                           {axis.companies[2], kTaskMove},
                                                           {axis.battery, kTaskMove}};
    for (const auto& [force, type] : expected) {
        EXPECT_EQ(PlansOf(force, ScenMissionPlan::kCurrent).size(), 1U);
        ASSERT_NE(force->GetCurrentTask(), nullptr);
        EXPECT_EQ(force->GetCurrentTask()->GetTaskType(), type);
        EXPECT_EQ(force->GetCurrentTask()->GetStatus(), kTaskCurrent);
        const ScenFormationSubGroup* place = formation->FindSubGroup(force);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(force->GetCurrentTask()->GetLocation(),
                  PointAtOffset(order.GetLocation(), place->GetOffset(), order.GetFacing()));
    }
}

// The headquarters' attack, planned with its own assault at minute 60, is left to one company when
// the headquarters goes to another plan. The company's fresh task takes the whole group: the
// headquarters' phases go with the old mission, rather than stand beside a new mission whose
// H-hour they no longer keep.
TEST_F(PlanSchedulingTest, APlanRestartedForAnotherForceDropsWhatWasPlannedBefore) {
    ScenRealForce* company = axis.companies[0];
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(axis.hq, kTaskAttack, axis.hq->GetLocation(), 0, 600, ScenMissionPlan::kCurrent);
    plan->GetMissionTask()->SetHHourMinutes(StaffFixture::AtMinute(60));
    const CPtr<ScenTask> reorg = StaffFixture::AddPlanTask(plan, axis.hq, kTaskReorg, {600, 1000}, 20, 59);
    const CPtr<ScenTask> assault =
        StaffFixture::AddPlanTask(plan, axis.hq, kTaskAssault, {900, 1000}, 60, 600);
    reorg->SetPlanTaskType(2);
    reorg->SetStatus(kTaskCurrent);
    assault->SetPlanTaskType(ScenMissionPlan::kAssaultPhase);
    ASSERT_TRUE(plan->CheckTaskTimes());
    fixture.SetNow(30);
    plan->GetTotalForceGroup()->SetForceAlone(company);

    StaffOf(axis.hq).RestartPlanForOtherForce(*plan);

    EXPECT_EQ(plan->GetForce(), company);
    ASSERT_EQ(plan->GetPlanTasks().size(), 1U);
    const ScenTask* fresh = plan->GetPlanTasks().front().Get();
    EXPECT_EQ(fresh->GetSubjectForce(), company);
    EXPECT_EQ(fresh->GetStartTime(), StaffFixture::AtMinute(31));
    EXPECT_EQ(reorg->GetDatabase(), nullptr);
    EXPECT_EQ(assault->GetDatabase(), nullptr);
    EXPECT_TRUE(plan->CheckTaskTimes());
}

// The headquarters' attack, handed down to a company and the battery, is planned again as one body:
// the headquarters' march takes the companies along but leaves the battery out. The company's old
// attack goes, since the march orders it now; the battery's stays, ending with the mission.
TEST_F(PlanSchedulingTest, AForceInsideANewTaskOfAReplanLosesItsOldTask) {
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(axis.hq, kTaskAttack, {1000, 1000}, 0, 600, ScenMissionPlan::kCurrent);
    const CPtr<ScenTask> company =
        StaffFixture::AddPlanTask(plan, axis.companies[0], kTaskAttack, {1000, 1000}, 10, 600);
    const CPtr<ScenTask> battery =
        StaffFixture::AddPlanTask(plan, axis.battery, kTaskAttack, {1000, 1000}, 10, 600);

    PlanTaskTransaction replan(*plan);
    plan->GetMissionTask()->SetEndMinutes(StaffFixture::AtMinute(400));
    ScenTask* march = StaffFixture::AddPlanTask(plan, axis.hq, kTaskMove, {800, 1000}, 20, 300);
    fixture.AddWholeGroup(axis.hq)->CopyTo(*march->GetForceGroup());
    ScenForceGroup batteryAlone;
    batteryAlone.SetForceAlone(axis.battery);
    march->GetForceGroup()->Remove(batteryAlone);
    ASSERT_TRUE(march->GetForceGroup()->Contains(axis.companies[0]));
    replan.Commit();

    EXPECT_EQ(company->GetDatabase(), nullptr);
    EXPECT_FALSE(plan->ContainsTask(company.Get()));
    EXPECT_TRUE(plan->ContainsTask(battery.Get()));
    EXPECT_EQ(battery->GetEndTime(), StaffFixture::AtMinute(400));
    EXPECT_TRUE(plan->ContainsTask(march));
}

// The headquarters' shares are drawn again before its attack is planned again: the battery goes to
// its other mission, the defence of the bridge. Its old attack goes with the re-plan rather than
// hold it to both missions; the company's, whose share is still the attack's, stays. A defence yet
// to come, or one no longer to be had, does not yet hold the battery, which keeps its attack.
TEST_F(PlanSchedulingTest, AForceGivenToAnotherMissionLosesItsOldTask) {
    enum class Bridge { kCurrent, kFuture, kGone };
    for (const auto& [bridgeState, dropped] :
         {std::pair{Bridge::kCurrent, true}, std::pair{Bridge::kFuture, false},
          std::pair{Bridge::kGone, false}}) {
        SCOPED_TRACE(static_cast<int>(bridgeState));
        ScenMissionPlan* plan =
            fixture.AddOwnPlan(axis.hq, kTaskAttack, {1000, 1000}, 0, 600, ScenMissionPlan::kCurrent);
        ScenMissionPlan* bridge = fixture.AddOwnPlan(
            axis.hq, kTaskDefend, {1500, 1000}, 0, 600,
            bridgeState == Bridge::kFuture ? ScenMissionPlan::kFuture : ScenMissionPlan::kCurrent);
        const CPtr<ScenTask> battery =
            StaffFixture::AddPlanTask(plan, axis.battery, kTaskAttack, {1000, 1000}, 10, 600);
        const CPtr<ScenTask> company =
            StaffFixture::AddPlanTask(plan, axis.companies[1], kTaskAttack, {1000, 1000}, 10, 600);
        fixture.AddWholeGroup(axis.hq)->CopyTo(*plan->GetTotalForceGroup());
        ASSERT_TRUE(plan->GetTotalForceGroup()->Contains(axis.battery));

        plan->GetTotalForceGroup()->AddDetachment(axis.battery);
        bridge->GetTotalForceGroup()->RemoveDetachment(axis.battery);
        ASSERT_TRUE(bridge->GetTotalForceGroup()->Contains(axis.battery));
        if (bridgeState == Bridge::kGone)
            bridge->DeleteFromDatabase();
        PlanTaskTransaction replan(*plan);
        StaffFixture::AddPlanTask(plan, axis.companies[0], kTaskAttack, {1000, 1000}, 20, 600);
        replan.Commit();

        EXPECT_EQ(battery->GetDatabase() == nullptr, dropped);
        EXPECT_EQ(plan->ContainsTask(battery.Get()), !dropped);
        EXPECT_TRUE(plan->ContainsTask(company.Get()));
        EXPECT_TRUE(plan->CheckTaskTimes());
        // The next case's headquarters holds its plans afresh.
        plan->SetStatus(ScenMissionPlan::kCompleted);
        if (bridgeState != Bridge::kGone)
            bridge->SetStatus(ScenMissionPlan::kCompleted);
    }
}

// The battery's attack was abandoned before the re-plan shortened the mission: it goes with the
// re-plan rather than stand in the plan with the old mission's end.
TEST_F(PlanSchedulingTest, AnAbandonedTaskDoesNotOutliveAReplan) {
    ScenMissionPlan* plan =
        fixture.AddOwnPlan(axis.hq, kTaskAttack, {1000, 1000}, 0, 600, ScenMissionPlan::kCurrent);
    const CPtr<ScenTask> battery =
        StaffFixture::AddPlanTask(plan, axis.battery, kTaskAttack, {1000, 1000}, 10, 600);
    battery->SetStatus(kTaskAbandoned);

    PlanTaskTransaction replan(*plan);
    plan->GetMissionTask()->SetEndMinutes(StaffFixture::AtMinute(400));
    StaffFixture::AddPlanTask(plan, axis.hq, kTaskMove, {800, 1000}, 20, 300);
    replan.Commit();

    EXPECT_EQ(battery->GetDatabase(), nullptr);
    EXPECT_FALSE(plan->ContainsTask(battery.Get()));
    EXPECT_TRUE(plan->CheckTaskTimes());
}
} // namespace
