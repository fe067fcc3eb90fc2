/*
 * Pins the point, size, rectangle and polar templates, in whole units and in fixed point, and the
 * two grid cell types built from points. The cases share one convention: x grows to the east, y
 * grows to the south, angle 0 is north and positive angles turn towards west. Stored forms are
 * checked in both directions as runs of 32-bit words. GridLoc takes its cell size and map extent
 * from process-wide settings, so the tests that change them go through a fixture that resets them.
 */
#include "foundation/GridLoc.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepStreamArchive.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using Point = KSPoint<int32_t>;
using Size = KSSize<int32_t>;
using FixedSize = KSSize<CKepFloat>;
using Polar = KSPolarCoord<int32_t>;
using FixedPolar = KSPolarCoord<CKepFloat>;

TEST(GeometryTest, PointArithmetic) {
    const Point a(5, 7);
    const Point b(2, 10);
    // Subtracting two points yields a Size, whereas adding them yields another Point; only a Size
    // is added in place below.
    EXPECT_EQ(a - b, Size(3, -3));
    EXPECT_EQ(a + b, Point(7, 17));

    Point moved = a;
    moved += Size(-6, 1);
    EXPECT_EQ(moved, Point(-1, 8));
    EXPECT_FALSE(moved == Point(-1, 7));

    moved.Assign(4, -9);
    EXPECT_EQ(moved.GetX(), 4);
    EXPECT_EQ(moved.GetY(), -9);
    // The null location is an ordinary point value, so it compares equal to a real point at (-1,
    // -1).
    EXPECT_EQ(kNullLocation, Point(-1, -1));
}

// The results are those of FixedAtan2(-dx, -dy). East has dx = 60 and dy = 0, which puts the
// vector on the negative y side and gives minus a quarter turn; south gives the positive half
// turn. A point's bearing to itself is 0, the zero-vector result.
TEST(GeometryTest, BearingFollowsThePolarConvention) {
    const Point from(100, 100);
    EXPECT_EQ(from.BearingTo({100, 40}).GetRaw(), 0) << "north";
    EXPECT_EQ(from.BearingTo({160, 100}).GetRaw(), -6433) << "east";
    EXPECT_EQ(from.BearingTo({40, 100}).GetRaw(), 6433) << "west";
    EXPECT_EQ(from.BearingTo({100, 160}).GetRaw(), 12867) << "south";
    EXPECT_EQ(from.BearingTo(from).GetRaw(), 0);
}

TEST(GeometryTest, LengthIsTheFixedHypotenuse) {
    EXPECT_EQ(Size(3, 4).GetLength(), 5);
    EXPECT_EQ(Size(-6, -8).GetLength(), 10);
    EXPECT_EQ(Size(1, 1).GetLength(), 1) << "whole units round down";
    EXPECT_EQ(Size(0, 0).GetLength(), 0);
    EXPECT_EQ(FixedSize(CKepFloat(3), CKepFloat(-4)).GetLength(), CKepFloat(5));
}

// The cases cover three regions: a component that reaches len rules the size out, components
// summing to less than len settle it as shorter, and between the two only the squares decide. For
// (8, 8) the squares add up to 128, which is not below 11^2 = 121 but is below 12^2 = 144.
TEST(GeometryTest, IsShorterThan) {
    struct Case {
        int32_t cx;
        int32_t cy;
        int32_t len;
        bool shorter;
    };
    // The magnitude of kMin is 2^31, which int32_t cannot hold, so the comparison must not take it
    // in 32 bits.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {10, 0, 10, false},     // on the square's edge
        {0, -10, 10, false},    //
        {0, 9, 10, true},       // inside the diamond
        {-4, 5, 10, true},      //
        {6, 6, 10, true},       // outside the diamond, root 8.5
        {8, 8, 11, false},      // outside the diamond, root 11.3
        {-8, 8, 12, true},      //
        {0, 0, 0, false},       // nothing is shorter than 0
        {0, 0, 1, true},        //
        {1, 0, -5, false},      //
        {kMin, 0, kMax, false}, // no overflow at the extremes
        {kMax - 1, 0, kMax, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Size(c.cx, c.cy).IsShorterThan(c.len), c.shorter) << c.cx << ", " << c.cy << " < " << c.len;
}

TEST(GeometryTest, ASurelyLongerSizeHasTheLongerLength) {
    // Offsets all round the circle, from just inside the length to past the margin, at lengths
    // from a metre to a whole map and beyond.
    for (const int32_t len : {0, 1, 50, 517, 3000, 5000, 12345, 40000, 150000}) {
        bool anySure = false;
        for (int32_t degree = 0; degree < 360; degree += 7)
            for (int32_t extra = -2; extra <= len / 400 + 8; ++extra) {
                const double angle = degree * std::numbers::pi / 180;
                const double radius = len + extra;
                // Rounding to whole units can move the end of the offset by up to about 0.7, so
                // the check below compares GetLength() with len and does not rely on radius.
                const Size offset(static_cast<int32_t>(std::lround(radius * std::cos(angle))),
                                  static_cast<int32_t>(std::lround(radius * std::sin(angle))));
                // Only one direction is promised: a true answer means the length exceeds len,
                // while a false answer says nothing and is skipped.
                if (!offset.IsSurelyLongerThan(len))
                    continue;
                anySure = true;
                ASSERT_GT(offset.GetLength(), len) << offset.GetCX() << ", " << offset.GetCY();
            }
        // Without this the loop would also pass for a function that always answers false. The two
        // checks after it pin a clear yes at more than twice the length and a no at exactly the
        // length.
        EXPECT_TRUE(anySure) << len;
        EXPECT_TRUE(Size(2 * len + 10, 0).IsSurelyLongerThan(len));
        EXPECT_FALSE(Size(0, len).IsSurelyLongerThan(len));
    }
}

TEST(GeometryTest, PolarFromSize) {
    // Building from a Size derives angle and radius, and GetDX and GetDY turn them back into an
    // offset. A zero Size has no direction and gets angle 0.
    const Polar north(Size(0, -10));
    EXPECT_EQ(north.GetAngle().GetRaw(), 0);
    EXPECT_EQ(north.GetRadius(), 10);
    EXPECT_EQ(north.GetDX(), 0);
    EXPECT_EQ(north.GetDY(), -10);

    const Polar none(Size(0, 0));
    EXPECT_EQ(none.GetAngle().GetRaw(), 0);
    EXPECT_EQ(none.GetRadius(), 0);

    const Polar east(Size(25, 0));
    EXPECT_EQ(east.GetAngle().GetRaw(), -6433);
    EXPECT_EQ(east.GetRadius(), 25);
}

TEST(GeometryTest, PolarOffsetsRoundDown) {
    // sin of this angle is 4095/4096, so -10 sin a is -9.998.
    const Polar west(FixedRaw(6433), 10);
    EXPECT_EQ(west.GetDX(), -10);

    // The radius is negated before the multiply, so the smallest radius gives the smallest negative
    // offset rather than 0.
    const FixedPolar tiny(FixedRaw(2048), FixedRaw(1));
    // 2048 is half a radian, with sine 0.48 and cosine 0.88. The products -0.48 and -0.88 both
    // floor to -1; negating afterwards would floor 0.48 and 0.88 to 0.
    EXPECT_EQ(tiny.ToPointX().GetRaw(), -1);
    EXPECT_EQ(tiny.ToPointY().GetRaw(), -1);
}

TEST(GeometryTest, FixedPolarToPoint) {
    const FixedPolar north(CKepFloat(), CKepFloat(2));
    EXPECT_EQ(north.ToPointX(), CKepFloat());
    EXPECT_EQ(north.ToPointY(), CKepFloat(-2));
    EXPECT_EQ(KSPoint<CKepFloat>(north), KSPoint<CKepFloat>(CKepFloat(), CKepFloat(-2)));

    // 12867 is exactly half of the 25734 raw units in a turn, so sine is 0 and cosine is -1.0
    // without rounding loss, and the point comes out exactly at (0, 1).
    const FixedPolar south(FixedRaw(12867), CKepFloat(1));
    EXPECT_EQ(KSPoint<CKepFloat>(south), KSPoint<CKepFloat>(CKepFloat(), CKepFloat(1)));
}

TEST(GeometryTest, Dot) {
    const FixedSize a(FixedRaw(6144), CKepFloat(-2)); // (1.5, -2)
    const FixedSize b(CKepFloat(2), FixedRaw(1024));  // (2, 0.25)
    // In raw units 6144 * 8192 / 4096 = 12288 and -8192 * 1024 / 4096 = -2048, which add up to
    // 10240, or 2.5.
    EXPECT_EQ(a.Dot(b).GetRaw(), 10240);              // 3 - 0.5
}

// Directions on a boundary do not all fall to the same side. North and east belong to the octant
// that ends there (0 and 2), south and west to the one that begins there (5 and 7). The diagonals
// alternate: (1, -1) and (-1, 1) close octants 1 and 5, while (1, 1) and (-1, -1) open 4 and 0.
// The zero vector counts as octant 0.
TEST(GeometryTest, OctantsGoClockwiseFromNorth) {
    struct Case {
        int32_t x;
        int32_t y;
        int32_t octant;
    };
    const Case cases[] = {
        {0, 0, 0},  {0, -5, 0}, {1, -5, 1}, {1, -1, 1},  {5, -1, 2},  {5, 0, 2},
        {5, 1, 3},  {2, 1, 3},  {1, 1, 4},  {1, 5, 4},   {0, 5, 5},   {-1, 5, 5},
        {-1, 1, 5}, {-5, 1, 6}, {-5, 0, 7}, {-5, -1, 7}, {-1, -1, 0}, {-1, -5, 0},
    };
    for (const Case& c : cases) {
        const CKepFloat x(c.x);
        const CKepFloat y(c.y);
        EXPECT_EQ(FixedSize(x, y).GetOctant(), c.octant) << c.x << ", " << c.y;
        EXPECT_EQ(KSPoint<CKepFloat>(x, y).GetOctant(), c.octant) << c.x << ", " << c.y;
        EXPECT_EQ(Size(c.x, c.y).GetOctant(), c.octant) << c.x << ", " << c.y;
    }
}

TEST(GeometryTest, RectAccessorsAndCopy) {
    const KSRect<int32_t> rect(Point(1, 2), Point(30, 40));
    const KSRect<int32_t> copy = rect;
    EXPECT_EQ(copy.GetLeft(), 1);
    EXPECT_EQ(copy.GetTop(), 2);
    EXPECT_EQ(copy.GetRight(), 30);
    EXPECT_EQ(copy.GetBottom(), 40);
    EXPECT_EQ(copy.GetTopLeft(), Point(1, 2));
    EXPECT_EQ(copy.GetBottomRight(), Point(30, 40));
}

TEST(GeometryTest, StoredForms) {
    Point point(1, -2);
    // Spelled out byte by byte to fix the layout: little-endian 32-bit words in two's complement,
    // x before y. The explicit length 8 is needed because the literal contains zero bytes, at
    // which a plain string construction would stop.
    EXPECT_EQ(StoreToBytes(point), std::string("\x01\x00\x00\x00\xfe\xff\xff\xff", 8));

    Size size(-300, 70000);
    EXPECT_EQ(StoreToBytes(size), kepbytes::WordString({-300, 70000}));

    KSRect<int32_t> rect(-1, 2, 300, 40000);
    // Rectangles are stored as left, top, right, bottom.
    EXPECT_EQ(StoreToBytes(rect), kepbytes::WordString({-1, 2, 300, 40000}));

    Polar polar(FixedRaw(-6433), 25);
    // The angle comes first, as its raw value, then the radius. The fixed-point types below are
    // likewise written as raw words, without conversion to whole units.
    EXPECT_EQ(StoreToBytes(polar), kepbytes::WordString({-6433, 25}));

    KSPoint<CKepFloat> fixedPoint(FixedRaw(6144), FixedRaw(-1));
    EXPECT_EQ(StoreToBytes(fixedPoint), kepbytes::WordString({6144, -1}));

    FixedSize fixedSize(FixedRaw(-1024), FixedRaw(4096));
    EXPECT_EQ(StoreToBytes(fixedSize), kepbytes::WordString({-1024, 4096}));

    FixedPolar fixedPolar(FixedRaw(12867), FixedRaw(8192));
    EXPECT_EQ(StoreToBytes(fixedPolar), kepbytes::WordString({12867, 8192}));

    GridLoc grid(3, -4);
    EXPECT_EQ(StoreToBytes(grid), kepbytes::WordString({3, -4}));

    ControlGridLoc control(-7, 8);
    EXPECT_EQ(StoreToBytes(control), kepbytes::WordString({-7, 8}));
}

TEST(GeometryTest, StoredFormsReadBack) {
    // Distinct values in each position make a swapped pair of fields show up on reading.
    const auto rect = LoadFromBytes<KSRect<int32_t>>(kepbytes::WordString({-1, 2, 300, 40000}));
    EXPECT_EQ(rect.GetTopLeft(), Point(-1, 2));
    EXPECT_EQ(rect.GetBottomRight(), Point(300, 40000));

    const auto polar = LoadFromBytes<FixedPolar>(kepbytes::WordString({12867, 8192}));
    EXPECT_EQ(polar.GetAngle().GetRaw(), 12867);
    EXPECT_EQ(polar.GetRadius().GetRaw(), 8192);

    EXPECT_EQ(LoadFromBytes<GridLoc>(kepbytes::WordString({3, -4})), GridLoc(3, -4));
    EXPECT_EQ(LoadFromBytes<ControlGridLoc>(kepbytes::WordString({-7, 8})), ControlGridLoc(-7, 8));
}

// The cell size and map extent are process-wide; every test leaves them as it found them.
class GridLocTest : public testing::Test {
protected:
    void SetUp() override { m_savedCellSize = GetGridCellSize(); }
    // The cell size returns to the value saved in SetUp, while the extent is set to {0, 0}, which
    // turns off the clamping of centres. googletest also calls this after a failed assertion, so a
    // failing test does not pass its settings on.
    void TearDown() override {
        SetGridCellSize(m_savedCellSize);
        SetGridMapSize({0, 0});
    }

private:
    int32_t m_savedCellSize = 0;
};

// Because both signs truncate, cell 0 reaches from -9 to 9 at size 10 and is nearly twice as wide
// as its neighbours; -15 / 10 gives -1, not -2.
TEST_F(GridLocTest, CellOfAPointTruncatesTowardsZero) {
    SetGridCellSize(10);
    EXPECT_EQ(GridLoc(Point(-5, 7)), GridLoc(0, 0));
    EXPECT_EQ(GridLoc(Point(-15, 29)), GridLoc(-1, 2));
    EXPECT_EQ(GridLoc(Point(10, -10)), GridLoc(1, -1));
    EXPECT_EQ(GridLoc().GetX(), 0);
    EXPECT_EQ(GridLoc().GetY(), 0);
}

TEST_F(GridLocTest, Centre) {
    SetGridCellSize(7);
    // The centre is cell * size plus half the size: 2 * 7 + 3 = 17 and 3 * 7 + 3 = 24. For cell -1
    // it is -7 + 3 = -4.
    EXPECT_EQ(GridLoc(2, 3).GetCentre(), Point(17, 24)); // integer half of 7 is 3
    EXPECT_EQ(GridLoc(-1, 0).GetCentre(), Point(-4, 3));
}

TEST_F(GridLocTest, CentreStaysOnTheMap) {
    SetGridCellSize(10);
    SetGridMapSize({30, 32});
    EXPECT_EQ(GridLoc(1, 2).GetCentre(), Point(15, 25));
    // Unclamped, the centre would be (25, 35). Each axis is limited on its own to extent - 1, so y
    // drops to 31 while x stays.
    EXPECT_EQ(GridLoc(2, 3).GetCentre(), Point(25, 31));
    EXPECT_EQ(GridLoc(9, 9).GetCentre(), Point(29, 31));

    SetGridMapSize({0, 0});
    EXPECT_EQ(GridLoc(9, 9).GetCentre(), Point(95, 95));
}

TEST_F(GridLocTest, CellSizeBelowOneIsRefused) {
    SetGridCellSize(600);
    EXPECT_THROW(SetGridCellSize(0), std::invalid_argument);
    EXPECT_THROW(SetGridCellSize(-300), std::invalid_argument);
    // The refused calls must leave the previous size in place. Points are divided by this size, so
    // it may not become 0.
    EXPECT_EQ(GetGridCellSize(), 600);
}

TEST(ControlGridLocTest, CellsAreAThousandUnitsSquare) {
    // The size of 1000 is expected here without any call to SetGridCellSize. Division truncates as
    // for GridLoc: -1500 gives -1 and -999 gives 0.
    EXPECT_EQ(ControlGridLoc(Point(1999, -1500)), ControlGridLoc(1, -1));
    EXPECT_EQ(ControlGridLoc(Point(-999, 999)), ControlGridLoc(0, 0));
    // Checked at compile time, so reordering the enumerators or widening the underlying type stops
    // the build instead of silently changing the values.
    static_assert(sizeof(ControlCellState) == 1);
    static_assert(static_cast<int>(ControlCellState::Friendly) == 0);
    static_assert(static_cast<int>(ControlCellState::Empty) == 1);
    static_assert(static_cast<int>(ControlCellState::EnemySeenNow) == 2);
    static_assert(static_cast<int>(ControlCellState::EnemySeenBefore) == 3);
    static_assert(static_cast<int>(ControlCellState::Contested) == 4);
}

} // namespace
