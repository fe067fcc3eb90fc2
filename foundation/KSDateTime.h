#pragma once

#include "foundation/KSDateTimeParts.h"
#include "foundation/KSDuration.h"
#include "persistence/CKepStorable.h"

#include <compare>
#include <cstdint>
#include <string>

class CKepArchive;

// A point in game time: minutes since 1 January 1904 00:00, or -1 when no time is set.
// Comparisons read the counts as unsigned, so an unset time is later than every set one.
// Calendar parts and texts go through the current KSDateTimeImp.
class KSDateTime : public CKepStorable {
public:
    KSDateTime() = default;
    KSDateTime(const KSDateTime&) = default;
    KSDateTime& operator=(const KSDateTime&) = default;

    static KSDateTime FromMinutes(int32_t minutes) {
        KSDateTime time;
        time.m_minutes = minutes;
        return time;
    }

    // The count, little-endian.
    void Serialize(CKepArchive& archive) override;

    int32_t GetMinutes() const { return m_minutes; }
    // Also marks a time as unset with -1.
    void SetMinutes(int32_t minutes) { m_minutes = minutes; }

    KSDateTime operator+(KSDuration duration) const {
        return FromMinutes((SinceEpoch() + duration).GetMinutes());
    }
    KSDateTime operator-(KSDuration duration) const {
        return FromMinutes((SinceEpoch() - duration).GetMinutes());
    }
    KSDateTime& operator+=(KSDuration duration) { return *this = *this + duration; }
    KSDateTime& operator-=(KSDuration duration) { return *this = *this - duration; }
    // This time minus the other.
    KSDuration operator-(const KSDateTime& other) const { return SinceEpoch() - other.SinceEpoch(); }

    bool operator==(const KSDateTime& other) const { return m_minutes == other.m_minutes; }
    std::strong_ordering operator<=>(const KSDateTime& other) const {
        return static_cast<uint32_t>(m_minutes) <=> static_cast<uint32_t>(other.m_minutes);
    }

    // Each gives back one of its argument objects, the first when the two are equal.
    static const KSDateTime& Earlier(const KSDateTime& first, const KSDateTime& second);
    static const KSDateTime& Later(const KSDateTime& first, const KSDateTime& second);

    void GetParts(KSDateTimeParts& parts) const;
    // The hour of the clock, 0-23, as GetParts gives it: every day of the calendar is 1440 minutes
    // long, so the hour needs no calendar.
    int32_t GetHourOfDay() const;
    void SetFromParts(const KSDateTimeParts& parts);
    // "01 Jan 1904 00:00".
    void Format(std::string& text) const;
    // The same text in one shared string that each call overwrites; interface thread only.
    const std::string& GetText() const;
    // Callers check the text with IsValidText first.
    void SetFromText(const std::string& text);
    static bool IsValidText(const std::string& text);

private:
    KSDuration SinceEpoch() const { return KSDuration(m_minutes); }

    int32_t m_minutes = -1;
};

// Whether middle lies between first and last, both included.
bool IsTimeBetween(const KSDateTime& first, const KSDateTime& middle, const KSDateTime& last);
