/*
 * Converts between 32-bit minute counts from 1 January 1904 00:00 and calendar fields, and writes
 * and reads both as text. Both directions pass through a day number counted from 1 March of year
 * 0, which kEpochDay shifts to the epoch. Formatting runs ToParts and prints the result; parsing
 * runs ReadText, which drives a FieldReader over the text, and then ToMinutes, or for a time alone
 * just adds up its minutes. ToMinutes takes its fields unchecked, while the text readers check
 * ranges before they hand anything on.
 */
#include "foundation/Win32DateTime.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr int64_t kMinutesPerHour = 60;
constexpr int64_t kMinutesPerDay = 24 * kMinutesPerHour;
constexpr int64_t kDaysPerEra = 146097; // one 400-year Gregorian cycle
// The year bounds, both included, apply to IsValidDate and IsValidDateTime alone; parsing accepts
// years outside them.
constexpr int16_t kFirstValidYear = 1904;
constexpr int16_t kLastValidYear = 2030;

// Indexed by month minus 1 for both writing and reading. ReadMonth compares three characters, so a
// name must have exactly three letters.
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Rounds towards minus infinity, where C++ division rounds towards zero, so that times before the
// epoch land in the right day: -1 by 1440 gives -1, and FloorMod gives 1439. The divisor must be
// positive.
constexpr int64_t FloorDiv(int64_t value, int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

constexpr int64_t FloorMod(int64_t value, int64_t divisor) {
    return value - FloorDiv(value, divisor) * divisor;
}

struct CivilDate {
    int64_t year;
    int64_t month; // 1-12
    int64_t day;
};

// Days since 1 March of year 0, counting from March so that a leap day ends its year.
constexpr int64_t DaysFromMarchZero(int64_t year, int64_t month, int64_t day) {
    // January and February belong to the year that began the March before: 1 January 1904 falls in
    // March year 1903, which is year 303 of era 4.
    const int64_t marchYear = month <= 2 ? year - 1 : year;
    const int64_t era = FloorDiv(marchYear, 400);
    const int64_t yearOfEra = marchYear - era * 400;
    const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // Gives the days before a month, counted from March, without a table: 0 for March, 31 for
    // April, 61 for May and 306 for January.
    const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    // The divisions count the leap days of the completed years. The leap day of the 400th year is
    // the last day of the era, so it needs no term.
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra;
}

constexpr CivilDate CivilFromMarchZero(int64_t days) {
    const int64_t era = FloorDiv(days, kDaysPerEra);
    const int64_t dayOfEra = days - era * kDaysPerEra;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of DaysFromMarchZero: day 306 gives 1532 / 153 = 10, which is
    // January.
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

constexpr int64_t kEpochDay = DaysFromMarchZero(1904, 1, 1);
// 1 January 1904 was a Friday.
constexpr int64_t kEpochDayOfWeek = 6;

// Days since the epoch. Months outside 1-12 carry into the year and days beyond the month run
// into the next ones, since conversions do not validate.
int64_t DaysFromEpoch(int64_t year, int64_t month, int64_t day) {
    // Month 13 of 1904 becomes January 1905, and month 0 becomes December 1903.
    return DaysFromMarchZero(year + FloorDiv(month - 1, 12), FloorMod(month - 1, 12) + 1, day) - kEpochDay;
}

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; ReadMonth returns no other.
int64_t DaysInMonth(int64_t year, int64_t month) {
    constexpr std::array<int64_t, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

// The month must be 1 to 12 here too; the callers pass fields made by ToParts, which keeps to
// that.
std::string DateText(const KSDateTimeParts& parts) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d %s %04d", parts.day,
                  kMonthNames[static_cast<size_t>(parts.month - 1)], parts.year);
    return text;
}

std::string TimeText(const KSDateTimeParts& parts) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", parts.hour, parts.minute);
    return text;
}

// Reads the fields of a text from left to right; each read fails without moving on a mismatch.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : m_text(text) {}

    // At least one space when required (between fields), any number otherwise.
    bool SkipSpaces(bool required) {
        const size_t start = m_position;
        while (m_position < m_text.size() && (m_text[m_position] == ' ' || m_text[m_position] == '\t'))
            ++m_position;
        return !required || m_position > start;
    }

    // Stops after maxDigits digits, so a longer number fails at the next field: 123 as a day reads
    // 12, and the 3 is not the space that must follow. The callers ask for at most four digits,
    // which keeps the value within 16 bits.
    std::optional<int16_t> ReadNumber(size_t minDigits, size_t maxDigits) {
        size_t length = 0;
        int value = 0;
        while (length < maxDigits && m_position + length < m_text.size() &&
               std::isdigit(static_cast<unsigned char>(m_text[m_position + length]))) {
            value = value * 10 + (m_text[m_position + length] - '0');
            ++length;
        }
        if (length < minDigits)
            return std::nullopt;
        m_position += length;
        return static_cast<int16_t>(value);
    }

    // Matches on three characters, so "January" passes here and is refused by the space ReadDate
    // requires next.
    std::optional<int16_t> ReadMonth() {
        const std::string_view word = m_text.substr(m_position, 3);
        for (size_t index = 0; index < kMonthNames.size(); ++index) {
            if (SameLetters(word, kMonthNames[index])) {
                m_position += word.size();
                return static_cast<int16_t>(index + 1);
            }
        }
        return std::nullopt;
    }

    bool ReadChar(char expected) {
        if (m_position >= m_text.size() || m_text[m_position] != expected)
            return false;
        ++m_position;
        return true;
    }

    bool AtEnd() const { return m_position == m_text.size(); }

private:
    static bool SameLetters(std::string_view left, std::string_view right) {
        if (left.size() != right.size())
            return false;
        for (size_t index = 0; index < left.size(); ++index) {
            if (std::tolower(static_cast<unsigned char>(left[index])) !=
                std::tolower(static_cast<unsigned char>(right[index])))
                return false;
        }
        return true;
    }

    std::string_view m_text;
    size_t m_position = 0;
};

// Writes the parts only after the whole date has passed. The day is checked last because its limit
// depends on month and year: 29 Feb passes for 2000 but not for 1900.
bool ReadDate(FieldReader& reader, KSDateTimeParts& parts) {
    const auto day = reader.ReadNumber(1, 2);
    if (!day || !reader.SkipSpaces(true))
        return false;
    const auto month = reader.ReadMonth();
    if (!month || !reader.SkipSpaces(true))
        return false;
    const auto year = reader.ReadNumber(4, 4);
    if (!year || *day < 1 || *day > DaysInMonth(*year, *month))
        return false;
    parts.year = *year;
    parts.month = *month;
    parts.day = *day;
    return true;
}

bool ReadTime(FieldReader& reader, KSDateTimeParts& parts) {
    const auto hour = reader.ReadNumber(1, 2);
    if (!hour || !reader.ReadChar(':'))
        return false;
    const auto minute = reader.ReadNumber(2, 2);
    if (!minute || *hour > 23 || *minute > 59)
        return false;
    parts.hour = *hour;
    parts.minute = *minute;
    return true;
}

enum class TextForm { Date, Time, DateTime };

// Runs the readers the form asks for, date before time. Anything but spaces after the last field
// refuses the text.
std::optional<KSDateTimeParts> ReadText(const std::string& text, TextForm form) {
    FieldReader reader(text);
    KSDateTimeParts parts;
    reader.SkipSpaces(false);
    if (form != TextForm::Time && !ReadDate(reader, parts))
        return std::nullopt;
    if (form == TextForm::DateTime && !reader.SkipSpaces(true))
        return std::nullopt;
    if (form != TextForm::Date && !ReadTime(reader, parts))
        return std::nullopt;
    reader.SkipSpaces(false);
    if (!reader.AtEnd())
        return std::nullopt;
    return parts;
}

bool IsInValidYears(const std::optional<KSDateTimeParts>& parts) {
    return parts && parts->year >= kFirstValidYear && parts->year <= kLastValidYear;
}

// Minute counts in the valid years are zero or more, so -1 stands for none of them.
constexpr int32_t kNotParsed = -1;

} // namespace

Win32DateTime& Win32DateTime::GetInstance() {
    // Made on the first call, so static initialisers elsewhere can use it whatever order they run
    // in.
    static Win32DateTime instance;
    return instance;
}

namespace {

// Makes the platform conversions current at static initialisation.
[[maybe_unused]] const Win32DateTime& g_instance = Win32DateTime::GetInstance();

} // namespace

// Works in 64 bits so that far years do not overflow on the way. 2 January 1904 01:30 gives 1 *
// 1440 + 60 + 30 = 1530.
int32_t Win32DateTime::ToMinutes(const KSDateTimeParts& parts) const {
    const int64_t minutes = DaysFromEpoch(parts.year, parts.month, parts.day) * kMinutesPerDay +
                            parts.hour * kMinutesPerHour + parts.minute;
    // The low 32 bits, as the minute count wraps.
    return static_cast<int32_t>(static_cast<uint32_t>(minutes));
}

// Negative counts are times before the epoch: -1 gives day -1 and minute 1439, which is 31
// December 1903 23:59.
void Win32DateTime::ToParts(int32_t minutes, KSDateTimeParts& parts) const {
    const int64_t days = FloorDiv(minutes, kMinutesPerDay);
    const int64_t minuteOfDay = minutes - days * kMinutesPerDay;
    const CivilDate date = CivilFromMarchZero(kEpochDay + days);
    // A 32-bit minute count reaches about 4083 years either side of 1904, so the year fits in 16
    // bits.
    parts.year = static_cast<int16_t>(date.year);
    parts.month = static_cast<int16_t>(date.month);
    parts.day = static_cast<int16_t>(date.day);
    parts.hour = static_cast<int16_t>(minuteOfDay / kMinutesPerHour);
    parts.minute = static_cast<int16_t>(minuteOfDay % kMinutesPerHour);
    // Days run from 1 for Sunday to 7 for Saturday: the epoch gives (0 + 5) mod 7 + 1 = 6, and the
    // floored remainder keeps earlier days in range.
    parts.dayOfWeek = static_cast<int16_t>(FloorMod(days + kEpochDayOfWeek - 1, 7) + 1);
}

void Win32DateTime::FormatDate(int32_t minutes, std::string& text) const {
    KSDateTimeParts parts;
    ToParts(minutes, parts);
    text = DateText(parts);
}

void Win32DateTime::FormatTime(int32_t minutes, std::string& text) const {
    KSDateTimeParts parts;
    ToParts(minutes, parts);
    text = TimeText(parts);
}

void Win32DateTime::FormatDateTime(int32_t minutes, std::string& text) const {
    KSDateTimeParts parts;
    ToParts(minutes, parts);
    text = DateText(parts) + ' ' + TimeText(parts);
}

int32_t Win32DateTime::ParseDate(const std::string& text) const {
    const auto parts = ReadText(text, TextForm::Date);
    return parts ? ToMinutes(*parts) : kNotParsed;
}

// Gives minutes since midnight, not since the epoch: 14:05 gives 845.
int32_t Win32DateTime::ParseTime(const std::string& text) const {
    const auto parts = ReadText(text, TextForm::Time);
    return parts ? static_cast<int32_t>(parts->hour * kMinutesPerHour + parts->minute) : kNotParsed;
}

int32_t Win32DateTime::ParseDateTime(const std::string& text) const {
    const auto parts = ReadText(text, TextForm::DateTime);
    return parts ? ToMinutes(*parts) : kNotParsed;
}

bool Win32DateTime::IsValidDate(const std::string& text) const {
    return IsInValidYears(ReadText(text, TextForm::Date));
}

bool Win32DateTime::IsValidTime(const std::string& text) const {
    return ReadText(text, TextForm::Time).has_value();
}

bool Win32DateTime::IsValidDateTime(const std::string& text) const {
    return IsInValidYears(ReadText(text, TextForm::DateTime));
}
