/*
 * Checks an event that holds a force's mission for another look: its state when fresh, how it
 * passes its record to a follow-up, and what survives storage. The fixture supplies one force and
 * one mission plan, and a helper fills an event that points at both. Follow-ups are then looked up
 * through the force's pending events and the scenario's event queue, the two lists the tests
 * compare.
 */
#include "scenario/core/ScenScenario.h"
#include "scenario/events/ScenReassessMissionEvent.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class ReassessMissionEventTest : public ::testing::Test {
protected:
    ReassessMissionEventTest() {
        force = fixture.AddForce(nullptr, 100);
        plan = fixture.AddMissionPlan(kTaskAttack, kTaskAttack);
    }

    // An event put aside for a morale failure with morale 0.5 and force ratio 1.25.
    ScenReassessMissionEvent* AddEvent() {
        auto* event = fixture.Add<ScenReassessMissionEvent>();
        event->SetForce(force);
        event->SetMissionPlan(plan);
        event->SetMorale(CKepFloat::FromRaw(2048));
        event->SetForceRatio(CKepFloat::FromRaw(5120));
        event->SetReason(22);
        return event;
    }

    ScenarioFixture fixture;
    ScenRealForce* force = nullptr;
    ScenMissionPlan* plan = nullptr;
};
} // namespace

TEST_F(ReassessMissionEventTest, AFreshEventWaitsForAMoraleFailureAndDoesNothingAlone) {
    auto* event = fixture.Add<ScenReassessMissionEvent>();
    EXPECT_EQ(event->GetReason(), 11);
    EXPECT_EQ(event->GetMorale(), CKepFloat());
    EXPECT_EQ(event->GetForceRatio(), CKepFloat());
    EXPECT_EQ(event->GetForce(), nullptr);
    EXPECT_EQ(event->GetMissionPlan(), nullptr);
    // Read just before Execute, so an equal value afterwards shows that running without a force or
    // plan recorded no change on the event.
    const int32_t counter = event->GetChangeCounter();
    event->Execute();
    EXPECT_EQ(event->GetChangeCounter(), counter);
}

TEST_F(ReassessMissionEventTest, TheNextLookCopiesTheRecordAndStandsBesideTheFirst) {
    ScenReassessMissionEvent* first = AddEvent();
    first->ScheduleNext(ScenarioFixture::AtMinute(30));
    // The filled event already counts as pending on its force, so the follow-up makes two and is
    // the one at the back.
    ASSERT_EQ(force->GetPendingEvents().size(), 2U);
    auto* next = dynamic_cast<ScenReassessMissionEvent*>(force->GetPendingEvents().back().Get());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(next->GetForce(), force);
    EXPECT_EQ(next->GetMissionPlan(), plan);
    EXPECT_EQ(next->GetMorale(), first->GetMorale());
    EXPECT_EQ(next->GetForceRatio(), first->GetForceRatio());
    EXPECT_EQ(next->GetReason(), 22);
    EXPECT_EQ(next->GetTime(), ScenarioFixture::AtMinute(30));
    // The first event was never scheduled, so the queue holds the follow-up alone.
    ASSERT_EQ(fixture.GetRoot().GetEventQueue().size(), 1U);
    EXPECT_EQ(fixture.GetRoot().GetEventQueue().begin()->Get(), next);
    first->Remove();
    EXPECT_EQ(force->GetPendingEvents().size(), 1U);
}

TEST_F(ReassessMissionEventTest, AStoredEventKeepsItsFiveFields) {
    ScenReassessMissionEvent* event = AddEvent();
    // 0x10b is 267, too large for one byte; 267 - 256 leaves the 11 expected after loading.
    event->SetReason(0x10b);
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    const std::string bytes = StoreAtVersion(*event, 48, database);
    ScenReassessMissionEvent copy;
    ASSERT_TRUE(LoadAtVersion(copy, bytes, 48, database));
    EXPECT_EQ(copy.GetForce(), force);
    EXPECT_EQ(copy.GetMissionPlan(), plan);
    EXPECT_EQ(copy.GetMorale(), CKepFloat::FromRaw(2048));
    EXPECT_EQ(copy.GetForceRatio(), CKepFloat::FromRaw(5120));
    EXPECT_EQ(copy.GetReason(), 11) << "only the low byte is stored";
}
