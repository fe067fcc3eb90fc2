#include "foundation/KSDuration.h"

#include "persistence/CKepArchive.h"

#include <cstdio>

namespace {

constexpr uint32_t kMinutesPerHour = 60;
constexpr uint32_t kHoursPerDay = 24;
constexpr uint32_t kMinutesPerDay = kMinutesPerHour * kHoursPerDay;

// The low 32 bits, as the count wraps.
int32_t Wrap(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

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

KSDuration KSDuration::operator+(KSDuration other) const {
    return KSDuration(Wrap(int64_t{m_minutes} + other.m_minutes));
}

KSDuration KSDuration::operator-(KSDuration other) const {
    return KSDuration(Wrap(int64_t{m_minutes} - other.m_minutes));
}

// Through a 64-bit product, so that counts above 524,287 minutes, which would overflow as 20.12
// numbers, scale as well as short ones.
KSDuration KSDuration::operator*(CKepFloat factor) const {
    return KSDuration(Wrap((int64_t{m_minutes} * factor.GetRaw()) >> CKepFloat::kFractionBits));
}

void KSDuration::FormatShort(std::string& text) const {
    const auto count = static_cast<uint32_t>(m_minutes);
    const uint32_t days = count / kMinutesPerDay;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02u:%02u", count / kMinutesPerHour % kHoursPerDay,
                  count % kMinutesPerHour);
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
    AppendPart(text, count / kMinutesPerDay, "day");
    AppendPart(text, count / kMinutesPerHour % kHoursPerDay, "hour");
    AppendPart(text, count % kMinutesPerHour, "minute");
}
