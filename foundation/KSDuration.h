#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepStorable.h"

#include <compare>
#include <cstdint>
#include <string>

class CKepArchive;

// A length of game time in whole minutes. Comparisons read the counts as unsigned.
class KSDuration : public CKepStorable {
public:
    KSDuration() = default;
    explicit KSDuration(int32_t minutes) : m_minutes(minutes) {}
    KSDuration(const KSDuration&) = default;
    KSDuration& operator=(const KSDuration&) = default;

    // The count, little-endian.
    void Serialize(CKepArchive& archive) override;

    int32_t GetMinutes() const { return m_minutes; }

    // The arithmetic is inline: the rules step and compare game time everywhere.
    KSDuration operator+(KSDuration other) const {
        return KSDuration(Wrap(int64_t{m_minutes} + other.m_minutes));
    }
    KSDuration operator-(KSDuration other) const {
        return KSDuration(Wrap(int64_t{m_minutes} - other.m_minutes));
    }
    // Whole minutes, rounded towards minus infinity. Through a 64-bit product, so that counts above
    // 524,287 minutes, which would overflow as 20.12 numbers, scale as well as short ones.
    KSDuration operator*(CKepFloat factor) const {
        return KSDuration(Wrap((int64_t{m_minutes} * factor.GetRaw()) >> CKepFloat::kFractionBits));
    }

    bool operator==(const KSDuration& other) const { return m_minutes == other.m_minutes; }
    std::strong_ordering operator<=>(const KSDuration& other) const {
        return static_cast<uint32_t>(m_minutes) <=> static_cast<uint32_t>(other.m_minutes);
    }

    // "05:30", or with days "1:05:30".
    void FormatShort(std::string& text) const;
    // The short form in one shared text that each call overwrites; interface thread only.
    const std::string& GetText() const;
    // "1 day, 1 hour, 1 minute", leaving out parts that are zero; empty for no time.
    void Format(std::string& text) const;

private:
    // The low 32 bits, as the count wraps.
    static int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

    int32_t m_minutes = 0;
};

// The calendar's fixed lengths, which the rules step and compare by.
inline const KSDuration kOneMinute(1);
inline const KSDuration kOneHour(60);
inline const KSDuration kOneDay(1440);
