/*
 * Checks the conversion between a date and the text "Day N, HH:MM" in both directions. Days are
 * counted from midnight of the scenario's start day, not from its starting hour, so formatting and
 * parsing must be given the same start.
 */
#include "game/GameTime.h"

#include <gtest/gtest.h>

namespace {

KSDateTime At(int16_t day, int16_t hour, int16_t minute) {
    KSDateTimeParts parts;
    parts.year = 1944;
    parts.month = 6;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    KSDateTime time;
    time.SetFromParts(parts);
    return time;
}

// The scenario starts at 22:00 on 10 June.
const KSDateTime kStart = At(10, 22, 0);

TEST(GameTimeTest, DaysCountFromMidnightOfTheStartDay) {
    EXPECT_EQ(FormatGameTime(At(10, 23, 30), kStart), "Day 1, 23:30");
    // Only 130 minutes after the start, yet past midnight and so already day 2.
    EXPECT_EQ(FormatGameTime(At(11, 0, 10), kStart), "Day 2, 00:10");
    EXPECT_EQ(FormatGameTime(At(12, 7, 5), kStart), "Day 3, 07:05");
    // Before the day origin the division truncates toward zero.
    EXPECT_EQ(FormatGameTime(At(9, 0, 1), kStart), "Day 1, 00:01");
    // One minute earlier is exactly 1440 minutes before the origin: -1440 / 1440 + 1 gives 0,
    // where -1439 / 1440 + 1 gave 1.
    EXPECT_EQ(FormatGameTime(At(9, 0, 0), kStart), "Day 0, 00:00");
}

TEST(GameTimeTest, ParsesEveryWellFormedSpelling) {
    for (const char* text : {"Day 3, 07:05", "DAY 3, 7:05", "day3,07:05", "  day  3 ,  7 :  05  "}) {
        KSDateTime time;
        ASSERT_TRUE(ParseGameTime(text, kStart, time)) << text;
        EXPECT_EQ(time, At(12, 7, 5)) << text;
    }
}

TEST(GameTimeTest, RefusesMalformedTextsAndLeavesTheTime) {
    for (const char* text : {"Day 0, 07:05", "Day 1, 24:00", "Day 1, 10:60", "Day 1, 10:05x", "Dy 1, 10:05",
                             "Day 1 10:05", "Day , 10:05", "Day 1, 10", ""}) {
        // A recognizable value, to show that a failed parse writes nothing.
        KSDateTime time = KSDateTime::FromMinutes(7);
        EXPECT_FALSE(ParseGameTime(text, kStart, time)) << text;
        EXPECT_EQ(time.GetMinutes(), 7) << text;
    }
}

TEST(GameTimeTest, FormattedTimesParseBack) {
    // From 22:00, 119 and 120 minutes fall on either side of midnight.
    for (int32_t minutes : {0, 119, 120, 1439, 1440, 4000}) {
        const KSDateTime time = kStart + KSDuration(minutes);
        KSDateTime parsed;
        ASSERT_TRUE(ParseGameTime(FormatGameTime(time, kStart), kStart, parsed));
        EXPECT_EQ(parsed, time);
    }
}

} // namespace
