#include "scenario/events/StrikePattern.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

// Four guns of burst radius 20 make a pattern of radius 2 x 20 x sqrt 4 = 80 m, whose square
// reaches 70.9 m to each side of the aim point.
TEST(StrikePattern, BombardmentRadiusIsTheExactRootOfItsArea) {
    const BombardmentPattern four = MakeBombardmentPattern(4, CKepFloat(20));
    EXPECT_EQ(four.radius, CKepFloat(80));
    EXPECT_EQ(ToInt(four.GetArea()), 20106);
    EXPECT_EQ((four.radius * CKepFloat::FromRaw(3629)).GetRaw(), 290320);
    const KSRect<int32_t> square = PatternSquare({1000, 2000}, four.radius);
    EXPECT_EQ(square.GetTopLeft(), (KSPoint<int32_t>{930, 1930}));
    EXPECT_EQ(square.GetBottomRight(), (KSPoint<int32_t>{1070, 2070}));
    EXPECT_EQ(MakeBombardmentPattern(1, CKepFloat(10)).radius, CKepFloat(20));
    EXPECT_EQ(MakeBombardmentPattern(0, CKepFloat(10)).radius, CKepFloat());
}

// 36 guns of 50 m cover 1.13 square kilometres, more than 20.12 holds: the area is kept in 64
// bits and the radius still comes out at 600 m.
TEST(StrikePattern, LargeBombardmentsDoNotOverflow) {
    const BombardmentPattern pattern = MakeBombardmentPattern(36, CKepFloat(50));
    EXPECT_EQ(pattern.areaRaw, int64_t{36} * 128680000);
    EXPECT_EQ(pattern.GetArea(), kFixedMax);
    EXPECT_EQ(pattern.radius, CKepFloat(600));
}

TEST(StrikePattern, AirStrikeLoadsBySizeTypeAndAircraft) {
    struct Case {
        int32_t size;
        int32_t type;
        int32_t aircraft;
        int32_t passes;
        int32_t interval;
        int32_t load;
        // Square metres, rounded.
        int32_t area;
        int32_t halfSide;
    };
    // A type 2 strike flies one pass whatever its aircraft; type 3 at most 8.
    for (const Case& c : std::vector<Case>{{1, 2, 5, 1, 40, 4, 13359, 57},
                                           {1, 2, 1, 1, 8, 4, 13359, 57},
                                           {0, 3, 3, 8, 1, 8, 26718, 81},
                                           {0, 2, 1, 1, 4, 1, 6679, 40},
                                           {2, 3, 1, 8, 2, 128, 427487, 326}}) {
        const AirStrikeLoad strike = MakeAirStrikeLoad(c.size, c.type, c.aircraft);
        SCOPED_TRACE(c.size * 100 + c.type * 10 + c.aircraft);
        EXPECT_EQ(strike.passes, c.passes);
        EXPECT_EQ(strike.passIntervalMinutes, c.interval);
        EXPECT_EQ(strike.load, CKepFloat(c.load));
        EXPECT_EQ((strike.area.GetRaw() + 2048) >> 12, c.area);
        EXPECT_EQ(strike.halfSide, c.halfSide);
    }
    // pi x r0 x r0 x 2.0, truncated in that order: 13358.96 square metres.
    EXPECT_EQ(MakeAirStrikeLoad(1, 2, 5).area.GetRaw(), 54718310);
    EXPECT_EQ(ToInt(MakeAirStrikeLoad(1, 2, 5).radius), 65);
}

// Squares of a square kilometre share by the halving rule; touching edges and squares without
// area share nothing.
TEST(StrikePattern, OverlapsAndShares) {
    const KSRect<int32_t> square{0, 0, 1000, 1000};
    EXPECT_EQ(PatternOverlapArea(square, {500, 500, 1500, 1500}), 250000);
    EXPECT_EQ(PatternOverlapArea(square, {1000, 0, 1200, 1000}), 0);
    EXPECT_EQ(PatternOverlapArea(square, {-10, 1000, 10, 1500}), 0);
    EXPECT_EQ(PatternOverlapArea(square, {-10, 999, 10, 1500}), 10);
    EXPECT_EQ(AreaShare(1000000, 1000000), CKepFloat(1));
    EXPECT_EQ(AreaShare(250000, 1000000).GetRaw(), 1024);
    EXPECT_EQ(AreaShare(5, 0), CKepFloat());
    EXPECT_EQ(ExactSqrt(429496729600), 655360);
    EXPECT_EQ(ExactSqrt(429496729599), 655359);
    EXPECT_EQ(ExactSqrt(std::numeric_limits<int64_t>::max()), 3037000499);
}
