/*
 * Checks two events that belong to a side: the daily one, which sets the scenario's day and queues
 * its own successor, and the arrival of close air support. Stored forms are written and read at a
 * fixed archive version against the fixture's database, so that the side comes back as the same
 * object. Events are run by calling Execute directly and are not queued first, so whatever is in
 * the queue afterwards was put there by the event itself.
 */
#include "scenario/core/ScenDailyAirEvent.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenCASArrivalEvent.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

// The event part, then the side reference and the day as four bytes.
TEST(DailyAirEvent, StoredFormHoldsTheSideAndTheDay) {
    ScenarioFixture fixture;
    auto* side = fixture.Add<ScenSide>();
    auto* event = fixture.Add<ScenDailyAirEvent>();
    EXPECT_EQ(event->GetSide(), nullptr);
    EXPECT_EQ(event->GetDay(), 0);
    event->SetTime(ScenarioFixture::AtMinute(480));
    event->SetSide(side);
    event->SetDay(3);
    VersionedArchive expected(46, &fixture.GetScenarioDatabase());
    // The time is stored as a count of minutes, ahead of the event's own members.
    expected.Long(ScenarioFixture::AtMinute(480).GetMinutes())
        .Reference(ScenSide::kClassID, side->GetObjectID())
        .Long(3);
    const std::string bytes = StoreAtVersion(*event, 46, &fixture.GetScenarioDatabase());
    EXPECT_EQ(bytes, expected.GetBytes());
    ScenDailyAirEvent loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 46, &fixture.GetScenarioDatabase()));
    EXPECT_EQ(loaded.GetTime(), ScenarioFixture::AtMinute(480));
    EXPECT_EQ(loaded.GetSide(), side);
    EXPECT_EQ(loaded.GetDay(), 3);
}

// Run at 00:00 of a day, the event makes it day N of the scenario and queues day N + 1 for the
// next midnight; run late in the day, the next is still the coming midnight.
TEST(DailyAirEvent, EachDayQueuesTheNextMidnight) {
    // From 00:00 the next midnight is a full day off, from 23:00 one hour; both must give 13
    // February. Adding 24 hours to the late run would miss it.
    for (int16_t hour : {0, 23}) {
        SCOPED_TRACE(hour);
        // A new scenario for each hour keeps the first pass's queued event out of the second
        // pass's count.
        ScenarioFixture fixture;
        ScenScenario& root = fixture.GetRoot();
        auto* side = fixture.Add<ScenSide>();
        auto* event = fixture.Add<ScenDailyAirEvent>();
        event->SetSide(side);
        event->SetDay(2);
        root.SetCurrentTime(ScenarioFixture::AtDate(1904, 2, 12, hour, 0));
        event->SetTime(root.GetCurrentTime());
        event->Execute();
        EXPECT_EQ(root.GetDay(), 2);
        ASSERT_EQ(root.GetEventQueue().size(), 1U);
        const auto* next = dynamic_cast<const ScenDailyAirEvent*>(root.GetEventQueue().begin()->Get());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetTime(), ScenarioFixture::AtDate(1904, 2, 13, 0, 0));
        EXPECT_EQ(next->GetSide(), side);
        // The successor carries day 3 while the scenario stays at day 2 until that event runs.
        EXPECT_EQ(next->GetDay(), 3);
    }
}

TEST(CASArrivalEvent, StoredFormHoldsTheSide) {
    ScenarioFixture fixture;
    auto* side = fixture.Add<ScenSide>();
    auto* event = fixture.Add<ScenCASArrivalEvent>();
    event->SetTime(ScenarioFixture::AtMinute(425));
    event->SetSide(side);
    const std::string bytes = StoreAtVersion(*event, 46, &fixture.GetScenarioDatabase());
    ScenCASArrivalEvent loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 46, &fixture.GetScenarioDatabase()));
    EXPECT_EQ(loaded.GetTime(), ScenarioFixture::AtMinute(425));
    EXPECT_EQ(loaded.GetSide(), side);
    // Without a side the arrival does nothing.
    ScenCASArrivalEvent orphan;
    // This event has neither a side nor a time, and running it must leave the queue empty.
    orphan.Execute();
    EXPECT_EQ(fixture.GetRoot().GetEventQueue().size(), 0U);
}
