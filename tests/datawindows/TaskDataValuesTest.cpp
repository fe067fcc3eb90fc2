/*
 * Tests the plain values behind the task window, without any window. LoadFromTask turns a scenario
 * task into texts, band indexes and a radius; CheckTimes parses the three time texts and returns a
 * refusal or an empty string. SaveInto then writes the values into a game task, using the parsed
 * times. CheckTimes therefore has to succeed before SaveInto is called.
 */
#include "datawindows/TaskDataValues.h"
#include "foundation/KSBandTable.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {

class TaskDataValuesTest : public ::testing::Test {
protected:
    TaskDataValuesTest() {
        task = scenario.AddTask(kTaskDefend);
        task->SetStartMinutes(ScenarioFixture::AtMinute(60));
        task->SetEndMinutes(ScenarioFixture::AtMinute(600));
        task->SetHHourMinutes(ScenarioFixture::AtMinute(120));
        task->SetFrontage(301);
        task->SetDepth(180);
        // Loaded last, since the values are compared with the settings made above.
        values.LoadFromTask(*task);
    }

    ScenarioFixture scenario;
    ScenTask* task = nullptr;
    TaskDataValues values;
    GamePlan plan;
};

TEST_F(TaskDataValuesTest, LoadsTheTaskAsThePlayerReadsIt) {
    EXPECT_EQ(values.type, kTaskDefend);
    // The scenario starts at 16:00 of its first day.
    EXPECT_EQ(values.start, "Day 1, 17:00");
    EXPECT_EQ(values.hHour, "Day 1, 18:00");
    EXPECT_EQ(values.end, "Day 2, 02:00");
    // Whole-number division: a frontage of 301 gives a radius of 150.
    EXPECT_EQ(values.radius, task->GetFrontage() / 2);
    EXPECT_EQ(values.aggressionIndex, kTaskAggressionBands.FindBand(task->GetAggression()));
    EXPECT_EQ(values.lossesIndex, kTaskLossesBands.FindBand(task->GetCasualtyLevel()));
}

TEST_F(TaskDataValuesTest, TimesAreCheckedTextByTextThenInOrder) {
    // All three texts are parsed, in the order start, end, HHour, before any are compared: the
    // third case has its start after its end, yet is refused for "noon". Equal times pass, and
    // HHour may fall on either end of the span but not a minute outside it.
    const struct {
        const char* start;
        const char* end;
        const char* hHour;
        const char* refusal;
    } cases[] = {
        {"Day 1, 10:00", "Day 1, 10:00", "Day 1, 10:00", ""},
        {"Day 2, 10:00", "Day 1, 23:59", "Day 2, 10:00",
         "Cannot save task.  Start time is after the end time."},
        {"Day 2, 10:00", "Day 1, 23:59", "noon", "HHour is invalid."},
        {"soon", "later", "noon", "Start time is invalid."},
        {"Day 1, 10:00", "Day 0, 10:00", "noon", "End time is invalid."},
        {"Day 1, 10:00", "Day 1, 12:00", "Day 1, 12:01",
         "Cannot save task.  HHour is not between start and end time of the task."},
        {"Day 1, 10:00", "Day 1, 12:00", "Day 1, 09:59",
         "Cannot save task.  HHour is not between start and end time of the task."},
    };
    for (const auto& each : cases) {
        values.start = each.start;
        values.end = each.end;
        values.hHour = each.hHour;
        TaskDataValues::Times times;
        EXPECT_EQ(values.CheckTimes(times), each.refusal)
            << each.start << " / " << each.end << " / " << each.hHour;
    }
}

TEST_F(TaskDataValuesTest, UnchangedRadiusKeepsFrontageAndDepthAndAChangedOneSetsBothToTwiceIt) {
    GameTask kept(&plan, 1);
    kept.LoadFromScenTask(*task);
    TaskDataValues::Times times;
    ASSERT_EQ(values.CheckTimes(times), "");
    // Writing back twice the loaded radius would turn the frontage of 301 into 300 and the depth
    // of 180 into 300 too. An unchanged radius must therefore leave both stored numbers alone.
    values.SaveInto(kept, times);
    EXPECT_EQ(kept.GetOptionB(), task->GetStoredFrontage());
    EXPECT_EQ(kept.GetOptionC(), task->GetStoredDepth());

    GameTask changed(&plan, 2);
    changed.LoadFromScenTask(*task);
    values.radius = 7;
    // The times parsed earlier still apply, because only the radius has changed since.
    values.SaveInto(changed, times);
    EXPECT_EQ(changed.GetOptionB(), 14);
    EXPECT_EQ(changed.GetOptionC(), 14);
    EXPECT_GT(changed.GetModificationLevel(), 0);
}

TEST_F(TaskDataValuesTest, SaveWritesTypeTimesPriorityAndTheMiddleOfTheChosenBands) {
    GameTask written(&plan, 1);
    written.LoadFromScenTask(*task);
    values.type = 99;
    values.start = "Day 1, 18:00";
    values.end = "Day 2, 00:00";
    values.hHour = "Day 1, 19:30";
    values.priority = CKepFloat(5);
    values.aggressionIndex = 0;
    values.lossesIndex = 4;
    TaskDataValues::Times times;
    ASSERT_EQ(values.CheckTimes(times), "");
    values.SaveInto(written, times);
    // A type outside the four of the list keeps its value.
    EXPECT_EQ(written.GetType(), 99);
    // Counted from 16:00 of day 1: 18:00 is minute 120, midnight is 480 and 19:30 is 210.
    EXPECT_EQ(written.GetStartTime(), ScenarioFixture::AtMinute(120));
    EXPECT_EQ(written.GetEndTime(), ScenarioFixture::AtMinute(480));
    EXPECT_EQ(written.GetHHour(), ScenarioFixture::AtMinute(210));
    EXPECT_TRUE(written.IsHHourSet());
    EXPECT_EQ(written.GetOrderValue(), CKepFloat(5));
    // Only the band index is kept in the values, so a save stores the middle of that band and not
    // the task's earlier exact level.
    EXPECT_EQ(written.GetAggressionLevel(), kTaskAggressionBands.GetMidValue(0));
    EXPECT_EQ(written.GetCasualtyLevel(), kTaskLossesBands.GetMidValue(4));
}

// Both ends of the range are allowed, and the nearest numbers outside it, -1 and 100001, are
// refused.
TEST_F(TaskDataValuesTest, RadiusMustBeAWholeNumberFromZeroToAHundredThousand) {
    for (const int radius : {-1, 100001}) {
        values.radius = radius;
        EXPECT_FALSE(values.IsRadiusValid()) << radius;
    }
    for (const int radius : {0, 7, 100000}) {
        values.radius = radius;
        EXPECT_TRUE(values.IsRadiusValid()) << radius;
    }
}

} // namespace
