#include "ai/planning/ForceRatios.h"
#include "scenario/forces/ForceGroupValues.h"

#include <gtest/gtest.h>

#include <array>

namespace {
constexpr CKepFloat kAll = CKepFloat(1);

IntelStrengthSummary Summary(const std::array<uint16_t, IntelStrengthSummary::kSlotCount>& sums) {
    IntelStrengthSummary summary;
    summary.Set(sums);
    return summary;
}

// A group of full effectiveness whose only fire is its bombardment value.
ForceGroupValues FiringGroup(int32_t personnel, int32_t bombardment) {
    ForceGroupValues values;
    values.effectiveness = kAll;
    values.personnel = personnel;
    values.bombardment = bombardment;
    return values;
}

TEST(ForceRatios, TheDefaultEnemyIsAPlatoonOfEightyMen) {
    EXPECT_EQ(DefaultEnemySummary(), Summary({25, 1, 0, 0, 0, 0, 80, 80}));
}

TEST(ForceRatios, AnEnemyOfNobodyIsOverwhelmedWhateverTheGroup) {
    EXPECT_EQ(EstimateForceRatio(ForceGroupValues{}, IntelStrengthSummary{}, kAll, kAll), CKepFloat(20));
    // Eighty men at a tenth count as eight, truncated to nothing but a fraction.
    EXPECT_EQ(EstimateForceRatio(ForceGroupValues{}, Summary({0, 0, 0, 0, 0, 0, 0, 9}), kAll, FixedRaw(409)),
              CKepFloat(20));
}

TEST(ForceRatios, FirepowerRatiosDecideOutrightWhenASideHasNone) {
    const IntelStrengthSummary enemy = Summary({10, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(GetGroupFirepowerRatio(ForceGroupValues{}, IntelStrengthSummary{}, kAll, kAll), kAll);
    EXPECT_EQ(GetGroupFirepowerRatio(FiringGroup(0, 10), IntelStrengthSummary{}, kAll, kAll), CKepFloat(20));
    EXPECT_EQ(GetGroupFirepowerRatio(ForceGroupValues{}, enemy, kAll, kAll), FixedRaw(41));
    // 40 against 10 plus a tenth of 100 men.
    EXPECT_EQ(GetGroupFirepowerRatio(FiringGroup(0, 40), Summary({10, 0, 0, 0, 0, 0, 100, 0}), kAll, kAll),
              CKepFloat(2));
}

TEST(ForceRatios, TheNumbersRootIsHeldToAQuarterAndFourAndWeaponsWeighUpToAQuarter) {
    struct Case {
        CKepFloat x, n, w, expected;
    } const cases[] = {
        {kAll, CKepFloat(100), CKepFloat(), CKepFloat(4)},
        {kAll, CKepFloat(), CKepFloat(), FixedRaw(1024)},
        {kAll, CKepFloat(4), CKepFloat(), CKepFloat(2)},
        {CKepFloat(), CKepFloat(4), CKepFloat(), FixedRaw(4)},
        {kAll, kAll, FixedRaw(1024), FixedRaw(4352)}, // w 0.25: 0.75 + 0.5 x 0.625
        {kAll, kAll, FixedRaw(2048), FixedRaw(5120)}, // w 0.4 and above: 1.25
        {CKepFloat(2), CKepFloat(8), CKepFloat(), CKepFloat(4)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombineForceRatio(c.x, c.n, c.w), c.expected) << c.x << " " << c.n << " " << c.w;
}

// 1280 men with 132 of fire against the default platoon (25 + 80 / 10): x = 4.0, n = 1280 / 80 =
// 16, root 2: 8.0. A group of 100 men is matched against itself at three tenths.
TEST(ForceRatios, WithoutAKnownEnemyTheAssumedRatioTakesThePlatoonOrTheGroupsShadow) {
    EXPECT_EQ(EstimateForceRatioAssumed(FiringGroup(1280, 132), IntelStrengthSummary{}, kAll, kAll),
              CKepFloat(8));
    const ForceGroupValues small = FiringGroup(100, 12);
    EXPECT_EQ(EstimateForceRatioAssumed(small, IntelStrengthSummary{}, kAll, kAll),
              EstimateForceRatio(small, Summary({0, 0, 0, 0, 0, 0, 30, 30}), kAll, kAll));
    // A known enemy is taken as it is.
    const IntelStrengthSummary known = Summary({3, 0, 0, 0, 0, 0, 10, 10});
    EXPECT_EQ(EstimateForceRatioAssumed(small, known, kAll, kAll),
              EstimateForceRatio(small, known, kAll, kAll));
}

// Own 10 fire and 10 men against 100 men with 10 fire: x = 11 / 20 = 0.55. The numbers ratio is
// held at 20.0 at least, so the root takes its top.
TEST(ForceRatios, SummaryRatiosNeverCountFewerThanTwentyToOne) {
    const IntelStrengthSummary own = Summary({10, 0, 0, 0, 0, 0, 10, 10});
    EXPECT_EQ(EstimateSummaryRatio(own, Summary({10, 0, 0, 0, 0, 0, 100, 100})), FixedRaw(2252 * 4));
    // Without enemy men or equipment: 20.0 against firepower 20.0, root 1.
    EXPECT_EQ(EstimateSummaryRatio(own, IntelStrengthSummary{}), CKepFloat(20));
    // Without own: 0.01 firepower and 0.01 numbers, root 1.
    EXPECT_EQ(EstimateSummaryRatio(IntelStrengthSummary{}, Summary({10, 0, 0, 0, 0, 0, 100, 100})),
              FixedRaw(41));
}

// An enemy with equipment but no men has no numbers to divide by: the root takes its limit, 4.0,
// where dividing by nothing would have given the floor of 20.0 and a root of 1.
TEST(ForceRatios, AnEnemyWithoutMenTakesTheRootsLimit) {
    const IntelStrengthSummary own = Summary({10, 0, 0, 0, 0, 0, 10, 10});
    EXPECT_EQ(EstimateSummaryRatio(own, Summary({0, 0, 0, 0, 0, 0, 0, 10})), CKepFloat(80));
}
} // namespace
