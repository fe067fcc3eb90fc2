#include "ai/planning/FormationType.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenAbandonMissionEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
using Event = ScenAbandonMissionEvent;

// A battalion's Current attack plan in its op plan, whose Attack task a company carries out and
// reports it cannot; the mission and objective end in ten hours, on the fixture map.
class AbandonMissionEventTest : public ::testing::Test {
public:
    AbandonMissionEventTest() {
        fixture.SetNow(100);
        battalion = fixture.AddForce(nullptr, 400);
        battalion->SetLocation({100, 100});
        auto* opPlan = fixture.Add<ScenOpPlan>();
        battalion->SetOpPlan(opPlan);
        plan = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
        plan->SetStatus(ScenMissionPlan::kCurrent);
        plan->SetCoreForceGroup(fixture.AddWholeGroup(battalion));
        opPlan->AddMissionPlan(plan);
        for (ScenTask* each : {plan->GetObjectiveTask(), plan->GetMissionTask()})
            each->SetEndMinutes(ScenarioFixture::AtMinute(700));
        company = fixture.AddForce(nullptr, 100);
        company->SetLocation({300, 200});
        task = AddPlanTask(kTaskAttack, kTaskCurrent);
    }

    ScenTask* AddPlanTask(int32_t type, int32_t status) {
        ScenTask* added = fixture.AddTask(type, company);
        added->SetStatus(status);
        added->SetMissionPlan(plan);
        plan->AddTask(added);
        return added;
    }

    Event* AddReport(int32_t reason) {
        auto* event = fixture.Add<Event>();
        event->SetForce(battalion);
        event->SetReportingForce(company);
        event->SetMissionPlan(plan);
        event->SetTask(task);
        event->SetReason(reason);
        return event;
    }

    ScenarioFixture fixture;
    TerrainFixtureMap terrain;
    ScopedScenarioMap inUse{fixture.GetRoot(), terrain.GetMap()};
    ScenRealForce* battalion = nullptr;
    ScenRealForce* company = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
};
} // namespace

TEST_F(AbandonMissionEventTest, AFreshEventIsAMoraleFailureOfNobody) {
    auto* event = fixture.Add<Event>();
    EXPECT_EQ(event->GetReason(), 11);
    EXPECT_EQ(event->GetForce(), nullptr);
    EXPECT_EQ(event->GetReportingForce(), nullptr);
    EXPECT_EQ(event->GetMissionPlan(), nullptr);
    EXPECT_EQ(event->GetTask(), nullptr);
    event->Execute();
}

TEST_F(AbandonMissionEventTest, AReportOnAnEndedOrClosedMissionChangesNothing) {
    const struct {
        const char* what;
        void (*spoil)(AbandonMissionEventTest&);
    } cases[] = {
        {"task completed", [](AbandonMissionEventTest& t) { t.task->SetStatus(kTaskCompleted); }},
        {"plan suspended",
         [](AbandonMissionEventTest& t) { t.plan->SetStatus(ScenMissionPlan::kSuspended); }},
        {"objective ended",
         [](AbandonMissionEventTest& t) {
             t.plan->GetObjectiveTask()->SetEndMinutes(ScenarioFixture::AtMinute(100));
         }},
        {"task not in the plan", [](AbandonMissionEventTest& t) { t.plan->RemoveTask(t.task); }},
    };
    for (const auto& each : cases) {
        each.spoil(*this);
        const int32_t counter = task->GetChangeCounter();
        AddReport(Event::kReasonOutOfRange)->Execute();
        EXPECT_EQ(task->GetChangeCounter(), counter) << each.what;
        task->SetStatus(kTaskCurrent);
        plan->SetStatus(ScenMissionPlan::kCurrent);
        plan->GetObjectiveTask()->SetEndMinutes(ScenarioFixture::AtMinute(700));
        if (!plan->ContainsTask(task))
            plan->AddTask(task);
    }
}

TEST_F(AbandonMissionEventTest, AFailedAttackWithAnotherAttackLeftDefendsWhereTheReporterStands) {
    AddPlanTask(kTaskProbe, kTaskFuture);
    task->SetStatus(kTaskFuture);
    AddReport(Event::kReasonNoValidRoute)->Execute();
    EXPECT_EQ(task->GetTaskType(), kTaskDefend);
    EXPECT_EQ(task->GetStatus(), kTaskCurrent);
    EXPECT_EQ(task->GetStartTime(), ScenarioFixture::AtMinute(101));
    EXPECT_EQ(task->GetObjectiveTime(), ScenarioFixture::AtMinute(101));
    EXPECT_EQ(task->GetEndTime(), plan->GetMissionTask()->GetEndTime());
    EXPECT_EQ(task->GetLocation(), company->GetLocation());
    EXPECT_EQ(task->GetFormationType(), kFormationInSitu);
    EXPECT_EQ(task->GetChangeState(), ScenTask::kChangeOrder);
}

// The company's later report on the same attack was made before the attack became a defence: it
// is taken back, off the battalion's pending events and out of the queue, so the defence it does
// not concern is never given up for it. A report on another task stays.
TEST_F(AbandonMissionEventTest, ReportsStillOnTheirWayAboutAFailedAttackAreTakenBack) {
    ScenTask* probe = AddPlanTask(kTaskProbe, kTaskFuture);
    Event* first = AddReport(Event::kReasonNoValidRoute);
    const CKepPtr<Event> later(AddReport(Event::kReasonLackOfTime));
    Event* other = AddReport(Event::kReasonLackOfTime);
    other->SetTask(probe);
    for (Event* event : {later.Get(), other}) {
        event->SetTime(ScenarioFixture::AtMinute(110));
        fixture.GetRoot().ScheduleEvent(event);
    }
    first->Execute();
    ASSERT_EQ(task->GetTaskType(), kTaskDefend);
    const auto& pending = battalion->GetPendingEvents();
    const auto isPending = [&pending](const Event* event) {
        return std::any_of(pending.begin(), pending.end(),
                           [event](const CKepIDPtr<ScenEvent>& entry) { return entry.Get() == event; });
    };
    const auto& queue = fixture.GetRoot().GetEventQueue();
    const auto isQueued = [&queue](const Event* event) {
        return std::any_of(queue.begin(), queue.end(),
                           [event](const ScenQueuedEvent& queued) { return queued.Get() == event; });
    };
    EXPECT_FALSE(isPending(later.Get()));
    EXPECT_FALSE(isQueued(later.Get()));
    EXPECT_TRUE(isPending(other));
    EXPECT_TRUE(isQueued(other));
}

// Starting the mission again may delete the failed task, and the pass after it the plan that no
// force holds any more: the test keeps both alive to read them.
TEST_F(AbandonMissionEventTest, TheLastAttackFailingStartsTheMissionAgain) {
    ScenTask* secondary = fixture.AddTask(kTaskMove, company);
    plan->AddSecondaryTask(secondary);
    const CKepPtr<ScenTask> kept(task);
    const CKepPtr<ScenMissionPlan> keptPlan(plan);
    AddReport(Event::kReasonNoValidRoute)->Execute();
    EXPECT_FALSE(plan->HasSecondaryTask(secondary));
    EXPECT_EQ(task->GetTaskType(), kTaskAttack);
}

// Reported by the head of the task's group about another force's plan: abandoned when the draw is
// not above the priority / 5, halved for a secondary task; at "Minimum" (0.25) that is 0.025.
TEST_F(AbandonMissionEventTest, AnotherForcesPlanIsGivenUpByChanceOfThePriority) {
    plan->SetCoreForceGroup(fixture.AddWholeGroup(company));
    task->SetForceGroup(fixture.AddWholeGroup(company));
    task->SetTaskType(kTaskMove);
    const struct {
        int32_t priority;
        bool secondary;
        int32_t draw;
        bool abandoned;
    } cases[] = {{20480, false, 4095, true}, {1024, true, 102, true}, {1024, true, 103, false}};
    for (const auto& each : cases) {
        RandomDraws draws;
        if (each.secondary && !plan->HasSecondaryTask(task))
            plan->AddSecondaryTask(task);
        task->SetStatus(kTaskCurrent);
        task->SetPriority(CKepFloat::FromRaw(each.priority));
        RandomDraws::SetNextDraw(each.draw);
        AddReport(Event::kReasonMoraleFailure + 1)->Execute();
        EXPECT_EQ(task->GetStatus() == kTaskAbandoned, each.abandoned) << each.priority << " " << each.draw;
    }
}

// Fifteen steps of the movement grid of 50 m cells: 15 x (50 + 68) / 2 = 885 m.
TEST_F(AbandonMissionEventTest, NotFeasibleFromTheHeadNearThePlanForceIsAbandoned) {
    ASSERT_TRUE(terrain.GetTable().SetCellSize(50));
    fixture.GetRoot().SetMap(&terrain.GetMap());
    task->SetForceGroup(fixture.AddWholeGroup(company));
    task->SetTaskType(kTaskMove);
    // The abandonment comes last: giving up the mission may delete the task, which the test keeps
    // alive to read.
    const CKepPtr<ScenTask> kept(task);
    for (const auto& [distance, abandoned] : {std::pair{885, false}, std::pair{884, true}}) {
        task->SetStatus(kTaskCurrent);
        company->SetLocation({battalion->GetLocation().GetX() + distance, battalion->GetLocation().GetY()});
        AddReport(Event::kReasonNotFeasible)->Execute();
        EXPECT_EQ(task->GetStatus() == kTaskAbandoned, abandoned) << distance;
    }
}

TEST_F(AbandonMissionEventTest, AStoredEventKeepsItsReasonAndItsFourReferences) {
    Event* event = AddReport(Event::kReasonNotFeasible);
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    Event copy;
    ASSERT_TRUE(LoadAtVersion(copy, StoreAtVersion(*event, 48, database), 48, database));
    EXPECT_EQ(copy.GetReason(), 22);
    EXPECT_EQ(copy.GetForce(), battalion);
    EXPECT_EQ(copy.GetReportingForce(), company);
    EXPECT_EQ(copy.GetMissionPlan(), plan);
    EXPECT_EQ(copy.GetTask(), task);
}
