/*
 * Pins the exact raw results of 32-bit fixed-point arithmetic in which 4096 raw units make 1.0,
 * along with the trigonometry, roots, interpolation and lookup tables that go with it. Tables of
 * worked cases come first and fix rounding direction, wrapping and zero handling to the last raw
 * unit. A fixture then feeds pseudo-random inputs to the same operations and compares them with
 * 64-bit integer or double references, exactly for arithmetic and within narrow bounds for roots
 * and curves. Low32 and ExactFloorRoot supply integer references without calling the functions
 * under test.
 */
#include "foundation/CKepFloat.h"
#include "foundation/FixedMath.h"
#include "foundation/FixedTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>
#include <sstream>

namespace {

constexpr int32_t kMinRaw = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxRaw = std::numeric_limits<int32_t>::max();

// Takes the raw value unscaled: Raw(3) is 3/4096, whereas CKepFloat(3) is 3.0 and holds raw 12288.
CKepFloat Raw(int32_t raw) {
    return CKepFloat::FromRaw(raw);
}

// The low 32 bits, as the fixed-point operations keep them.
int32_t Low32(int64_t value) {
    // The unsigned cast reduces modulo 2^32 and the signed one then reads bit 31 as the sign, so
    // 2^31 comes out as -2^31.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// The exact floor of the square root, bit by bit, without floating point.
int64_t ExactFloorRoot(uint64_t n) {
    uint64_t root = 0;
    // Tries each bit from the top and keeps it while the square still fits in n. For n = 10, bits
    // 8 and 4 fail (64 and 16), 2 stays (4) and 1 stays (9), giving 3. Starting at bit 31 keeps
    // candidate below 2^32, so its square cannot overflow 64 bits.
    for (uint64_t bit = uint64_t{1} << 31; bit != 0; bit >>= 1) {
        const uint64_t candidate = root | bit;
        if (candidate * candidate <= n)
            root = candidate;
    }
    return static_cast<int64_t>(root);
}

// The operands are raw values in the CKepFloat tests but plain integers in the ratio test;
// expected is raw in both.
struct RawCase {
    int32_t a;
    int32_t b;
    int32_t expected;
};

// The 64-bit product is divided by 4096 and floored: -1 x 2048 is -2048, which floors to -1 where
// truncation would give 0. In the wrapping case 0x7ffff000 doubles to 0xffffe000, which reads as
// -8192.
TEST(CKepFloatTest, MultiplicationRoundsTowardMinusInfinityAndKeepsLow32Bits) {
    const RawCase cases[] = {
        {6144, 8192, 12288}, // 1.5 x 2.0 = 3.0
        {-1, 2048, -1},      // the smallest negative step times 0.5 stays -1/4096
        {1, 2048, 0},
        {-4096, -4096, 4096},
        {0x7ffff000, 8192, -8192}, // 524287.0 x 2.0 wraps
        {kMinRaw, 4096, kMinRaw},
    };
    for (const RawCase& c : cases)
        EXPECT_EQ((Raw(c.a) * Raw(c.b)).GetRaw(), c.expected) << c.a << " x " << c.b;
}

// The dividend is scaled by 4096 before dividing: 4096 * 4096 / 12288 = 1365.33. The negative case
// gives -1365, not the -1366 a floor would give, so quotients are symmetric in sign while products
// are not.
TEST(CKepFloatTest, DivisionTruncatesTowardZeroAndGivesZeroForZeroDivisor) {
    // 1.0 / 3.0 in each sign combination first.
    const RawCase cases[] = {
        {4096, 12288, 1365},
        {-4096, 12288, -1365},
        {4096, -12288, -1365},
        {-4096, -12288, 1365},
        {12288, 0, 0},
        {0x7ffff000, 1, -16777216}, // the low 32 bits of 0x7ffff000 << 12
        {kMinRaw, -4096, kMinRaw},  // -(-524288.0) does not fit and wraps
    };
    for (const RawCase& c : cases)
        EXPECT_EQ((Raw(c.a) / Raw(c.b)).GetRaw(), c.expected) << c.a << " / " << c.b;
}

// kMinRaw has no positive counterpart in 32 bits, so negation and FixedAbs hand it back unchanged.
// Callers cannot count on FixedAbs being non-negative for that one value.
TEST(CKepFloatTest, AdditionSubtractionAndNegationWrap) {
    EXPECT_EQ((Raw(kMaxRaw) + Raw(1)).GetRaw(), kMinRaw);
    EXPECT_EQ((Raw(kMinRaw) - Raw(1)).GetRaw(), kMaxRaw);
    EXPECT_EQ((-Raw(kMinRaw)).GetRaw(), kMinRaw);
    EXPECT_EQ(FixedAbs(Raw(kMinRaw)).GetRaw(), kMinRaw);
    EXPECT_EQ(FixedAbs(Raw(-3)).GetRaw(), 3);
    EXPECT_EQ(FixedAbs(Raw(0)).GetRaw(), 0);
}

// -6144 is -1.5 and becomes -2, while 4095, one raw step below 1.0, becomes 0.
TEST(CKepFloatTest, ToIntRoundsTowardMinusInfinity) {
    const struct {
        int32_t raw;
        int32_t expected;
    } cases[] = {{-2048, -1}, {4095, 0},         {-6144, -2},       {-1, -1},
                 {4096, 1},   {kMaxRaw, 524287}, {kMinRaw, -524288}};
    for (const auto& c : cases)
        EXPECT_EQ(ToInt(Raw(c.raw)), c.expected) << c.raw;
}

TEST(CKepFloatTest, ConversionsFromWholeNumbersAndDoubles) {
    EXPECT_EQ(CKepFloat(3).GetRaw(), 12288);
    EXPECT_EQ(CKepFloat(-2).GetRaw(), -8192);
    EXPECT_EQ(kFixedEpsilon.GetRaw(), 1);
    EXPECT_EQ(kFixedMax.GetRaw(), 0x7ffff000);

    // Adding a half before truncating toward zero rounds negative values up.
    const struct {
        double value;
        int32_t expected;
    } cases[] = {{-1.3, -5324}, {-99.0, -405503}, {-2.0, -8191}, {1.3, 5325}, {2.0, 8192}, {0.0, 0}};
    // -1.3 * 4096 is -5324.8; adding 0.5 gives -5324.3, cut to -5324. Whole negative numbers shift
    // as well: -2.0 goes through -8191.5 to -8191, one raw step above the -8192 that CKepFloat(-2)
    // holds.
    for (const auto& c : cases)
        EXPECT_EQ(CKepFloat::FromDouble(c.value).GetRaw(), c.expected) << c.value;
    EXPECT_DOUBLE_EQ(Raw(-5324).ToDouble(), -1.2998046875);
}

TEST(CKepFloatTest, TextFormFollowsTheStreamFormat) {
    std::ostringstream text;
    // -5324 / 4096 is exactly -1.2998046875. The stream's default six significant digits shorten
    // it to -1.2998, while a precision of 12 has room for all eleven digits.
    text << Raw(-5324) << ' ' << CKepFloat(3) << ' ' << std::setprecision(12) << Raw(-5324);
    EXPECT_EQ(text.str(), "-1.2998 3 -1.2998046875");
}

TEST(FixedRatioTest, PlainAndSaturatedRatios) {
    // The plain ratio takes integers and yields a fixed-point quotient: 7 * 4096 / 2 = 14336,
    // which is 3.5.
    const RawCase plain[] = {
        {1, 3, 1365}, {-1, 3, -1365}, {7, 2, 14336}, {5, 0, 0}, {1000001, 3, 1365334698},
    };
    for (const RawCase& c : plain)
        EXPECT_EQ(FixedRatio(c.a, c.b).GetRaw(), c.expected) << c.a << " / " << c.b;

    // Operands too large for the result range are halved together, trading low bits for range, so
    // 1000001 / 3 differs here from the plain ratio above. A divisor that is zero from the start
    // gives 0, but one that reaches zero through halving gives 0x7ffff000.
    const RawCase saturated[] = {
        {5, 0, 0},
        {1 << 30, 1, 0x7ffff000}, // the divisor halves to 0: the largest value
        {0x80000, 1, 0x7ffff000}, // one halving is enough
        {1, 3, 1365},
        {-7, 2, -14336},
        {1000001, 3, 2048000000}, // halved to 500000 / 1
        {0x100000, 0x100000, 4096},
        {0x40000, 0x100000, 1024}, // a large divisor alone halves both
    };
    for (const RawCase& c : saturated)
        EXPECT_EQ(FixedRatioSaturated(c.a, c.b).GetRaw(), c.expected) << c.a << " / " << c.b;
}

// The phase is angle * 4096 / 25734, cut toward zero and then wrapped into 0..4095. For 6433 that
// is 1023.9, so 1023 and a sine just short of 1.0; for -1000 it is -159.2, so -159, which wraps to
// 3937.
TEST(FixedTrigonometryTest, SineAndCosineAtSpotAngles) {
    const struct {
        int32_t angle;
        int32_t sine;
        int32_t cosine;
    } cases[] = {
        {0, 0, 4096},
        {6433, 4095, 6},   // phase 1023, a quarter turn rounded down
        {-6433, -4096, 6}, // phase 3073; negative table values round down
        {12868, 0, -4096}, // phase 2048
        {-12868, 0, -4096},
        {4289, 3545, 2051},   // phase 682
        {-4289, -3546, 2051}, // phase 3414
        {19300, -4096, -7},   // phase 3071
        {3217, 2896, 2896},   // phase 512, an eighth of a turn
        {-1000, -990, 3974},  // phase 3937
        {25734, 0, 4096},     // one whole turn
        {25734 + 6433, 4095, 6},
        {2 * 25734 + 4289, 3545, 2051},
        {-25734 - 6433, -4096, 6},
        {-3 * 25734 - 4289, -3546, 2051},
        {100 * 25734 + 3217, 2896, 2896},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedSin(Raw(c.angle)).GetRaw(), c.sine) << c.angle;
        EXPECT_EQ(FixedCos(Raw(c.angle)).GetRaw(), c.cosine) << c.angle;
    }
}

// The angle is a whole number of steps, 8192 to the turn, scaled by 25734 / 8192 and truncated:
// step 604 gives 1897.35 and so 1897. The signs of y and x pick the quadrant, and a vector along
// negative x with y = 0 takes the positive half turn.
TEST(FixedTrigonometryTest, ArcTangentInEveryQuadrant) {
    const struct {
        int32_t y;
        int32_t x;
        int32_t expected;
    } cases[] = {
        {0, 4096, 0},
        {4096, 0, 6433},       // step 2048
        {0, -4096, 12867},     // step 4096
        {-4096, -4096, -9650}, // step -3072
        {32768, 65536, 1897},  // ratio 32768: step 604
        {2048, 4096, 1897},
        {32768, 32769, 3213}, // s = 32768 is not halved: ratio 65534, step 1023
        {4096, 4096, 3216},   // step 1024
        {4096, -4096, 9650},  // step 3072
        {-4096, 4096, -3216}, // step -1024
        {-4096, 0, -6433},    // step -2048
        {0, 0, 0},            // the zero vector
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedAtan2(Raw(c.y), Raw(c.x)).GetRaw(), c.expected) << c.y << ", " << c.x;
}

TEST(FixedRootTest, IntegerAndFixedSquareRoots) {
    const struct {
        int32_t n;
        int32_t expected;
    } roots[] = {{0, 0}, {-5, 0}, {kMinRaw, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {kMaxRaw, 46341}};
    // The integer root is not a plain floor: 2 gives 2 although its root is 1.41, and kMaxRaw
    // gives 46341 where the floor is 46340. Negative input gives 0.
    for (const auto& c : roots)
        EXPECT_EQ(IntSqrt(c.n), c.expected) << c.n;

    EXPECT_EQ(FixedSqrt(CKepFloat(4)), CKepFloat(2));
    // The root of raw 8192 is 90.5 and comes out as 91; the shift by 6 supplies the missing factor
    // sqrt(4096) = 64. The result, 5824, is about 1.422 rather than 1.414, which shows how coarse
    // a fixed root of a small number is.
    EXPECT_EQ(FixedSqrt(CKepFloat(2)).GetRaw(), 91 << 6);
    EXPECT_EQ(FixedSqrt(CKepFloat()), CKepFloat());
    EXPECT_EQ(FixedSqrt(CKepFloat(-1)), CKepFloat());
}

TEST(FixedRootTest, HypotenuseAndDistance) {
    // Raw 12288 and 16384 add up to 28672, within the 32768 above which both components are
    // halved, so this root is taken at full precision. The next pair starts at a sum of 28672000
    // and is brought down to 28000.
    EXPECT_EQ(FixedHypot(CKepFloat(3), CKepFloat(4)), CKepFloat(5));
    // Halved ten times before the root, shifted back after it.
    EXPECT_EQ(FixedHypot(CKepFloat(-3000), CKepFloat(4000)), CKepFloat(5000));
    EXPECT_EQ(FixedHypot(CKepFloat(), CKepFloat()), CKepFloat());

    // The comparison is strict: a distance of exactly 5 is not within 5, but one raw step more is
    // enough.
    EXPECT_FALSE(FixedWithinDistance(CKepFloat(3), CKepFloat(-4), CKepFloat(5)));
    EXPECT_TRUE(FixedWithinDistance(CKepFloat(3), CKepFloat(-4), CKepFloat(5) + kFixedEpsilon));
}

TEST(FixedInterpolateTest, RisingFallingAndClamped) {
    const CKepFloat from = CKepFloat(2);
    const CKepFloat to = CKepFloat(6);
    const struct {
        int32_t t;
        int32_t mode;
        CKepFloat expected;
    } cases[] = {
        {1024, 0, CKepFloat(3)}, {1024, 1, CKepFloat(5)}, {-2048, 0, from}, {-2048, 1, to},
        {6144, 0, to},           {6144, 1, from},         {4096, 0, to},    {0, 1, to},
    };
    // Mode 0 rises from the first end and mode 1 falls from the second: at t = 0.25 they give 2 +
    // 4 * 0.25 = 3 and 6 - 4 * 0.25 = 5. A t outside 0..1 yields the end it overshoots.
    for (const auto& c : cases)
        EXPECT_EQ(FixedInterpolate(Raw(c.t), from, to, c.mode), c.expected) << c.t << " mode " << c.mode;
    // With the ends swapped the cap always applies.
    EXPECT_EQ(FixedInterpolate(Raw(1024), to, from, 0), from);
}

TEST(FixedTablesTest, SpotValues) {
    // Sine and tangent entries count in units of 1/65536. The 2048 sine steps span a quarter turn,
    // so entry 1024 is the sine of 45 degrees, while the tangent table reaches 45 degrees, and so
    // 65536, at entry 1024.
    EXPECT_EQ(kFixedSineTable[0], 0);
    EXPECT_EQ(kFixedSineTable[1], 50);
    EXPECT_EQ(kFixedSineTable[2], 100);
    EXPECT_EQ(kFixedSineTable[1024], 46340);
    EXPECT_EQ(kFixedSineTable[2048], 65536);
    EXPECT_EQ(kFixedTangentTable[1024], 65536);
    // 32768 stands for a tangent of 0.5. Entries 604 and 605 must bracket it for the arc tangent
    // of that ratio to land on step 604.
    EXPECT_LE(kFixedTangentTable[604], 32768);
    EXPECT_GT(kFixedTangentTable[605], 32768);
    EXPECT_EQ(kFixedRootTable[0], 2896);
    EXPECT_EQ(kFixedRootTable[1], 5016);
    EXPECT_EQ(kFixedRootTable[255], 65471);
}

// Integer bounds every floored entry must meet, checked without recomputing the functions.
TEST(FixedTablesTest, EntriesAreConsistentFloors) {
    // Only the sine table may repeat a value, because the curve flattens near the quarter turn:
    // entries 2046 and 2047 both floor to 65535.
    EXPECT_TRUE(std::is_sorted(std::begin(kFixedSineTable), std::end(kFixedSineTable)));
    // Searches for the first neighbouring pair that does not increase; reaching the end means
    // there is none and the table rises strictly.
    const auto rising = [](const auto& table) {
        return std::adjacent_find(std::begin(table), std::end(table), std::greater_equal<>()) ==
               std::end(table);
    };
    EXPECT_TRUE(rising(kFixedTangentTable));
    EXPECT_TRUE(rising(kFixedRootTable));

    const int64_t one = 65536;
    for (int j = 0; j <= 2048; ++j) {
        // sin and cos of the same angle: their floors lie inside the unit circle, one more outside.
        const int64_t sine = kFixedSineTable[j];
        // Counting back from 2048 gives the complementary angle, whose sine is the cosine of angle
        // j.
        const int64_t cosine = kFixedSineTable[2048 - j];
        EXPECT_LE(sine * sine + cosine * cosine, one * one) << j;
        EXPECT_GT((sine + 1) * (sine + 1) + (cosine + 1) * (cosine + 1), one * one) << j;
    }
    for (int i = 0; i < 1024; ++i) {
        // tan = sin / cos, with sin and cos known to within one from the sine table.
        const int64_t tangent = kFixedTangentTable[i];
        const int64_t sine = kFixedSineTable[i];
        const int64_t cosine = kFixedSineTable[2048 - i];
        // Floored tangent times floored cosine cannot exceed the true sine, which is below sine +
        // 1. The second check raises both factors by one to bound the entry from the other side.
        EXPECT_LT(tangent * cosine, one * (sine + 1)) << i;
        EXPECT_GT((tangent + 1) * (cosine + 1), one * sine) << i;
    }
    for (int i = 0; i < 256; ++i) {
        // S = floor(4096 sqrt(i + 0.5)), squared and doubled to stay in integers.
        const int64_t root = kFixedRootTable[i];
        // Doubling turns i + 0.5 into the integer 2i + 1. For i = 0 the bounds read 2 * 2896^2 =
        // 16773632 <= 16777216 < 2 * 2897^2 = 16785218.
        const int64_t scaled = (int64_t{1} << 24) * (2 * i + 1);
        EXPECT_LE(2 * root * root, scaled) << i;
        EXPECT_GT(2 * (root + 1) * (root + 1), scaled) << i;
    }
}

// Many pseudo-random inputs against exact 64-bit integer references.
class FixedPropertyTest : public ::testing::Test {
protected:
    static constexpr int kSamples = 200000;

    // The generator delivers 32 random bits, so the cast reaches the whole signed range, kMinRaw
    // included.
    int32_t AnyRaw() { return static_cast<int32_t>(m_generator()); }
    int32_t RawIn(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(m_generator);
    }

private:
    // The seed is fixed and googletest builds a new fixture object for each test, so a test's
    // samples do not depend on which tests ran before it. Adding or moving a draw inside a loop
    // changes the samples after it.
    std::mt19937 m_generator{20240611};
};

TEST_F(FixedPropertyTest, ArithmeticMatchesWideIntegers) {
    for (int i = 0; i < kSamples; ++i) {
        const int32_t a = AnyRaw();
        // Odd rounds keep b small so that some quotients outgrow 32 bits and a zero divisor can
        // turn up; full-range values would almost never show either.
        const int32_t b = i % 2 == 0 ? AnyRaw() : RawIn(-70000, 70000);
        ASSERT_EQ((Raw(a) + Raw(b)).GetRaw(), Low32(int64_t{a} + b)) << a << " + " << b;
        ASSERT_EQ((Raw(a) - Raw(b)).GetRaw(), Low32(int64_t{a} - b)) << a << " - " << b;
        ASSERT_EQ((Raw(a) * Raw(b)).GetRaw(), Low32((int64_t{a} * b) >> 12)) << a << " x " << b;
        // 64-bit division truncates toward zero, matching the operator, while the shift in the
        // product above floors. Zero has to be caught first because integer division by it is
        // undefined.
        const int32_t quotient = b == 0 ? 0 : Low32(int64_t{a} * 4096 / b);
        ASSERT_EQ((Raw(a) / Raw(b)).GetRaw(), quotient) << a << " / " << b;
        ASSERT_EQ(FixedRatio(a, b).GetRaw(), quotient) << a << " ratio " << b;
    }
}

TEST_F(FixedPropertyTest, IntegerRootIsFloorOrOneAbove) {
    // Small n are tested one by one, since draws from the full range below land under 2^17 only
    // about 12 times in 200000.
    for (int32_t n = 0; n < (1 << 17); ++n) {
        const int64_t floorRoot = ExactFloorRoot(static_cast<uint64_t>(n));
        ASSERT_GE(IntSqrt(n), floorRoot) << n;
        ASSERT_LE(IntSqrt(n), floorRoot + 1) << n;
    }
    for (int i = 0; i < kSamples; ++i) {
        const int32_t n = RawIn(0, kMaxRaw);
        const int64_t floorRoot = ExactFloorRoot(static_cast<uint64_t>(n));
        ASSERT_GE(IntSqrt(n), floorRoot) << n;
        ASSERT_LE(IntSqrt(n), floorRoot + 1) << n;
    }
}

TEST_F(FixedPropertyTest, HypotenuseIsTheRootOfTheHalvedComponents) {
    // Components up to 2^30 keep the length inside the 32-bit range.
    for (int i = 0; i < kSamples; ++i) {
        const int32_t u = i % 2 == 0 ? RawIn(-(1 << 30), 1 << 30) : RawIn(-40000, 40000);
        const int32_t v = RawIn(-(1 << 30), 1 << 30);
        uint64_t absU = static_cast<uint64_t>(std::abs(int64_t{u}));
        uint64_t absV = static_cast<uint64_t>(std::abs(int64_t{v}));
        int shift = 0;
        // Stopping at a sum of 32768 keeps the sum of squares at or below 2^30, inside a signed
        // 32-bit integer. Both components are halved together so that they share one scale, and
        // shift records how far the root must be moved back.
        for (; absU + absV > 32768; ++shift) {
            absU >>= 1;
            absV >>= 1;
        }
        const int64_t floorRoot = ExactFloorRoot(absU * absU + absV * absV);
        const int32_t length = FixedHypot(Raw(u), Raw(v)).GetRaw();
        // The root is shifted left again at the end, so its lowest shift bits must be zero. With
        // no halving the mask is 0 and this holds trivially.
        ASSERT_EQ(length & ((1 << shift) - 1), 0) << u << ", " << v;
        ASSERT_GE(length >> shift, floorRoot) << u << ", " << v;
        ASSERT_LE(length >> shift, floorRoot + 1) << u << ", " << v;
    }
}

TEST_F(FixedPropertyTest, SineAndCosineRepeatEachTurnAndFollowTheCurve) {
    // About 4095.69 rather than 4096, because the turn is a whole number of raw units. Using 4096
    // would add an error of nearly 2 raw per turn, and a full-range angle holds up to 83449 turns.
    constexpr double kRawPerRadian = kFixedTurn / (2 * std::numbers::pi);
    for (int i = 0; i < kSamples; ++i) {
        // Same-sign angles one turn apart share their phase.
        const int32_t angle = RawIn(0, 50000000);
        // The sign condition matters because the phase is cut toward zero: -1 has phase 0, but one
        // turn later 25733 has phase 4095.
        ASSERT_EQ(FixedSin(Raw(angle + kFixedTurn)), FixedSin(Raw(angle))) << angle;
        ASSERT_EQ(FixedCos(Raw(angle + kFixedTurn)), FixedCos(Raw(angle))) << angle;
        ASSERT_EQ(FixedSin(Raw(-angle - kFixedTurn)), FixedSin(Raw(-angle))) << angle;

        // One phase step is 2 pi / 4096; with the table's floor that stays within 8 raw.
        const int32_t any = AnyRaw();
        const double radians = any / kRawPerRadian;
        ASSERT_NEAR(FixedSin(Raw(any)).GetRaw(), 4096 * std::sin(radians), 8) << any;
        ASSERT_NEAR(FixedCos(Raw(any)).GetRaw(), 4096 * std::cos(radians), 8) << any;
    }
}

TEST_F(FixedPropertyTest, ArcTangentFollowsTheCurveInEveryQuadrant) {
    // One table step is 25734 / 8192 raw; ratio and final truncation add less than three more.
    constexpr double kRawPerRadian = kFixedTurn / (2 * std::numbers::pi);
    for (int i = 0; i < kSamples; ++i) {
        // One third of the samples lie close to the x axis, one third close to the y axis and the
        // rest anywhere, so quadrant changes are hit as well as open ground.
        const int32_t y = i % 3 == 0 ? RawIn(-100000, 100000) : AnyRaw();
        const int32_t x = i % 3 == 1 ? RawIn(-100000, 100000) : AnyRaw();
        const double expected = std::atan2(static_cast<double>(y), static_cast<double>(x)) * kRawPerRadian;
        // The difference is not taken modulo a turn, so near the half turn the sign must agree
        // with atan2 too: 12867 against -12867 fails.
        ASSERT_NEAR(FixedAtan2(Raw(y), Raw(x)).GetRaw(), expected, 6) << y << ", " << x;
    }
}

} // namespace
