/*
 * Pins down the game's calendar, in which times and durations are 32-bit minute counts and 0 is
 * midnight on 1 January 1904. KSDateTimeImp converts between counts, parts and text, and
 * KSDateTime forwards to whichever implementation is current. The first tests therefore call the
 * implementation directly, and the later ones go through the value types. Counts compare as
 * unsigned, which makes the unset time, -1, the latest of all. The closing tests store the counts
 * as bytes and load them back.
 */
#include "foundation/KSDateTime.h"
#include "foundation/KSDateTimeImp.h"
#include "foundation/KSDateTimeParts.h"
#include "foundation/KSDuration.h"
#include "persistence/CKepException.h"
#include "persistence/CKepStreamArchive.h"
#include "tests/fixtures/StreamBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace {

constexpr int32_t kMinutesPerDay = 1440;

// Day counts from 1 January 1904, worked out apart from the code under test.
constexpr int32_t kDays1900Jan1 = -1460;
// 1 January 1900 plus 31 + 28 days, since 1900 had no leap day: -1460 + 59 = -1401.
constexpr int32_t kDays1900Mar1 = -1401;
// 40 years of 365 days and 10 leap days make 14610, and 6 June is 157 days after 1 January 1944.
constexpr int32_t kDays1944Jun6 = 14767;
// 96 years of 365 days plus 24 leap days.
constexpr int32_t kDays2000Jan1 = 35064;
constexpr int32_t kDays2031Jan1 = 46387;
// 196 years of 365 days and 49 leap days make 71589, and 1 March comes 59 days later because 2100
// has no leap day.
constexpr int32_t kDays2100Mar1 = 71648;
// One ordinary year after 1 January 2100: 71589 + 365.
constexpr int32_t kDaysTo2101 = 71954;

// Hours and minutes count forward from midnight for days before 1904 too, so Minutes(-1, 23, 59)
// is -1.
constexpr int32_t Minutes(int32_t days, int32_t hour = 0, int32_t minute = 0) {
    return days * kMinutesPerDay + hour * 60 + minute;
}

// Looks up the current implementation on each call, so the answers change while another
// implementation is alive.
const KSDateTimeImp& Platform() {
    return KSDateTimeImp::GetCurrent();
}

KSDateTimeParts PartsOf(int32_t minutes) {
    KSDateTimeParts parts;
    Platform().ToParts(minutes, parts);
    return parts;
}

// dayOfWeek stays as KSDateTimeParts initialises it; the conversion to minutes gets the right
// count without it.
KSDateTimeParts MakeParts(int16_t year, int16_t month, int16_t day, int16_t hour = 0, int16_t minute = 0) {
    KSDateTimeParts parts;
    parts.year = year;
    parts.month = month;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    return parts;
}

// 1904 and 2000 are leap years; 1900 and 2100 divide by 100 but not by 400, so they are not.
bool IsLeap(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// month must be 1 to 12, since it indexes the array after 1 is subtracted.
int DaysIn(int year, int month) {
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

std::string FormatDateOf(int32_t minutes) {
    std::string text;
    Platform().FormatDate(minutes, text);
    return text;
}

std::string FormatTimeOf(int32_t minutes) {
    std::string text;
    Platform().FormatTime(minutes, text);
    return text;
}

std::string FormatDateTimeOf(int32_t minutes) {
    std::string text;
    Platform().FormatDateTime(minutes, text);
    return text;
}

// Walks the calendar day by day with its own count and checks the conversions, the day of the
// week and the text round trip at several times of each day.
TEST(Win32DateTimeTest, EveryDayFrom1904To2100ConvertsBothWays) {
    // Days since 1 January 1904. It advances together with dayOfMonth and is not reset by a new
    // month or year, so a wrong month length would shift the checks of all later days.
    int32_t day = 0;
    for (int16_t year = 1904; year <= 2100; ++year) {
        for (int16_t month = 1; month <= 12; ++month) {
            for (int16_t dayOfMonth = 1; dayOfMonth <= DaysIn(year, month); ++dayOfMonth, ++day) {
                // The first two minutes of the day, 12:34, and the last minute, where an error of
                // one would show as a change of day.
                for (const int32_t minuteOfDay : {0, 1, 754, 1439}) {
                    const int32_t minutes = Minutes(day) + minuteOfDay;
                    const KSDateTimeParts parts = PartsOf(minutes);
                    // ASSERT ends the walk at the first mismatch. It covers 71954 days at four
                    // times each, and one slip in the calendar could otherwise be reported for
                    // every day after it.
                    ASSERT_EQ(parts.year, year) << minutes;
                    ASSERT_EQ(parts.month, month) << minutes;
                    ASSERT_EQ(parts.day, dayOfMonth) << minutes;
                    ASSERT_EQ(parts.hour, minuteOfDay / 60) << minutes;
                    ASSERT_EQ(parts.minute, minuteOfDay % 60) << minutes;
                    // Day 0 was a Friday (6).
                    ASSERT_EQ(parts.dayOfWeek, (day + 5) % 7 + 1) << minutes;
                    ASSERT_EQ(Platform().ToMinutes(parts), minutes);
                    // The text carries the time down to the minute, so parsing it gives the same
                    // count. This holds up to 2100, beyond the years that IsValidDateTime accepts.
                    ASSERT_EQ(Platform().ParseDateTime(FormatDateTimeOf(minutes)), minutes);
                }
                // A date without a time parses to that day's midnight.
                ASSERT_EQ(Platform().ParseDate(FormatDateOf(Minutes(day))), Minutes(day));
            }
        }
    }
    // Confirms that the walk itself visited the right number of days.
    EXPECT_EQ(day, kDaysTo2101);
}

// The weekday in parts is not filled in, so the expected one stands in dayOfWeek, where 1 is
// Sunday and 7 is Saturday.
struct KnownDay {
    KSDateTimeParts parts;
    int32_t minutes;
    int16_t dayOfWeek;
};

TEST(Win32DateTimeTest, KnownDatesHaveTheirMinuteCountsAndWeekdays) {
    // At this level -1 is an ordinary minute, the last of 1903, though KSDateTime uses the same
    // count for the unset time. The greatest count is 1491308 days and 127 minutes, hence 02:07 on
    // its last day.
    const KnownDay days[] = {
        {MakeParts(1904, 1, 1), 0, 6},
        {MakeParts(2000, 1, 1), Minutes(kDays2000Jan1), 7},
        {MakeParts(1944, 6, 6, 6, 30), Minutes(kDays1944Jun6, 6, 30), 3},
        {MakeParts(2031, 1, 1), Minutes(kDays2031Jan1), 4},
        {MakeParts(1903, 12, 31, 23, 59), -1, 5},
        {MakeParts(1900, 1, 1), Minutes(kDays1900Jan1), 2},
        // The days after 28 February in century years that are not leap years.
        {MakeParts(1900, 3, 1), Minutes(kDays1900Mar1), 5},
        {MakeParts(2100, 3, 1), Minutes(kDays2100Mar1), 2},
        {MakeParts(5987, 1, 23, 2, 7), std::numeric_limits<int32_t>::max(), 6},
    };
    for (const KnownDay& known : days) {
        SCOPED_TRACE(known.minutes);
        EXPECT_EQ(Platform().ToMinutes(known.parts), known.minutes);
        const KSDateTimeParts parts = PartsOf(known.minutes);
        EXPECT_EQ(parts.year, known.parts.year);
        EXPECT_EQ(parts.month, known.parts.month);
        EXPECT_EQ(parts.day, known.parts.day);
        EXPECT_EQ(parts.hour, known.parts.hour);
        EXPECT_EQ(parts.minute, known.parts.minute);
        EXPECT_EQ(parts.dayOfWeek, known.dayOfWeek);
    }
}

TEST(Win32DateTimeTest, TheLowestMinuteCountConvertsBothWays) {
    // A negative count has to round down to the earlier day. The round trip alone is checked here,
    // without naming the date.
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(Platform().ToMinutes(PartsOf(lowest)), lowest);
}

TEST(Win32DateTimeTest, TheHourOfDayIsTheCalendarsHour) {
    // Counts below zero need care: -1 is 23:59 on the day before, so its hour is 23, and -61 is
    // 22:59. Division that rounds towards zero would give 0 and -1 hours instead.
    const int32_t minutes[] = {
        std::numeric_limits<int32_t>::min(), -1441, -61, -1, 0, 59, 60, 1439, 1440, 24698 * 1440 + 5 * 60 + 1,
        std::numeric_limits<int32_t>::max()};
    for (const int32_t count : minutes)
        EXPECT_EQ(KSDateTime::FromMinutes(count).GetHourOfDay(), PartsOf(count).hour) << count;
}

// Conversions do not validate; parts beyond their ranges carry over as a calendar would.
TEST(Win32DateTimeTest, OutOfRangePartsCarryIntoTheNextField) {
    // Month 13 becomes January of the next year, and month 0 becomes December of the year before.
    EXPECT_EQ(Platform().ToMinutes(MakeParts(1904, 13, 1)), Platform().ToMinutes(MakeParts(1905, 1, 1)));
    EXPECT_EQ(Platform().ToMinutes(MakeParts(1904, 0, 1)), Platform().ToMinutes(MakeParts(1903, 12, 1)));
    EXPECT_EQ(Platform().ToMinutes(MakeParts(1904, 1, 32)), Platform().ToMinutes(MakeParts(1904, 2, 1)));
    // 24 hours and 60 minutes are 1500 minutes, which is 01:00 on the next day.
    EXPECT_EQ(Platform().ToMinutes(MakeParts(1904, 1, 1, 24, 60)), Minutes(1, 1));
}

TEST(Win32DateTimeTest, FormatsDatesAndTimesInTheGamesForms) {
    // Day, hour and minute are padded to two digits, and the clock runs to 23:59 with no AM or PM.
    EXPECT_EQ(FormatDateOf(0), "01 Jan 1904");
    EXPECT_EQ(FormatTimeOf(0), "00:00");
    EXPECT_EQ(FormatDateTimeOf(0), "01 Jan 1904 00:00");
    EXPECT_EQ(FormatDateTimeOf(Minutes(kDays1944Jun6, 6, 30)), "06 Jun 1944 06:30");
    EXPECT_EQ(FormatDateTimeOf(Minutes(kDays2000Jan1, 13, 5)), "01 Jan 2000 13:05");
    EXPECT_EQ(FormatDateTimeOf(-1), "31 Dec 1903 23:59");
    EXPECT_EQ(FormatTimeOf(Minutes(kDays2000Jan1, 23, 59)), "23:59");
}

TEST(Win32DateTimeTest, MonthsAreWrittenWithTheirEnglishAbbreviations) {
    const std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int16_t month = 1; month <= 12; ++month) {
        const int32_t minutes = Platform().ToMinutes(MakeParts(1905, month, 15));
        EXPECT_EQ(FormatDateOf(minutes),
                  std::string("15 ") + names[static_cast<size_t>(month - 1)] + " 1905");
    }
}

struct ParseCase {
    const char* text;
    int32_t minutes;
};

TEST(Win32DateTimeTest, ParsesTheGamesFormsLeniently) {
    // Letter case, extra spaces and a missing leading zero in the day or hour are accepted. 29
    // February 2000 is 31 + 28 = 59 days after 1 January. The date in 2031 parses too, although
    // IsValidDateTime refuses it.
    const ParseCase dateTimes[] = {
        {"01 Jan 1904 00:00", 0},
        {"1 jan 1904 0:00", 0},
        {"  06 JUN 1944   06:30  ", Minutes(kDays1944Jun6, 6, 30)},
        {"6 Jun 1944 6:30", Minutes(kDays1944Jun6, 6, 30)},
        {"29 Feb 2000 23:59", Minutes(kDays2000Jan1 + 59, 23, 59)},
        {"01 Jan 2031 00:00", Minutes(kDays2031Jan1)},
    };
    for (const ParseCase& parse : dateTimes)
        EXPECT_EQ(Platform().ParseDateTime(parse.text), parse.minutes) << parse.text;

    EXPECT_EQ(Platform().ParseDate("06 Jun 1944"), Minutes(kDays1944Jun6));
    EXPECT_EQ(Platform().ParseDate(" 1 mar 1900 "), Minutes(kDays1900Mar1));
    // ParseTime counts from midnight: 6 * 60 + 30 = 390.
    EXPECT_EQ(Platform().ParseTime("06:30"), 390);
    EXPECT_EQ(Platform().ParseTime(" 23:59 "), 1439);
    EXPECT_EQ(Platform().ParseTime("0:00"), 0);
}

TEST(Win32DateTimeTest, RefusesTextsOutsideTheGamesForms) {
    // Failure is reported as -1, the same count the unset time has. The accepted form is a day of
    // one or two digits that exists in its month, a three-letter month, a four-digit year, an hour
    // of one or two digits and a minute of exactly two, with nothing but spaces around it.
    const char* dateTimes[] = {
        "",
        "   ",
        "01 Jan 1904",
        "01 Jan 1904 24:00",
        "01 Jan 1904 23:60",
        "32 Jan 1904 00:00",
        "31 Apr 1944 00:00",
        "29 Feb 1900 00:00",
        "29 Feb 2100 00:00",
        "29 Feb 1905 00:00",
        "0 Jan 1904 00:00",
        "001 Jan 1904 00:00",
        "-1 Jan 1904 00:00",
        "01 January 1904 00:00",
        "01 Jam 1904 00:00",
        "01 Jan 04 00:00",
        "01 Jan 19040 00:00",
        "01Jan 1904 00:00",
        "01 Jan 190400:00",
        "01 Jan 1904 00:00x",
        "01 Jan 1904 00:00 PM",
        "01 Jan 1904 0000",
        "01 Jan 1904 00:0",
        "01 Jan 1904 100:00",
        "01 Jan 1904 00:00:00",
        "01/01/1904 00:00",
        "1904-01-01 00:00",
    };
    for (const char* text : dateTimes) {
        EXPECT_EQ(Platform().ParseDateTime(text), -1) << text;
        EXPECT_FALSE(Platform().IsValidDateTime(text)) << text;
    }
    // A date must stand alone, so a time after it is refused just as a missing year or day is.
    for (const char* text : {"06 Jun 1944 06:30", "06 Jun", "Jun 1944", "29 Feb 1900", "1944"}) {
        EXPECT_EQ(Platform().ParseDate(text), -1) << text;
        EXPECT_FALSE(Platform().IsValidDate(text)) << text;
    }
    // 24:00 is not accepted as another way to write midnight, and the minute needs both digits.
    for (const char* text : {"24:00", "12:60", "12", "12:5", "12:30:00", "06 Jun 1944 06:30", ""}) {
        EXPECT_EQ(Platform().ParseTime(text), -1) << text;
        EXPECT_FALSE(Platform().IsValidTime(text)) << text;
    }
}

TEST(Win32DateTimeTest, ValidDatesLieIn1904To2030) {
    EXPECT_TRUE(Platform().IsValidDate("01 Jan 1904"));
    EXPECT_TRUE(Platform().IsValidDate("29 Feb 1904"));
    EXPECT_TRUE(Platform().IsValidDate("29 Feb 2000"));
    EXPECT_TRUE(Platform().IsValidDate("31 Dec 2030"));
    EXPECT_FALSE(Platform().IsValidDate("31 Dec 1903"));
    EXPECT_FALSE(Platform().IsValidDate("01 Jan 2031"));
    // The date just refused as invalid still parses to its count. A caller that depends on the
    // range has to ask IsValidDate as well, because parsing does not enforce it.
    EXPECT_EQ(Platform().ParseDate("01 Jan 2031"), Minutes(kDays2031Jan1));

    EXPECT_TRUE(Platform().IsValidDateTime("31 Dec 2030 23:59"));
    EXPECT_FALSE(Platform().IsValidDateTime("01 Jan 2031 00:00"));
    EXPECT_FALSE(Platform().IsValidDateTime("31 Dec 1903 23:59"));
    EXPECT_TRUE(Platform().IsValidTime("23:59"));
}

// Answers every conversion with a mark of its own, to show which implementation was asked.
class MarkingDateTime : public KSDateTimeImp {
public:
    int32_t ToMinutes(const KSDateTimeParts&) const override { return 42; }
    void ToParts(int32_t, KSDateTimeParts& parts) const override { parts.year = 42; }
    void FormatDate(int32_t, std::string& text) const override { text = "marked"; }
    void FormatTime(int32_t, std::string& text) const override { text = "marked"; }
    void FormatDateTime(int32_t, std::string& text) const override { text = "marked"; }
    int32_t ParseDate(const std::string&) const override { return 42; }
    int32_t ParseTime(const std::string&) const override { return 42; }
    int32_t ParseDateTime(const std::string&) const override { return 42; }
    // The platform's implementation accepts the text used in the test below, so an answer of false
    // shows that the question came here.
    bool IsValidDate(const std::string&) const override { return false; }
    bool IsValidTime(const std::string&) const override { return false; }
    bool IsValidDateTime(const std::string&) const override { return false; }
};

TEST(KSDateTimeImpTest, AnImplementationIsCurrentFromConstructionUntilDestruction) {
    // Made before the marking implementation and used both during and after its life: the
    // implementation is looked up when the text is asked for, not when the time is created.
    const KSDateTime time = KSDateTime::FromMinutes(0);
    {
        // Construction alone makes this object current, and leaving the block puts the former
        // implementation back, so its scope decides who answers.
        const MarkingDateTime marking;
        EXPECT_EQ(&KSDateTimeImp::GetCurrent(), &marking);
        EXPECT_EQ(time.GetText(), "marked");
        EXPECT_FALSE(KSDateTime::IsValidText("01 Jan 1904 00:00"));
    }
    EXPECT_EQ(time.GetText(), "01 Jan 1904 00:00");
    EXPECT_TRUE(KSDateTime::IsValidText("01 Jan 1904 00:00"));
}

TEST(KSDateTimeTest, TheUnsetTimeIsLaterThanEverySetTime) {
    // Unset is the count -1, which as an unsigned word is 0xFFFFFFFF and so above every other
    // count.
    const KSDateTime unset;
    EXPECT_EQ(unset.GetMinutes(), -1);
    EXPECT_EQ(unset, KSDateTime());
    const KSDateTime latest = KSDateTime::FromMinutes(0) + KSDuration(std::numeric_limits<int32_t>::max());
    EXPECT_NE(unset, latest);
    EXPECT_GT(unset, latest);
    EXPECT_LT(latest, unset);
    EXPECT_GT(unset, KSDateTime::FromMinutes(-2));
    // In the unsigned order 0x7FFFFFFF comes before 0x80000000, so times before 1904 sort after
    // those from 1904 on.
    EXPECT_LT(KSDateTime::FromMinutes(std::numeric_limits<int32_t>::max()),
              KSDateTime::FromMinutes(std::numeric_limits<int32_t>::min()));

    KSDateTime stale = KSDateTime::FromMinutes(100);
    // No separate flag marks the unset state; storing -1 is enough to make a time unset.
    stale.SetMinutes(-1);
    EXPECT_EQ(stale, unset);
}

TEST(KSDateTimeTest, EarlierAndLaterReturnOneOfTheirArgumentsAndTheFirstOnATie) {
    const KSDateTime early = KSDateTime::FromMinutes(10);
    const KSDateTime late = KSDateTime::FromMinutes(20);
    const KSDateTime sameAsEarly = KSDateTime::FromMinutes(10);
    const KSDateTime unset;

    // Addresses are compared because these functions return a reference to one of their arguments.
    // The result lives no longer than that argument, so it must not be kept when a temporary was
    // passed.
    EXPECT_EQ(&KSDateTime::Earlier(early, late), &early);
    EXPECT_EQ(&KSDateTime::Earlier(late, early), &early);
    EXPECT_EQ(&KSDateTime::Later(early, late), &late);
    EXPECT_EQ(&KSDateTime::Later(late, early), &late);
    // The unset time takes part like any other and counts as the latest: Earlier picks the set
    // time and Later picks the unset one.
    EXPECT_EQ(&KSDateTime::Earlier(unset, late), &late);
    EXPECT_EQ(&KSDateTime::Later(late, unset), &unset);

    // Equal times can be told apart by address alone, and the first argument wins in both
    // functions.
    EXPECT_EQ(&KSDateTime::Earlier(early, sameAsEarly), &early);
    EXPECT_EQ(&KSDateTime::Later(early, sameAsEarly), &early);
    EXPECT_EQ(&KSDateTime::Earlier(early, early), &early);
    EXPECT_EQ(&KSDateTime::Later(sameAsEarly, early), &sameAsEarly);
}

TEST(KSDateTimeTest, IsTimeBetweenIncludesBothEnds) {
    const KSDateTime first = KSDateTime::FromMinutes(10);
    const KSDateTime last = KSDateTime::FromMinutes(20);
    EXPECT_TRUE(IsTimeBetween(first, first, last));
    EXPECT_TRUE(IsTimeBetween(first, KSDateTime::FromMinutes(15), last));
    EXPECT_TRUE(IsTimeBetween(first, last, last));
    EXPECT_FALSE(IsTimeBetween(first, KSDateTime::FromMinutes(9), last));
    EXPECT_FALSE(IsTimeBetween(first, KSDateTime::FromMinutes(21), last));
    // An unset end leaves the span open, because unset is later than any set time. For the same
    // reason an unset time lies beyond a set end.
    EXPECT_TRUE(IsTimeBetween(first, last, KSDateTime()));
    EXPECT_FALSE(IsTimeBetween(first, KSDateTime(), last));
}

TEST(KSDateTimeTest, AddsAndSubtractsDurations) {
    const KSDateTime start = KSDateTime::FromMinutes(Minutes(kDays1944Jun6, 6, 30));
    EXPECT_EQ(start + KSDuration(90), KSDateTime::FromMinutes(Minutes(kDays1944Jun6, 8, 0)));
    EXPECT_EQ(start - KSDuration(kMinutesPerDay), KSDateTime::FromMinutes(Minutes(kDays1944Jun6 - 1, 6, 30)));

    KSDateTime moving = start;
    moving += KSDuration(45);
    // The difference between two times keeps its sign as a count, so swapping them turns 45 into
    // -45.
    EXPECT_EQ(moving - start, KSDuration(45));
    EXPECT_EQ(start - moving, KSDuration(-45));
    moving -= KSDuration(45);
    EXPECT_EQ(moving, start);

    // The count wraps as a 32-bit word.
    const KSDateTime last = KSDateTime::FromMinutes(std::numeric_limits<int32_t>::max());
    // 0x7FFFFFFF + 1 becomes 0x80000000, which in the unsigned order is still the next later time.
    EXPECT_EQ((last + KSDuration(1)).GetMinutes(), std::numeric_limits<int32_t>::min());
}

TEST(KSDateTimeTest, ConvertsThroughTheCurrentImplementation) {
    EXPECT_EQ(KSDateTime::FromMinutes(0).GetText(), "01 Jan 1904 00:00");

    KSDateTime time;
    time.SetFromText("06 Jun 1944 06:30");
    EXPECT_EQ(time.GetMinutes(), Minutes(kDays1944Jun6, 6, 30));
    std::string text;
    time.Format(text);
    EXPECT_EQ(text, "06 Jun 1944 06:30");

    KSDateTimeParts parts;
    time.GetParts(parts);
    EXPECT_EQ(parts.year, 1944);
    EXPECT_EQ(parts.dayOfWeek, 3);
    // Changing the parts leaves time alone until SetFromParts converts them back, which moves
    // 06:30 to 07:30.
    parts.hour = 7;
    time.SetFromParts(parts);
    EXPECT_EQ(time.GetMinutes(), Minutes(kDays1944Jun6, 7, 30));

    EXPECT_TRUE(KSDateTime::IsValidText("06 Jun 1944 06:30"));
    EXPECT_FALSE(KSDateTime::IsValidText("06 Jun 1944"));
}

TEST(KSDateTimeTest, GetTextOverwritesOneSharedText) {
    // Both references name the same string, so the second call replaces the text seen through
    // first. A caller that needs both texts has to copy the first before asking again.
    const std::string& first = KSDateTime::FromMinutes(0).GetText();
    const std::string& second = KSDateTime::FromMinutes(Minutes(kDays2000Jan1)).GetText();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, "01 Jan 2000 00:00");
}

// factorRaw is the factor times 4096: 2048 is a half, 4096 is one and 6144 is one and a half.
struct MultiplyCase {
    int32_t minutes;
    int32_t factorRaw;
    int32_t product;
};

TEST(KSDurationTest, MultipliesByAFixedPointFactorRoundingDown) {
    // Rounding goes down, not towards zero: 3 * 0.5 = 1.5 gives 1, while -1.5 gives -2. At 524288
    // * 4096 = 2^31 the raw product no longer fits a signed 32-bit word, so the multiplication has
    // to be done in a wider type.
    const MultiplyCase cases[] = {
        {10, 2048, 5},
        {3, 2048, 1},
        {-3, 2048, -2},
        {10, -2048, -5},
        {7, 0, 0},
        {524287, 4096, 524287},
        {524288, 4096, 524288},
        {600000, 2048, 300000},
        {1000000, 6144, 1500000},
        {-1000000, 6144, -1500000},
    };
    for (const MultiplyCase& multiply : cases) {
        EXPECT_EQ((KSDuration(multiply.minutes) * CKepFloat::FromRaw(multiply.factorRaw)).GetMinutes(),
                  multiply.product)
            << multiply.minutes << " x " << multiply.factorRaw;
    }
}

TEST(KSDurationTest, AddsSubtractsAndComparesUnsigned) {
    EXPECT_EQ(KSDuration(90) + KSDuration(30), KSDuration(120));
    EXPECT_EQ(KSDuration(90) - KSDuration(120), KSDuration(-30));
    EXPECT_EQ(KSDuration(), KSDuration(0));
    EXPECT_LT(KSDuration(5), KSDuration(6));
    // When compared, -1 is 0xFFFFFFFF, so a negative duration counts as longer than the greatest
    // positive one.
    EXPECT_GT(KSDuration(-1), KSDuration(std::numeric_limits<int32_t>::max()));
    EXPECT_EQ(KSDuration(std::numeric_limits<int32_t>::max()) + KSDuration(1),
              KSDuration(std::numeric_limits<int32_t>::min()));
}

struct TextCase {
    int32_t minutes;
    const char* text;
};

TEST(KSDurationTest, FormatShortWritesHoursAndMinutesWithDaysWhenThereAreAny) {
    // Days appear, without padding, when there are any: 1770 = 1440 + 330 gives 1:05:30. The count
    // is read as unsigned, so -1 is 4294967295 minutes, which is 2982616 days and 255 minutes,
    // written 04:15.
    const TextCase cases[] = {
        {0, "00:00"},
        {59, "00:59"},
        {330, "05:30"},
        {1439, "23:59"},
        {1440, "1:00:00"},
        {1770, "1:05:30"},
        {Minutes(12, 10, 1), "12:10:01"},
        {-1, "2982616:04:15"},
    };
    for (const TextCase& expected : cases) {
        // The old content shows that the formatter replaces the text instead of adding to it.
        std::string text = "old";
        KSDuration(expected.minutes).FormatShort(text);
        EXPECT_EQ(text, expected.text) << expected.minutes;
    }
    // Durations use a shared text as well, so the later call changes what is read through the
    // first reference.
    const std::string& shared = KSDuration(330).GetText();
    EXPECT_EQ(&KSDuration(1770).GetText(), &shared);
    EXPECT_EQ(shared, "1:05:30");
}

TEST(KSDurationTest, FormatNamesTheNonZeroParts) {
    // Zero parts are left out together with their comma, so 1441 skips the hours and 0 gives an
    // empty text. A part is named in the singular when it is exactly 1.
    const TextCase cases[] = {
        {0, ""},
        {1, "1 minute"},
        {2, "2 minutes"},
        {60, "1 hour"},
        {61, "1 hour, 1 minute"},
        {1440, "1 day"},
        {1441, "1 day, 1 minute"},
        {1501, "1 day, 1 hour, 1 minute"},
        {Minutes(2, 2, 2), "2 days, 2 hours, 2 minutes"},
        {-1, "2982616 days, 4 hours, 15 minutes"},
    };
    for (const TextCase& expected : cases) {
        std::string text = "old";
        KSDuration(expected.minutes).Format(text);
        EXPECT_EQ(text, expected.text) << expected.minutes;
    }
}

TEST(DateTimeSerializeTest, StoresTheCountAsFourLittleEndianBytes) {
    // The lowest byte, 0x04, comes first. The explicit lengths state that exactly four bytes are
    // written, with no header or type mark.
    EXPECT_EQ(StoreToBytes(KSDateTime::FromMinutes(0x01020304)), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(StoreToBytes(KSDateTime()), std::string("\xff\xff\xff\xff", 4));
    EXPECT_EQ(StoreToBytes(KSDuration(0x01020304)), std::string("\x04\x03\x02\x01", 4));

    EXPECT_EQ(LoadFromBytes<KSDateTime>(std::string("\x04\x03\x02\x01", 4)),
              KSDateTime::FromMinutes(0x01020304));
    // Unset needs no special form in the stream: it is stored as its count, -1, and is unset again
    // once that count is loaded.
    EXPECT_EQ(LoadFromBytes<KSDateTime>(StoreToBytes(KSDateTime())), KSDateTime());
    EXPECT_EQ(LoadFromBytes<KSDuration>(StoreToBytes(KSDuration(-45))), KSDuration(-45));
}

TEST(DateTimeSerializeTest, AShortStreamIsRefused) {
    // Three bytes and no bytes at all both end in an exception; the missing part is not filled
    // with zeros.
    EXPECT_THROW(LoadFromBytes<KSDateTime>(std::string("\x04\x03\x02", 3)), CKepReadFailedException);
    EXPECT_THROW(LoadFromBytes<KSDuration>(std::string()), CKepReadFailedException);
}

} // namespace
