/*
 * Checks how a force's look at its current task renews itself. Each run schedules an event due
 * now, executes it and removes it, after which any event still pending on the force is the
 * follow-up. The tests vary the clock and the current task, then read the follow-up's time or its
 * absence.
 */
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
class ReassessTaskEventTest : public ::testing::Test {
protected:
    ReassessTaskEventTest() {
        force = fixture.AddForce(nullptr, 100);
        task = fixture.AddTask(kTaskHold, force);
        // Starting at minute 120 leaves a run at minute 60 ahead of the task.
        task->SetStartMinutes(ScenarioFixture::AtMinute(120));
        force->SetCurrentTask(task);
    }

    // The force's reassessment due now, run and removed as the game runs it.
    void RunReassessment() {
        auto* event = fixture.Add<ScenReassessTaskEvent>();
        event->SetForce(force);
        event->SetTime(fixture.GetRoot().GetCurrentTime());
        fixture.GetRoot().ScheduleEvent(event);
        event->SetExecuting(1);
        event->Execute();
        // Without this removal the lookup in NextReassessment could find the event just run
        // instead of its follow-up.
        event->Remove();
    }

    // The time of the force's pending reassessment; the null time without one.
    KSDateTime NextReassessment() const {
        const CPtr<ScenEvent> next = force->FindReassessTaskEvent();
        return next ? next->GetTime() : KSDateTime();
    }

    ScenarioFixture fixture;
    ScenRealForce* force = nullptr;
    ScenTask* task = nullptr;
};
} // namespace

TEST_F(ReassessTaskEventTest, BeforeItsTaskStartsAForceLooksAgainAMinuteEarly) {
    fixture.SetNow(60);
    RunReassessment();
    // The delay is computed anew here, so it must come out the same for an unchanged force; a
    // delay of 20 would give minute 79.
    EXPECT_EQ(NextReassessment(),
              ScenarioFixture::AtMinute(60) + ComputeReassessDelay(*force, kReassessSoon) - KSDuration(1));
    EXPECT_EQ(force->GetPendingEvents().size(), 1U);
}

TEST_F(ReassessTaskEventTest, AtTheLastMinuteTheNextLookFallsAfterTheEnd) {
    fixture.GetRoot().SetCurrentTime(fixture.GetRoot().GetEndTime());
    RunReassessment();
    EXPECT_EQ(NextReassessment(), fixture.GetRoot().GetEndTime() + KSDuration(1));
}

TEST_F(ReassessTaskEventTest, AForceWithoutATaskDropsOutAndAnEventWithoutAForceOnlyLeaves) {
    force->SetCurrentTask(nullptr);
    fixture.SetNow(60);
    RunReassessment();
    EXPECT_TRUE(force->GetPendingEvents().empty());
    EXPECT_TRUE(fixture.GetRoot().GetEventQueue().empty());

    auto* orphan = fixture.Add<ScenReassessTaskEvent>();
    orphan->SetTime(fixture.GetRoot().GetCurrentTime());
    fixture.GetRoot().ScheduleEvent(orphan);
    // Execute is not called on this event, so only scheduling and removal without a force are
    // exercised.
    orphan->Remove();
    EXPECT_TRUE(fixture.GetRoot().GetEventQueue().empty());
}
