/*
 * Checks how the tally opens, confirms and refuses the minutes of a two-user game. A test first
 * uses up the steps the tally grants, then feeds in reports user by user and watches the result of
 * each, the first open minute and the number of open entries. A minute is confirmed once both
 * users have reported it with matching event counts, and that lets one more minute start.
 */
#include "network/multiplayer/GNMinuteTally.h"

#include <gtest/gtest.h>

namespace {

// As a count of minutes, 10:00 is 600, so At(kTen + 1) is 10:01.
constexpr int32_t kTen = 10 * 60;

KSDateTime At(int32_t minutes) {
    return KSDateTime::FromMinutes(minutes);
}

// The first two figures are fixed, so two reports can differ only in their event count.
GNMinuteReport Report(uint32_t events = 7) {
    return GNMinuteReport{12345, 300, events};
}

// Two users, keys 0 and 1, started at 10:00.
class GNMinuteTallyTest : public testing::Test {
protected:
    GNMinuteTallyTest() { tally.Start({0, 1}, At(kTen)); }

    // Each granted step is used up, so counting changes the tally: a second call straight after
    // returns 0. Tests that ignore the result call it to allow 10:01 to 10:04 before reporting.
    int32_t StepsAllowed() {
        int32_t steps = 0;
        while (tally.MayStepAhead())
            ++steps;
        return steps;
    }

    GNMinuteTally tally;
};

TEST_F(GNMinuteTallyTest, FourMinutesMayBeStartedBeforeAnyReportAndTheFifthWaitsForBothReports) {
    EXPECT_EQ(tally.GetFirstOpen(), At(kTen + 1));
    EXPECT_EQ(StepsAllowed(), 4);
    EXPECT_EQ(tally.GetAllowed(), At(kTen + 4));
    EXPECT_EQ(tally.AddReport(0, At(kTen + 1), Report()), GNMinuteTally::kAccepted);
    EXPECT_EQ(StepsAllowed(), 0);
    EXPECT_EQ(tally.AddReport(1, At(kTen + 1), Report()), GNMinuteTally::kAccepted);
    EXPECT_EQ(tally.GetFirstOpen(), At(kTen + 2));
    // Confirming 10:01 moves the limit from 10:04 to 10:05, hence a single step.
    EXPECT_EQ(StepsAllowed(), 1);
    EXPECT_EQ(tally.GetAllowed(), At(kTen + 5));
}

TEST_F(GNMinuteTallyTest, AReportThatDiffersInTheEventCountIsASyncLossAndKeepsTheEntryOpen) {
    StepsAllowed();
    ASSERT_EQ(tally.AddReport(0, At(kTen + 1), Report(7)), GNMinuteTally::kAccepted);
    EXPECT_EQ(tally.AddReport(1, At(kTen + 1), Report(8)), GNMinuteTally::kDiffers);
    EXPECT_EQ(tally.GetOpenCount(), 1u);
    EXPECT_EQ(tally.GetFirstOpen(), At(kTen + 1));
}

TEST_F(GNMinuteTallyTest, TheSlowerMachineConfirmsTheFasterOnesMinutesOneByOne) {
    StepsAllowed();
    for (int32_t minute = 1; minute <= 3; ++minute)
        ASSERT_EQ(tally.AddReport(0, At(kTen + minute), Report()), GNMinuteTally::kAccepted);
    // Four minutes are allowed but only three reported: the count covers minutes that wait for
    // another user's report.
    EXPECT_EQ(tally.GetOpenCount(), 3u);
    for (int32_t minute = 1; minute <= 3; ++minute) {
        ASSERT_EQ(tally.AddReport(1, At(kTen + minute), Report()), GNMinuteTally::kAccepted);
        EXPECT_EQ(tally.GetFirstOpen(), At(kTen + minute + 1));
    }
    EXPECT_EQ(tally.GetOpenCount(), 0u);
}

// A peer that repeats, skips or runs ahead of its permissions breaks the protocol; it never counts
// twice towards a minute nor confirms one alone.
TEST_F(GNMinuteTallyTest, ReportsOutOfTurnAreRefusedAndChangeNothing) {
    StepsAllowed();
    ASSERT_EQ(tally.AddReport(0, At(kTen + 1), Report()), GNMinuteTally::kAccepted);
    const struct {
        int32_t user;
        int32_t minute;
    } refused[] = {
        {0, kTen + 1}, // the same report again
        {0, kTen + 3}, // a minute skipped
        {1, kTen + 2}, // not the user's first open minute
        {1, kTen},     // a minute already behind
        {7, kTen + 1}, // a user outside the game
    };
    for (const auto& report : refused)
        EXPECT_EQ(tally.AddReport(report.user, At(report.minute), Report()), GNMinuteTally::kRefused)
            << report.user << " at " << report.minute;
    EXPECT_EQ(tally.GetFirstOpen(), At(kTen + 1));
    EXPECT_EQ(tally.GetOpenCount(), 1u);
    // The refusals left user 0's turn at 10:02, so 10:02 to 10:04 are accepted. 10:05 is next in
    // turn but past the limit, as user 1 has confirmed nothing.
    for (int32_t minute = 2; minute <= 4; ++minute)
        ASSERT_EQ(tally.AddReport(0, At(kTen + minute), Report()), GNMinuteTally::kAccepted);
    EXPECT_EQ(tally.AddReport(0, At(kTen + 5), Report()), GNMinuteTally::kRefused)
        << "beyond the allowed minute";
}

} // namespace
