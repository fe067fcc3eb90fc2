#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/FixedMath.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepStorable.h"

#include <concepts>
#include <cstdint>
#include <cstdlib>

// Points, sizes, rectangles and polar coordinates over whole map units (int32_t) and over 20.12
// values (CKepFloat). Map x grows to the east and y to the south. One angle convention holds
// everywhere: the polar coordinate (a, r) is the offset (-r sin a, -r cos a), so angle 0 points
// north, towards smaller y, and +pi/2 points west.

template <class T>
concept KSCoordinate = std::same_as<T, int32_t> || std::same_as<T, CKepFloat>;

namespace KSGeometryDetail {
// The coordinate's raw word taken as a 20.12 value. Angles and distance tests only compare
// coordinates with each other, so whole units go in unscaled and cannot overflow.
constexpr CKepFloat AsRaw(int32_t whole) {
    return CKepFloat::FromRaw(whole);
}
constexpr CKepFloat AsRaw(CKepFloat value) {
    return value;
}

// The coordinate's value in 20.12.
constexpr CKepFloat AsFixed(int32_t whole) {
    return CKepFloat(whole);
}
constexpr CKepFloat AsFixed(CKepFloat value) {
    return value;
}

// A 20.12 result in the coordinate's type: whole units are the result rounded down.
template <KSCoordinate T>
constexpr T FromFixed(CKepFloat value) {
    if constexpr (std::same_as<T, int32_t>)
        return ToInt(value);
    else
        return value;
}

inline void SerializeCoordinate(CKepArchive& archive, int32_t& whole) {
    archive.SerializeLong(whole);
}
inline void SerializeCoordinate(CKepArchive& archive, CKepFloat& value) {
    value.Serialize(archive);
}
} // namespace KSGeometryDetail

// The direction sector 0..7 of the vector (x, y), numbered clockwise from north.
int32_t FixedOctant(CKepFloat x, CKepFloat y);

template <KSCoordinate T>
class KSPolarCoord;

template <KSCoordinate T>
class KSSize : public CKepStorable {
public:
    constexpr KSSize() = default;
    constexpr KSSize(T cx, T cy) : m_cx(cx), m_cy(cy) {}

    constexpr T GetCX() const { return m_cx; }
    constexpr T GetCY() const { return m_cy; }
    constexpr bool operator==(const KSSize& other) const { return m_cx == other.m_cx && m_cy == other.m_cy; }

    T GetLength() const {
        return KSGeometryDetail::FromFixed<T>(
            FixedHypot(KSGeometryDetail::AsFixed(m_cx), KSGeometryDetail::AsFixed(m_cy)));
    }
    // The angle of the polar coordinate with this offset, -pi..pi.
    CKepFloat GetAngle() const {
        return FixedAtan2(-KSGeometryDetail::AsRaw(m_cx), -KSGeometryDetail::AsRaw(m_cy));
    }
    int32_t GetOctant() const {
        return FixedOctant(KSGeometryDetail::AsRaw(m_cx), KSGeometryDetail::AsRaw(m_cy));
    }

    // Strictly shorter than len. The square and the diamond around the origin decide most offsets
    // before a root is taken.
    bool IsShorterThan(int32_t len) const requires std::same_as<T, int32_t> {
        const int64_t absX = std::abs(int64_t{m_cx});
        const int64_t absY = std::abs(int64_t{m_cy});
        if (absX >= len || absY >= len)
            return false;
        if (absX + absY < len)
            return true;
        return FixedWithinDistance(KSGeometryDetail::AsRaw(m_cx), KSGeometryDetail::AsRaw(m_cy),
                                   KSGeometryDetail::AsRaw(len));
    }

    // True only where GetLength() exceeds len, mostly settled without a root. GetLength() falls
    // short of the true length by less than a 2048th part and a metre, so the margin covers it.
    bool IsSurelyLongerThan(int32_t len) const requires std::same_as<T, int32_t> {
        return !IsShorterThan(len + len / 512 + 4);
    }

    CKepFloat Dot(const KSSize& other) const requires std::same_as<T, CKepFloat> {
        return m_cx * other.m_cx + m_cy * other.m_cy;
    }
    // The dot product of whole-metre sizes, in a width no map's sizes overflow.
    int64_t WideDot(const KSSize& other) const requires std::same_as<T, int32_t> {
        return int64_t{m_cx} * other.m_cx + int64_t{m_cy} * other.m_cy;
    }

    void Serialize(CKepArchive& archive) override {
        KSGeometryDetail::SerializeCoordinate(archive, m_cx);
        KSGeometryDetail::SerializeCoordinate(archive, m_cy);
    }

private:
    T m_cx{};
    T m_cy{};
};

template <KSCoordinate T>
class KSPoint : public CKepStorable {
public:
    constexpr KSPoint() = default;
    constexpr KSPoint(T x, T y) : m_x(x), m_y(y) {}
    // The offset of the polar coordinate.
    explicit KSPoint(const KSPolarCoord<CKepFloat>& polar) requires std::same_as<T, CKepFloat>;

    void Assign(T x, T y) {
        m_x = x;
        m_y = y;
    }
    constexpr T GetX() const { return m_x; }
    constexpr T GetY() const { return m_y; }

    // This point less the other.
    KSSize<T> operator-(const KSPoint& other) const { return {m_x - other.m_x, m_y - other.m_y}; }
    KSPoint operator+(const KSPoint& other) const { return {m_x + other.m_x, m_y + other.m_y}; }
    KSPoint& operator+=(const KSSize<T>& offset) {
        m_x += offset.GetCX();
        m_y += offset.GetCY();
        return *this;
    }
    constexpr bool operator==(const KSPoint& other) const { return m_x == other.m_x && m_y == other.m_y; }

    // The angle of the direction from this point to the other.
    CKepFloat BearingTo(const KSPoint& other) const { return (other - *this).GetAngle(); }
    int32_t GetOctant() const {
        return FixedOctant(KSGeometryDetail::AsRaw(m_x), KSGeometryDetail::AsRaw(m_y));
    }

    void Serialize(CKepArchive& archive) override {
        KSGeometryDetail::SerializeCoordinate(archive, m_x);
        KSGeometryDetail::SerializeCoordinate(archive, m_y);
    }

private:
    T m_x{};
    T m_y{};
};

template <KSCoordinate T>
class KSRect : public CKepStorable {
public:
    constexpr KSRect() = default;
    constexpr KSRect(const KSPoint<T>& topLeft, const KSPoint<T>& bottomRight)
        : m_topLeft(topLeft), m_bottomRight(bottomRight) {}
    constexpr KSRect(T left, T top, T right, T bottom) : m_topLeft(left, top), m_bottomRight(right, bottom) {}

    constexpr const KSPoint<T>& GetTopLeft() const { return m_topLeft; }
    constexpr const KSPoint<T>& GetBottomRight() const { return m_bottomRight; }
    constexpr T GetLeft() const { return m_topLeft.GetX(); }
    constexpr T GetTop() const { return m_topLeft.GetY(); }
    constexpr T GetRight() const { return m_bottomRight.GetX(); }
    constexpr T GetBottom() const { return m_bottomRight.GetY(); }

    void Serialize(CKepArchive& archive) override {
        archive.SerializeStorable(m_topLeft);
        archive.SerializeStorable(m_bottomRight);
    }

private:
    KSPoint<T> m_topLeft;
    KSPoint<T> m_bottomRight;
};

// An angle (20.12 radians) and a radius in the coordinate's units.
template <KSCoordinate T>
class KSPolarCoord : public CKepStorable {
public:
    constexpr KSPolarCoord() = default;
    constexpr KSPolarCoord(CKepFloat angle, T radius) : m_angle(angle), m_radius(radius) {}
    // The zero offset has angle 0 and radius 0.
    explicit KSPolarCoord(const KSSize<T>& offset)
        : m_angle(offset.GetAngle()), m_radius(offset.GetLength()) {}

    constexpr CKepFloat GetAngle() const { return m_angle; }
    constexpr T GetRadius() const { return m_radius; }

    // The offset in whole units, rounded down.
    int32_t GetDX() const requires std::same_as<T, int32_t> { return ToInt(OffsetX()); }
    int32_t GetDY() const requires std::same_as<T, int32_t> { return ToInt(OffsetY()); }
    CKepFloat ToPointX() const requires std::same_as<T, CKepFloat> { return OffsetX(); }
    CKepFloat ToPointY() const requires std::same_as<T, CKepFloat> { return OffsetY(); }

    void Serialize(CKepArchive& archive) override {
        m_angle.Serialize(archive);
        KSGeometryDetail::SerializeCoordinate(archive, m_radius);
    }

private:
    // The radius is negated before the multiply, which rounds down.
    CKepFloat OffsetX() const { return -KSGeometryDetail::AsFixed(m_radius) * FixedSin(m_angle); }
    CKepFloat OffsetY() const { return -KSGeometryDetail::AsFixed(m_radius) * FixedCos(m_angle); }

    CKepFloat m_angle;
    T m_radius{};
};

template <KSCoordinate T>
KSPoint<T>::KSPoint(const KSPolarCoord<CKepFloat>& polar) requires std::same_as<T, CKepFloat>
    : m_x(polar.ToPointX()), m_y(polar.ToPointY()) {}

// Routines that find no point answer this one. Set before any dynamic initialisation, so static
// initialisers may use it.
inline constinit const KSPoint<int32_t> kNullLocation{-1, -1};

// Whole map units between two points, and its square, which compares distances exactly.
inline int32_t DistanceBetween(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b) {
    return (b - a).GetLength();
}
inline int64_t SquaredDistanceBetween(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b) {
    const int64_t dx = int64_t{a.GetX()} - b.GetX();
    const int64_t dy = int64_t{a.GetY()} - b.GetY();
    return dx * dx + dy * dy;
}
// Strictly less than the distance apart.
inline bool IsNearer(const KSPoint<int32_t>& a, const KSPoint<int32_t>& b, int32_t distance) {
    return (a - b).IsShorterThan(distance);
}
