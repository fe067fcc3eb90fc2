/*
 * Stores a duration as its minute count and writes it as a clock or in words. Both forms split the
 * count by the same divisions into days, hours below 24 and minutes below 60.
 */
#include "foundation/KSDuration.h"

#include "persistence/CKepArchive.h"

#include <cstdio>

namespace {

constexpr uint32_t kMinutesPerHour = 60;
constexpr uint32_t kHoursPerDay = 24;
constexpr uint32_t kMinutesPerDay = kMinutesPerHour * kHoursPerDay;

// "1 day", "2 days" after ", " when the text already holds a part; nothing for 0.
void AppendPart(std::string& text, uint32_t number, const char* unit) {
    if (number == 0)
        return;
    if (!text.empty())
        text += ", ";
    text += std::to_string(number) + ' ' + unit + (number == 1 ? "" : "s");
}

} // namespace

void KSDuration::Serialize(CKepArchive& archive) {
    archive.SerializeLong(m_minutes);
}

void KSDuration::FormatShort(std::string& text) const {
    // Read as unsigned, like the comparisons, so a negative count shows as a huge one: -1 gives
    // 2982616:04:15.
    const auto count = static_cast<uint32_t>(m_minutes);
    const uint32_t days = count / kMinutesPerDay;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02u:%02u", count / kMinutesPerHour % kHoursPerDay,
                  count % kMinutesPerHour);
    // The day part appears only when it is not zero: 1530 minutes give "1:01:30", and 90 give
    // "01:30".
    text = days != 0 ? std::to_string(days) + ':' + clock : clock;
}

const std::string& KSDuration::GetText() const {
    static std::string text;
    FormatShort(text);
    return text;
}

void KSDuration::Format(std::string& text) const {
    const auto count = static_cast<uint32_t>(m_minutes);
    text.clear();
    // The largest unit must come first, as AppendPart puts a comma only before later parts: 1442
    // gives "1 day, 2 minutes".
    AppendPart(text, count / kMinutesPerDay, "day");
    AppendPart(text, count / kMinutesPerHour % kHoursPerDay, "hour");
    AppendPart(text, count % kMinutesPerHour, "minute");
}
