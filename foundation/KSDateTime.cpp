/*
 * Stores and compares game times as a plain minute count, and hands calendar and text work to
 * whichever KSDateTimeImp is current at the time of the call. Only the hour of day is worked out
 * here.
 */
#include "foundation/KSDateTime.h"

#include "foundation/KSDateTimeImp.h"
#include "persistence/CKepArchive.h"

void KSDateTime::Serialize(CKepArchive& archive) {
    archive.SerializeLong(m_minutes);
}

// An unset time compares as the largest count, so against a set time this returns the set one and
// Later the unset one. The result refers to an argument, so it must not outlive a temporary passed
// in.
const KSDateTime& KSDateTime::Earlier(const KSDateTime& first, const KSDateTime& second) {
    return second < first ? second : first;
}

const KSDateTime& KSDateTime::Later(const KSDateTime& first, const KSDateTime& second) {
    return first < second ? second : first;
}

void KSDateTime::GetParts(KSDateTimeParts& parts) const {
    KSDateTimeImp::GetCurrent().ToParts(m_minutes, parts);
}

int32_t KSDateTime::GetHourOfDay() const {
    const int32_t minutesPerDay = kOneDay.GetMinutes();
    // The remainder of a negative count is negative in C++, so a day is added and the remainder
    // taken again: -1 gives 1439, hour 23, and 1500 gives 60, hour 1.
    const int32_t minuteOfDay = (m_minutes % minutesPerDay + minutesPerDay) % minutesPerDay;
    return minuteOfDay / kOneHour.GetMinutes();
}

void KSDateTime::SetFromParts(const KSDateTimeParts& parts) {
    m_minutes = KSDateTimeImp::GetCurrent().ToMinutes(parts);
}

void KSDateTime::Format(std::string& text) const {
    KSDateTimeImp::GetCurrent().FormatDateTime(m_minutes, text);
}

const std::string& KSDateTime::GetText() const {
    static std::string text;
    Format(text);
    return text;
}

void KSDateTime::SetFromText(const std::string& text) {
    m_minutes = KSDateTimeImp::GetCurrent().ParseDateTime(text);
}

bool KSDateTime::IsValidText(const std::string& text) {
    return KSDateTimeImp::GetCurrent().IsValidDateTime(text);
}

bool IsTimeBetween(const KSDateTime& first, const KSDateTime& middle, const KSDateTime& last) {
    return first <= middle && middle <= last;
}
