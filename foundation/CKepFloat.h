#pragma once

#include "persistence/CKepArchive.h"

#include <compare>
#include <cstdint>
#include <ostream>

// A 20.12 fixed-point number: the value is raw / 4096. The simulation computes with it so that
// every machine of a network game gets the same bits. Multiplication rounds towards minus
// infinity, division truncates towards zero, both through 64-bit intermediates.
class CKepFloat {
public:
    static constexpr int kFractionBits = 12;
    static constexpr int32_t kOne = 1 << kFractionBits;

    constexpr CKepFloat() = default;
    // A whole number (no overflow check).
    explicit constexpr CKepFloat(int32_t whole)
        : m_raw(static_cast<int32_t>(static_cast<uint32_t>(whole) << kFractionBits)) {}

    static constexpr CKepFloat FromRaw(int32_t raw) {
        CKepFloat value;
        value.m_raw = raw;
        return value;
    }
    // Adds a half and truncates towards zero: positive values round to nearest, negative ones up.
    static CKepFloat FromDouble(double value) { return FromRaw(static_cast<int32_t>(value * kOne + 0.5)); }

    constexpr int32_t GetRaw() const { return m_raw; }
    double ToDouble() const { return static_cast<double>(m_raw) / kOne; }

    // The raw word, little-endian.
    void Serialize(CKepArchive& archive) { archive.SerializeLong(m_raw); }

    constexpr CKepFloat operator+(CKepFloat other) const {
        return FromRaw(Wrap(int64_t{m_raw} + other.m_raw));
    }
    constexpr CKepFloat operator-(CKepFloat other) const {
        return FromRaw(Wrap(int64_t{m_raw} - other.m_raw));
    }
    constexpr CKepFloat operator-() const { return FromRaw(Wrap(-int64_t{m_raw})); }
    constexpr CKepFloat operator*(CKepFloat other) const {
        return FromRaw(Wrap((int64_t{m_raw} * other.m_raw) >> kFractionBits));
    }
    // Division by zero gives 0.
    constexpr CKepFloat operator/(CKepFloat other) const {
        return other.m_raw == 0 ? CKepFloat() : FromRaw(Wrap((int64_t{m_raw} * kOne) / other.m_raw));
    }

    constexpr CKepFloat& operator+=(CKepFloat other) { return *this = *this + other; }
    constexpr CKepFloat& operator-=(CKepFloat other) { return *this = *this - other; }
    constexpr CKepFloat& operator*=(CKepFloat other) { return *this = *this * other; }
    constexpr CKepFloat& operator/=(CKepFloat other) { return *this = *this / other; }

    constexpr bool operator==(const CKepFloat&) const = default;
    constexpr auto operator<=>(const CKepFloat&) const = default;

private:
    // The low 32 bits of a wider result, as two's complement arithmetic gives them.
    static constexpr int32_t Wrap(int64_t value) {
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }

    int32_t m_raw = 0;
};

// The raw constants of rule tables, read as 20.12: FixedRaw(2048) is one half.
constexpr CKepFloat FixedRaw(int32_t raw) {
    return CKepFloat::FromRaw(raw);
}

// The smallest step and the largest value, the latter used where a result saturates.
inline constexpr CKepFloat kFixedEpsilon = CKepFloat::FromRaw(1);
inline constexpr CKepFloat kFixedMax = CKepFloat::FromRaw(0x7ffff000);
// The fractions the rules scale by most often.
inline constexpr CKepFloat kFixedOne = CKepFloat(1);
inline constexpr CKepFloat kFixedHalf = CKepFloat::FromRaw(2048);
inline constexpr CKepFloat kFixedTwoThirds = CKepFloat::FromRaw(2744);
inline constexpr CKepFloat kFixedQuarter = CKepFloat::FromRaw(1024);
inline constexpr CKepFloat kFixedThreeQuarters = CKepFloat::FromRaw(3072);
// pi as the shared 20.12 constant of angle arithmetic.
inline constexpr CKepFloat kFixedPi = CKepFloat::FromRaw(12868);

// The whole part, rounded towards minus infinity.
constexpr int32_t ToInt(CKepFloat value) {
    return value.GetRaw() >> CKepFloat::kFractionBits;
}

constexpr CKepFloat FixedMul(CKepFloat a, CKepFloat b) {
    return a * b;
}

constexpr CKepFloat FixedAbs(CKepFloat value) {
    return value > CKepFloat() ? value : -value;
}

// The value as a double, in the stream's current format.
std::ostream& operator<<(std::ostream& stream, CKepFloat value);
