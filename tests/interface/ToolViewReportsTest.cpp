/*
 * Exercises the ring of map reports and the iterator that lists the ones still shown. Reports go
 * into successive slots and carry a remaining time; the tests set those times directly, move the
 * current report with the step methods and read back slots, times and the current index. An index
 * of -1 stands for no report. Running out and being cleared differ: a run-out report keeps its
 * text and can return, a cleared one cannot.
 */
#include "interface/ToolViewReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToolViewReportsTest : public ::testing::Test {
protected:
    // The numbering runs on across calls, so on an unused ring "report N" lands in slot N - 1
    // until the ring wraps.
    void AddReports(int count, int32_t time = ToolViewReports::kShowTime) {
        for (int number = 1; number <= count; ++number)
            ring.Add("report " + std::to_string(next++), 0, kNullLocation, nullptr, KSColor(), time);
    }
    // Reads by slot, not by age; the two orders agree only until the ring wraps.
    std::vector<int32_t> Times(int count) {
        std::vector<int32_t> times;
        for (int index = 0; index < count; ++index)
            times.push_back(ring.GetEntry(index).timeLeft);
        return times;
    }

    ToolViewReports ring;
    int next = 1;
};

TEST_F(ToolViewReportsTest, TheThirteenthReportOverwritesTheFirst) {
    AddReports(13);
    // Twelve slots are full, so the thirteenth report wraps to slot 0 and slot 1 becomes the
    // oldest.
    EXPECT_EQ(ring.GetNewest(), 0);
    EXPECT_EQ(ring.GetEntry(0).text, "report 13");
    EXPECT_EQ(ring.GetEntry(1).text, "report 2");
}

TEST_F(ToolViewReportsTest, PageUpShowsALoneRunOutReportAgain) {
    AddReports(1, 0);
    EXPECT_TRUE(ring.StepOlder());
    EXPECT_EQ(ring.GetEntry(0).timeLeft, 15000);
    EXPECT_EQ(ring.GetCurrent(), 0);
}

TEST_F(ToolViewReportsTest, PageUpNeedsACurrentReportThenRestaggersOldestFirst) {
    AddReports(3);
    ring.GetEntry(2).timeLeft = 400;
    EXPECT_FALSE(ring.StepOlder());
    EXPECT_EQ(Times(3), (std::vector<int32_t>{15000, 15000, 400}));

    ring.ShowLatest();
    EXPECT_EQ(ring.GetCurrent(), 2);
    EXPECT_TRUE(ring.StepOlder());
    EXPECT_EQ(ring.GetCurrent(), 1);
    // A step restarts all the times, 1500 apart from the oldest on: 15000, 16500, 18000. The
    // oldest therefore runs out first, and the 400 set above is gone.
    EXPECT_EQ(Times(3), (std::vector<int32_t>{15000, 16500, 18000}));

    // Before the oldest report there is none: nothing more.
    EXPECT_TRUE(ring.StepOlder());
    EXPECT_EQ(ring.GetCurrent(), 0);
    EXPECT_FALSE(ring.StepOlder());
}

TEST_F(ToolViewReportsTest, PageUpBringsBackARunOutOlderReport) {
    AddReports(2);
    ring.GetEntry(0).timeLeft = 0;
    ring.ShowLatest();
    EXPECT_TRUE(ring.StepOlder());
    EXPECT_EQ(ring.GetCurrent(), 0);
    EXPECT_EQ(Times(2), (std::vector<int32_t>{15000, 16500}));
}

TEST_F(ToolViewReportsTest, PageDownStepsTowardsTheNewestThenTakesReportsAway) {
    AddReports(3);
    // With no current report the first step starts at the oldest, slot 0.
    EXPECT_TRUE(ring.StepNewer());
    EXPECT_EQ(ring.GetCurrent(), 0);
    EXPECT_TRUE(ring.StepNewer());
    EXPECT_TRUE(ring.StepNewer());
    EXPECT_EQ(ring.GetCurrent(), 2);

    // There is nothing newer than slot 2, so the oldest report is taken away and the rest are
    // staggered afresh: 15000 and 16500.
    EXPECT_TRUE(ring.StepNewer());
    EXPECT_EQ(Times(3), (std::vector<int32_t>{0, 15000, 16500}));
    EXPECT_TRUE(ring.StepNewer());
    EXPECT_TRUE(ring.StepNewer());
    EXPECT_EQ(ring.GetCurrent(), -1);
    EXPECT_EQ(Times(3), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_FALSE(ring.StepNewer());
}

TEST_F(ToolViewReportsTest, PageDownWithoutTextEndsAfterOneRound) {
    ring.Add("", 0, kNullLocation, nullptr, KSColor(), 15000);
    ring.Add("", 0, kNullLocation, nullptr, KSColor(), 15000);
    // The search for a report with text must stop after one round, or a ring of empty texts would
    // keep it going forever.
    EXPECT_FALSE(ring.StepNewer());
    EXPECT_EQ(ring.GetCurrent(), -1);
}

TEST_F(ToolViewReportsTest, ClearAllTellsWhetherAnythingWasShown) {
    EXPECT_FALSE(ring.ClearAll());
    AddReports(2);
    ring.ShowLatest();
    EXPECT_TRUE(ring.ClearAll());
    EXPECT_EQ(ring.GetNewest(), -1);
    EXPECT_EQ(ring.GetCurrent(), -1);
    EXPECT_EQ(ring.GetEntry(1).text, "");
    EXPECT_FALSE(ring.StepOlder());
}

// Run-out reports keep their texts for Page Up; a clear forgets them as well, so that the next
// game's Page Up finds none of them.
TEST_F(ToolViewReportsTest, ClearAllForgetsRunOutReportsToo) {
    AddReports(12, 0);
    // False because no report had time left, yet the texts are wiped all the same, as the checks
    // below show.
    EXPECT_FALSE(ring.ClearAll());
    // The clear also restarts the slots, so this report goes into slot 0 and the other eleven must
    // be empty.
    AddReports(1);
    ring.ShowLatest();
    EXPECT_FALSE(ring.StepOlder());
    for (int32_t index = 1; index < ToolViewReports::kEntryCount; ++index)
        EXPECT_FALSE(ring.GetEntry(index).HasText()) << index;
}

TEST_F(ToolViewReportsTest, TheIteratorGoesOldestFirstAndTickingOutTheCurrentClearsIt) {
    AddReports(13);
    ring.GetEntry(5).timeLeft = 0;
    ring.ShowLatest();
    ToolViewReportIterator shown(ring);
    // The thirteenth report is in slot 0, so the oldest is slot 1; slot 5 has run out and is left
    // out. That makes eleven entries, with slot 0 at position 10.
    const std::vector<int32_t> expected = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 0};
    EXPECT_EQ(shown.GetIndexes(), expected);
    EXPECT_EQ(shown.GetCurrentPosition(), 10);

    // Tick takes a position in the list, not a slot. 15000 - 14999 leaves 1, so only the next tick
    // ends the report and returns true; a report already ended or a position past the list gives
    // false.
    EXPECT_FALSE(shown.Tick(10, 14999));
    EXPECT_EQ(ring.GetCurrent(), 0);
    EXPECT_TRUE(shown.Tick(10, 1));
    EXPECT_EQ(ring.GetCurrent(), -1);
    EXPECT_FALSE(shown.Tick(10, 1));
    EXPECT_FALSE(shown.Tick(11, 1));
}

TEST_F(ToolViewReportsTest, ACurrentReportThatRanOutIsNoLongerCurrent) {
    AddReports(2);
    ring.ShowLatest();
    ring.GetEntry(1).timeLeft = 0;
    ToolViewReportIterator shown(ring);
    // The iterator does not just report -1: the ring's own current index is reset too.
    EXPECT_EQ(shown.GetCurrentPosition(), -1);
    EXPECT_EQ(ring.GetCurrent(), -1);
}

} // namespace
