/*
 * Converts between game times and the day-and-clock text shown to the player. Formatting and
 * parsing both count from the midnight that DayOrigin derives from the scenario's start, so they
 * number the days alike. Parsing moves a small scanner through the text from left to right and
 * gives up at the first part that does not fit.
 */
#include "game/GameTime.h"

#include "scenario/core/ScenScenario.h"

#include <cctype>
#include <cstdio>

namespace {

constexpr int32_t kMinutesPerDay = 1440;
constexpr int32_t kMinutesPerHour = 60;

// Takes the clock part off the start: a scenario starting at 06:30 goes back 390 minutes to
// midnight.
KSDateTime DayOrigin(const KSDateTime& start) {
    KSDateTimeParts parts;
    start.GetParts(parts);
    return start - KSDuration(parts.hour * kMinutesPerHour + parts.minute);
}

KSDateTime CurrentStart() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetStartTime() : KSDateTime::FromMinutes(0);
}

// Reads the text from the front, skipping blanks before each part.
class GameTimeScanner {
public:
    explicit GameTimeScanner(const std::string& text) : m_text(text) {}

    // The word must be given in lower case, since only the text's letters are lowered. A mismatch
    // leaves the position partway through the word, so a failed scanner cannot be used to try an
    // alternative.
    bool Word(const char* word) {
        SkipBlanks();
        for (; *word != '\0'; ++word, ++m_at) {
            if (m_at >= m_text.size() || std::tolower(static_cast<unsigned char>(m_text[m_at])) != *word) {
                return false;
            }
        }
        return true;
    }
    bool Number(int32_t highest, int32_t& value) {
        SkipBlanks();
        const size_t first = m_at;
        int64_t number = 0;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
            number = number * 10 + (m_text[m_at++] - '0');
            // Checked after each digit, so a long run of digits stops here before it can overflow.
            if (number > highest) {
                return false;
            }
        }
        value = static_cast<int32_t>(number);
        // False when no digit was read, although value has then been set to 0.
        return m_at > first;
    }
    bool AtEnd() {
        SkipBlanks();
        return m_at == m_text.size();
    }

private:
    void SkipBlanks() {
        while (m_at < m_text.size() && m_text[m_at] == ' ') {
            ++m_at;
        }
    }

    const std::string& m_text;
    size_t m_at = 0;
};

} // namespace

std::string FormatGameTime(const KSDateTime& time, const KSDateTime& start) {
    KSDateTimeParts parts;
    time.GetParts(parts);
    const int32_t minutes = (time - DayOrigin(start)).GetMinutes();
    char text[48] = {};
    std::snprintf(text, sizeof text, "Day %d, %02d:%02d", minutes / kMinutesPerDay + 1, parts.hour,
                  parts.minute);
    return text;
}

std::string FormatGameTime(const KSDateTime& time) {
    return FormatGameTime(time, CurrentStart());
}

bool ParseGameTime(const std::string& text, const KSDateTime& start, KSDateTime& time) {
    GameTimeScanner scanner(text);
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    // Days beyond this would leave the minute count.
    constexpr int32_t kLastDay = 1000000;
    if (!scanner.Word("day") || !scanner.Number(kLastDay, day) || day == 0 || !scanner.Word(",") ||
        !scanner.Number(23, hour) || !scanner.Word(":") || !scanner.Number(59, minute) || !scanner.AtEnd()) {
        return false;
    }
    // With "Day 2, 14:05" this adds 1 * 1440 + 14 * 60 + 5 = 2285 minutes to the first day's
    // midnight.
    time = DayOrigin(start) + KSDuration((day - 1) * kMinutesPerDay + hour * kMinutesPerHour + minute);
    return true;
}

bool ParseGameTime(const std::string& text, KSDateTime& time) {
    return ParseGameTime(text, CurrentStart(), time);
}

KSDateTime CurrentGameTime() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime::FromMinutes(0);
}
