/*
 * Exercises AttackOption as a plain value, without running a planner. One helper states the
 * default field values and serves both a new option and one that has been filled and reset. The
 * other tests cover the sort order, the times derived from a start and its durations, and the
 * times an option passes on to its tasks. ScenarioFixture supplies the dates and the tasks.
 */
#include "ai/plans/AttackOption.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// EXPECT rather than ASSERT lets one run report every field that differs.
void ExpectDefaults(const AttackOption& option) {
    EXPECT_EQ(option.GetIndex(), 0);
    EXPECT_EQ(option.GetExposure(), 0);
    EXPECT_EQ(option.GetTotalDuration(), KSDuration(0));
    EXPECT_FALSE(option.IsPlanned());
    EXPECT_FALSE(option.IsRejected());
    EXPECT_FALSE(option.IsSafeApproach());
    EXPECT_EQ(option.GetRejectionReason(), 0);
    EXPECT_EQ(option.GetShortfall(), KSDuration(0));
    // The one default here that is neither zero nor empty, so a Reset that merely zeroed the
    // fields would fail.
    EXPECT_EQ(option.GetRouteKind(), 2);
    int32_t score = -1;
    EXPECT_EQ(option.ReadValueMember(score), 0);
    EXPECT_EQ(option.GetStartTime(), KSDateTime());
    EXPECT_EQ(option.GetAssaultStart(), KSDateTime());
    EXPECT_EQ(option.GetFormUpStart(), KSDateTime());
    EXPECT_EQ(option.GetApproachStart(), KSDateTime());
    EXPECT_EQ(option.GetFormingUpPoint(), kNullLocation);
    EXPECT_EQ(option.GetRoute().GetPointCount(), 0);
    EXPECT_EQ(option.GetFinalRoute().GetPointCount(), 0);
    EXPECT_EQ(option.GetApproachRoute().GetPointCount(), 0);
    EXPECT_EQ(option.GetTaskCount(), 0);
}

TEST(AttackOptionTest, ANewOrResetOptionHoldsTheDefaults) {
    AttackOption option;
    ExpectDefaults(option);
    ScenarioFixture fixture;
    // These values differ from the defaults, so a checked field that Reset missed shows up below:
    // a leftover route kind of 5 would not match 2.
    option.SetIndex(2);
    option.SetReferencedInt(40);
    option.SetRejected(true);
    option.SetRouteKind(5);
    option.SetScore(900);
    option.SetEarliestStart(ScenarioFixture::AtMinute(10));
    option.SetFormingUpPoint({100, 200});
    option.GetRoute().GetWayPoints().push_back({1, 1});
    option.AddTask(fixture.AddTask(3));
    option.Reset();
    ExpectDefaults(option);
}

// Options that can be carried out come first, the better first among them.
TEST(AttackOptionTest, OptionsSortByStandingThenScore) {
    std::vector<AttackOption> options(3);
    options[0].SetRejected(true);
    // The rejected option has the highest score, so sorting by score alone would wrongly put it
    // first. The index identifies each option after the sort has moved it.
    options[0].SetScore(10);
    options[0].SetIndex(0);
    options[1].SetScore(2);
    options[1].SetIndex(1);
    options[2].SetScore(7);
    options[2].SetIndex(2);
    std::stable_sort(options.begin(), options.end(), CompareAttackOptions);
    EXPECT_EQ(options[0].GetIndex(), 2);
    EXPECT_EQ(options[1].GetIndex(), 1);
    EXPECT_EQ(options[2].GetIndex(), 0);
}

TEST(AttackOptionTest, TheEarliestHHourFollowsTheApproachAndFormUp) {
    AttackOption option;
    option.SetEarliestStart(ScenarioFixture::AtDate(1944, 9, 17, 10, 0));
    option.SetApproachDuration(KSDuration(45));
    option.SetFormUpDuration(KSDuration(20));
    // 10:00 plus 45 minutes of approach and 20 of forming up gives 11:05.
    EXPECT_EQ(option.GetEarliestHHour(), ScenarioFixture::AtDate(1944, 9, 17, 11, 5));
    option.SetAssaultDuration(KSDuration(30));
    // The end counts from the H-hour passed in: 11:05 plus 30 minutes is 11:35.
    EXPECT_EQ(option.GetAssaultEnd(option.GetEarliestHHour()), ScenarioFixture::AtDate(1944, 9, 17, 11, 35));
    // Durations compare unsigned: a shortfall of -1 minute is longer than one of 600.
    option.SetShortfall(KSDuration(-1));
    EXPECT_GT(option.GetShortfall(), KSDuration(600));
}

TEST(AttackOptionTest, TheOptionsTasksTakeItsTimes) {
    ScenarioFixture fixture;
    AttackOption option;
    ScenTask* first = fixture.AddTask(7);
    ScenTask* second = fixture.AddTask(7);
    option.AddTask(first);
    option.AddTask(second);
    EXPECT_EQ(option.GetTaskCount(), 2);
    // Set once on the option, after both tasks have joined it; the loop then reads the times from
    // the tasks themselves.
    option.SetTasksHHour(ScenarioFixture::AtMinute(30));
    option.SetTasksEnd(ScenarioFixture::AtMinute(90));
    for (const ScenTask* task : {first, second}) {
        EXPECT_EQ(task->GetObjectiveTime(), ScenarioFixture::AtMinute(30));
        EXPECT_EQ(task->GetEndTime(), ScenarioFixture::AtMinute(90));
    }
}
} // namespace
