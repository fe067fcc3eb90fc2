#include "scenario/core/ScenReinforcement.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TraceCapture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class EventQueueTest : public ::testing::Test {
protected:
    // An event of the fixture's kind with the object ID, due at the minute after the start.
    FixtureEvent* AddEventWithID(int32_t objectID, int32_t minute = 0) {
        auto* event = new FixtureEvent(ScenEvent::kTypeDefend);
        event->SetObjectID(objectID);
        fixture.GetScenarioDatabase().Add(event);
        event->SetTime(ScenarioFixture::AtMinute(minute));
        return event;
    }

    std::vector<int32_t> QueuedIDs() const {
        std::vector<int32_t> ids;
        for (const ScenQueuedEvent& event : root.GetEventQueue())
            ids.push_back(event.GetObjectID());
        return ids;
    }

    ScenarioFixture fixture;
    ScenScenario& root = fixture.GetRoot();
};
} // namespace

TEST_F(EventQueueTest, EventsOfAMinuteRunByOrderKeyThenObjectID) {
    // Keys 1/60, 2/60 and 59/60 of the minute; 7 and 67 share the key 7/60.
    for (const int32_t id : {59, 2, 61, 67, 7})
        root.ScheduleEvent(AddEventWithID(id));
    EXPECT_EQ(QueuedIDs(), (std::vector<int32_t>{61, 2, 7, 67, 59}));
    EXPECT_EQ(root.GetEventQueue().begin()->Get()->GetOrderKey().GetRaw(), 68);
    EXPECT_EQ(AddEventWithID(5)->GetOrderKey().GetRaw(), 341);
}

TEST_F(EventQueueTest, EarlierMinutesFirstAndAnUnsetTimeLast) {
    FixtureEvent* unset = AddEventWithID(3);
    unset->SetTime(KSDateTime());
    root.ScheduleEvent(unset);
    root.ScheduleEvent(AddEventWithID(4, 2));
    root.ScheduleEvent(AddEventWithID(50, 1));
    EXPECT_EQ(QueuedIDs(), (std::vector<int32_t>{50, 4, 3}));
}

// A reinforcement's key of 2.0 puts it behind every other event of its minute.
TEST_F(EventQueueTest, AReinforcementRunsAfterTheOtherEventsOfItsMinute) {
    auto* arrival = fixture.Add<ScenReinforcementEvent>();
    arrival->SetTime(ScenarioFixture::AtMinute(0));
    root.ScheduleEvent(arrival);
    root.ScheduleEvent(AddEventWithID(59));
    EXPECT_EQ(QueuedIDs(), (std::vector<int32_t>{59, arrival->GetObjectID()}));
    EXPECT_EQ(arrival->GetOrderKey(), CKepFloat(2));
}

TEST_F(EventQueueTest, SchedulingAndUnschedulingLeaveTheQueueAsItWas) {
    root.ScheduleEvent(AddEventWithID(10));
    root.ScheduleEvent(AddEventWithID(30));
    const int32_t counter = root.GetChangeCounter();
    FixtureEvent* middle = AddEventWithID(20);
    root.ScheduleEvent(middle);
    root.UnscheduleEvent(middle);
    EXPECT_EQ(QueuedIDs(), (std::vector<int32_t>{10, 30}));
    EXPECT_EQ(root.GetChangeCounter(), counter + 2);
}

// The lower bound of an event that is not queued is another event, or the end: neither is erased.
TEST_F(EventQueueTest, UnschedulingAnEventThatIsNotQueuedErasesNothing) {
    root.ScheduleEvent(AddEventWithID(10));
    root.ScheduleEvent(AddEventWithID(30));
    root.UnscheduleEvent(AddEventWithID(20));
    root.UnscheduleEvent(AddEventWithID(40));
    EXPECT_EQ(QueuedIDs(), (std::vector<int32_t>{10, 30}));
}

TEST_F(EventQueueTest, RemovingAnEventTakesItOffTheQueueAndOutOfTheDatabase) {
    FixtureEvent* event = AddEventWithID(10);
    root.ScheduleEvent(event);
    root.ScheduleEvent(AddEventWithID(30));
    ScenScenario::SetVerifyingEventQueue(true);
    event->Remove();
    ScenScenario::SetVerifyingEventQueue(false);
    EXPECT_EQ(QueuedIDs(), (std::vector<int32_t>{30}));
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(FixtureEvent::kClassID, 10), nullptr);
}

// A queued event moved to a later minute takes its place there as the same object.
TEST_F(EventQueueTest, ARescheduledEventKeepsItsIdentityAtItsNewPlace) {
    FixtureEvent* event = AddEventWithID(10);
    root.ScheduleEvent(event);
    root.ScheduleEvent(AddEventWithID(30));
    root.ScheduleEvent(AddEventWithID(5, 1));
    const int32_t changes = event->GetChangeCounter();
    event->Reschedule(ScenarioFixture::AtMinute(2));
    EXPECT_EQ(QueuedIDs(), (std::vector<int32_t>{30, 5, 10}));
    EXPECT_EQ(event->GetTime(), ScenarioFixture::AtMinute(2));
    EXPECT_EQ(event->GetChangeCounter(), changes + 1);
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(FixtureEvent::kClassID, 10), event);
}

// The stored order is only a list: reading inserts each event again at its place.
TEST_F(EventQueueTest, AQueueReadBackTakesTheOrderOfItsEvents) {
    AddEventWithID(61);
    AddEventWithID(2);
    AddEventWithID(59, -1);
    VersionedArchive bytes(48, nullptr);
    bytes.Long(3)
        .Reference(FixtureEvent::kClassID, 2)
        .Reference(FixtureEvent::kClassID, 61)
        .Reference(FixtureEvent::kClassID, 59);
    ScenScenario::EventQueue queue;
    ASSERT_TRUE(LoadAtVersion(queue, bytes.GetBytes(), 48, &fixture.GetScenarioDatabase()));
    std::vector<int32_t> ids;
    for (const ScenQueuedEvent& event : queue)
        ids.push_back(event.GetObjectID());
    EXPECT_EQ(ids, (std::vector<int32_t>{59, 61, 2}));
}

// A damaged file can queue an object it lost or one that is no event; neither could run.
TEST_F(EventQueueTest, QueuedReferencesThatAreNoLoadableEventsAreDroppedOnReading) {
    root.ScheduleEvent(AddEventWithID(10));
    const ScenRealForce* force = fixture.AddForce(nullptr);
    std::string stored = StoreAtVersion(root, 48, &fixture.GetScenarioDatabase());
    // The queue follows the ended byte, the clock and the day; it holds one reference.
    const size_t queueAt = 1 + 4 + 4;
    VersionedArchive queue(48, nullptr);
    queue.Long(3)
        .Reference(FixtureEvent::kClassID, 10)
        .Reference(ScenRealForce::kClassID, force->GetObjectID())
        .Reference(FixtureEvent::kClassID, 999);
    stored.replace(queueAt, 4 + 8, queue.GetBytes());
    TraceCapture trace;
    ScenScenario loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, stored, 48, &fixture.GetScenarioDatabase()));
    ASSERT_EQ(loaded.GetEventQueue().size(), 1U);
    EXPECT_EQ(loaded.GetEventQueue().begin()->GetObjectID(), 10);
    EXPECT_TRUE(trace.Contains("which is not an event it can load; dropped"));
}
