/*
 * Pins the numbers that a formation gives to a force: the ground it covers for a head count, its
 * timing factor, its per-quadrant values and its cohesion level. The first tests set factors by
 * hand on single records, while the fixture builds the sample establishment and finds its records
 * by formation type. Types without a record of their own are first turned into an effective type,
 * so the lookup and the cohesion test both lead them to the road column. Expected distances are
 * compared exactly, so any change in rounding fails a test.
 */
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabLoops.h"
#include "persistence/CKepDatabase.h"
#include "tools/sample/SampleEstablishment.h"
#include "tools/sample/SampleObjects.h"

#include <gtest/gtest.h>

#include <map>

namespace {
// Sets only the two factors; the remaining figures keep the defaults of a new Figures.
EstabFormationEffects WithFactors(double frontage, double depth) {
    EstabFormationEffects effects;
    EstabFormationEffects::Figures figures;
    figures.frontageFactor = Fixed(frontage);
    figures.depthFactor = Fixed(depth);
    effects.SetFigures(figures);
    return effects;
}

class SampleFormationEffects : public testing::Test {
protected:
    void SetUp() override {
        // The sample has to be built first, since the walk below sees only records that are
        // already stored.
        BuildSampleEstablishment(m_database);
        ForEachStored<EstabFormationEffects>(
            &m_database, EstabFormationEffects::kClassID,
            [this](EstabFormationEffects& effects) { m_byType[effects.GetFormationType()] = &effects; });
    }

    // Maps the type to its effective type before searching, so a type above in situ finds the road
    // column's record. Gives null if the sample has no record for the effective type, which the
    // tests check before use.
    const EstabFormationEffects* Lookup(int32_t formationType) const {
        const auto found = m_byType.find(EstabFormationEffects::GetEffectiveType(formationType));
        return found == m_byType.end() ? nullptr : found->second;
    }

    // The map below points at records held by this database. Declared first, the database is
    // destroyed last, so the pointers stay valid as long as the map exists.
    CKepDatabase m_database;
    std::map<int32_t, const EstabFormationEffects*> m_byType;
};
} // namespace

TEST(FormationEffects, FrontageLawAtTheWorkedHeadCounts) {
    const EstabFormationEffects effects = WithFactors(5.0, 5.0);
    struct Case {
        int32_t headCount;
        double perMan;
        double total;
        double halfWidthTotal;
    };
    // With a factor of 5, one man takes 90 and nine men take 30 each, 270 in all: the space for
    // each man shrinks as the force grows, but the total still rises. The total is the head count
    // times the space per man, as in 120 * 8.24951171875 = 989.94140625.
    for (const Case& c : {Case{1, 90.0, 90.0, 45.0}, Case{9, 30.0, 270.0, 135.0},
                          Case{120, 8.24951171875, 989.94140625, 494.970703125},
                          Case{600, 4.0380859375, 2422.8515625, 1211.42578125},
                          Case{1000, 3.552978515625, 3552.978515625, 1776.3671875}}) {
        SCOPED_TRACE(c.headCount);
        // The expected values are whole multiples of 1/4096, such as 33790/4096 for 120 men. A
        // double holds these exactly, so no tolerance is needed.
        EXPECT_EQ(effects.GetFrontage(c.headCount, true).ToDouble(), c.perMan);
        EXPECT_EQ(effects.GetTotalFrontage(c.headCount, true).ToDouble(), c.total);
        // Passing false halves the result: 270 becomes 135 for nine men.
        EXPECT_EQ(effects.GetTotalFrontage(c.headCount, false).ToDouble(), c.halfWidthTotal);
    }
}

TEST(FormationEffects, DepthUsesTheDepthFactor) {
    // The two factors differ so that a depth worked out from the frontage factor would show: one
    // man gives 36 with a factor of 2, but 90 with 5.
    const EstabFormationEffects effects = WithFactors(5.0, 2.0);
    EXPECT_EQ(effects.GetDepth(1, true).ToDouble(), 36.0);
    // Nine men take 12 each with this factor, a third of the 36 for one man, which makes 108 in
    // all.
    EXPECT_EQ(effects.GetTotalDepth(9, true).ToDouble(), 108.0);
    EXPECT_EQ(effects.GetTotalDepth(9, false).ToDouble(), 54.0);
}

TEST(FormationEffects, NoGroundWithoutMen) {
    const EstabFormationEffects effects = WithFactors(5.0, 5.0);
    // Zero and negative head counts must give the default value, without reaching a division or
    // root that has no answer for them.
    for (int32_t headCount : {0, -1, -1000}) {
        EXPECT_EQ(effects.GetFrontage(headCount, true), CKepFloat());
        EXPECT_EQ(effects.GetTotalDepth(headCount, true), CKepFloat());
    }
}

TEST(FormationEffects, TimingFactorRisesFromHalfToOne) {
    EstabFormationEffects effects;
    // The expected factors fit 0.5 + base / 2, with the base held between 0 and 1. The default
    // gives 0.5 + 0.25 = 0.75, a base of 2.0 counts as 1.0 and one of -1.0 as 0.0.
    EXPECT_EQ(effects.GetTimingFactor(), Fixed(0.75)); // the default base of 0.5
    for (const auto& [base, factor] :
         {std::pair{2.0, 1.0}, std::pair{-1.0, 0.5}, std::pair{0.0, 0.5}, std::pair{1.0, 1.0}}) {
        EstabFormationEffects::Figures figures;
        figures.timingBase = Fixed(base);
        effects.SetFigures(figures);
        EXPECT_EQ(effects.GetTimingFactor(), Fixed(factor)) << base;
    }
}

TEST(FormationEffects, QuadrantRows) {
    EstabFormationEffects effects;
    // A new record has no formation type yet, and its last flag is already set.
    EXPECT_EQ(effects.GetFormationType(), kFormationUnspecified);
    EXPECT_EQ(effects.GetFlag(3), 1);
    // All twelve values are chosen so that a mixed-up row or index shows: the factors run from 1
    // to 8 without repeating.
    effects.SetFigures({.firstFactors = {Fixed(1), Fixed(2), Fixed(3), Fixed(4)},
                        .secondFactors = {Fixed(5), Fixed(6), Fixed(7), Fixed(8)},
                        .flags = {0, 1, 0, 1}});
    EXPECT_EQ(effects.GetFirstFactor(2), Fixed(3));
    EXPECT_EQ(effects.GetSecondFactor(0), Fixed(5));
    EXPECT_EQ(effects.GetFlag(2), 0);
    // Valid indices are 0 to 3. The indices just past either end, 4 and -1, must give the default
    // value and not read beyond the row.
    EXPECT_EQ(effects.GetFirstFactor(4), CKepFloat());
    EXPECT_EQ(effects.GetSecondFactor(-1), CKepFloat());
}

TEST(FormationEffects, TypesAboveInSituUseRoadColumn) {
    // Types up to in situ stand for themselves, so each of them needs its own record.
    for (int32_t type = kFormationMob; type <= kFormationInSitu; ++type)
        EXPECT_EQ(EstabFormationEffects::GetEffectiveType(type), type);
    EXPECT_EQ(EstabFormationEffects::GetEffectiveType(kFormationUnspecified), kFormationRoadColumn);
    EXPECT_EQ(EstabFormationEffects::GetEffectiveType(kFormationNone), kFormationRoadColumn);
}

TEST_F(SampleFormationEffects, ATaskInFormationNoneTakesTheRoadColumnFootprint) {
    const EstabFormationEffects* none = Lookup(kFormationNone);
    ASSERT_NE(none, nullptr);
    // The record found is the road column's own, so its type does not read as the one asked for.
    EXPECT_EQ(none->GetFormationType(), kFormationRoadColumn);
    // The road column takes twice the basic depth: 36 for one man, and 120 * 3.2998046875 =
    // 395.9765625 here.
    EXPECT_EQ(none->GetTotalDepth(120, true).ToDouble(), 395.9765625);
}

// Total frontage and depth at full width, and total frontage at half width, of each formation of
// the sample.
TEST_F(SampleFormationEffects, FootprintOfEveryFormationType) {
    struct Case {
        int32_t type;
        int32_t headCount;
        double frontage;
        double depth;
        double halfWidthFrontage;
    };
    // The row for one man shows a formation's factors, since one man takes 18 for each unit of
    // factor. Line, for example, has 144 / 18 = 8 for frontage and 27 / 18 = 1.5 for depth. The
    // last column is always half the frontage.
    const Case cases[] = {
        {kFormationMob, 1, 72.0, 72.0, 36.0},
        {kFormationMob, 120, 791.953125, 791.953125, 395.9765625},
        {kFormationMob, 600, 1938.28125, 1938.28125, 969.140625},
        {kFormationMob, 10000, 15996.09375, 15996.09375, 7998.046875},
        {kFormationRoadColumn, 1, 18.0, 36.0, 9.0},
        {kFormationRoadColumn, 120, 197.98828125, 395.9765625, 98.994140625},
        {kFormationRoadColumn, 600, 484.5703125, 969.140625, 242.28515625},
        {kFormationRoadColumn, 10000, 3999.0234375, 7998.046875, 1999.51171875},
        {kFormationLine, 1, 144.0, 27.0, 72.0},
        {kFormationLine, 120, 1583.90625, 296.953125, 791.953125},
        {kFormationLine, 600, 3876.5625, 726.85546875, 1938.28125},
        {kFormationLine, 10000, 31992.1875, 5996.09375, 15996.09375},
        {kFormationSuccessiveLines, 1, 108.0, 72.0, 54.0},
        {kFormationSuccessiveLines, 120, 1187.9296875, 791.953125, 593.96484375},
        {kFormationSuccessiveLines, 600, 2907.421875, 1938.28125, 1453.7109375},
        {kFormationSuccessiveLines, 10000, 23994.140625, 15996.09375, 11997.0703125},
        {kFormationSquare, 1, 72.0, 72.0, 36.0},
        {kFormationSquare, 120, 791.953125, 791.953125, 395.9765625},
        {kFormationSquare, 600, 1938.28125, 1938.28125, 969.140625},
        {kFormationSquare, 10000, 15996.09375, 15996.09375, 7998.046875},
        {kFormationArrowhead, 1, 90.0, 90.0, 45.0},
        {kFormationArrowhead, 120, 989.94140625, 989.94140625, 494.970703125},
        {kFormationArrowhead, 600, 2422.8515625, 2422.8515625, 1211.42578125},
        {kFormationArrowhead, 10000, 19995.1171875, 19995.1171875, 9997.55859375},
        {kFormationLeftEchelon, 1, 108.0, 90.0, 54.0},
        {kFormationLeftEchelon, 120, 1187.9296875, 989.94140625, 593.96484375},
        {kFormationLeftEchelon, 600, 2907.421875, 2422.8515625, 1453.7109375},
        {kFormationLeftEchelon, 10000, 23994.140625, 19995.1171875, 11997.0703125},
        {kFormationRightEchelon, 1, 108.0, 90.0, 54.0},
        {kFormationRightEchelon, 120, 1187.9296875, 989.94140625, 593.96484375},
        {kFormationRightEchelon, 600, 2907.421875, 2422.8515625, 1453.7109375},
        {kFormationRightEchelon, 10000, 23994.140625, 19995.1171875, 11997.0703125},
        {kFormationVee, 1, 117.0, 81.0, 58.5},
        {kFormationVee, 120, 1286.89453125, 890.91796875, 643.447265625},
        {kFormationVee, 600, 3149.70703125, 2180.56640625, 1574.853515625},
        {kFormationVee, 10000, 25991.2109375, 17993.1640625, 12995.60546875},
        {kFormationAllRoundDefense, 1, 81.0, 81.0, 40.5},
        {kFormationAllRoundDefense, 120, 890.91796875, 890.91796875, 445.458984375},
        {kFormationAllRoundDefense, 600, 2180.56640625, 2180.56640625, 1090.283203125},
        {kFormationAllRoundDefense, 10000, 17993.1640625, 17993.1640625, 8996.58203125},
        {kFormationInSitu, 1, 90.0, 90.0, 45.0},
        {kFormationInSitu, 120, 989.94140625, 989.94140625, 494.970703125},
        {kFormationInSitu, 600, 2422.8515625, 2422.8515625, 1211.42578125},
        {kFormationInSitu, 10000, 19995.1171875, 19995.1171875, 9997.55859375},
    };
    for (const Case& c : cases) {
        // Names the formation and head count in a failure, as the rows share the same assertions.
        SCOPED_TRACE(std::string(kFormationTypeNames[c.type]) + " " + std::to_string(c.headCount));
        const EstabFormationEffects* effects = Lookup(c.type);
        // Ends the whole test at a missing record, because the lines below use the pointer.
        ASSERT_NE(effects, nullptr);
        EXPECT_EQ(effects->GetTotalFrontage(c.headCount, true).ToDouble(), c.frontage);
        EXPECT_EQ(effects->GetTotalDepth(c.headCount, true).ToDouble(), c.depth);
        EXPECT_EQ(effects->GetTotalFrontage(c.headCount, false).ToDouble(), c.halfWidthFrontage);
    }
}

// Moving forces drift towards their formation's cohesion: a mob keeps the least order, a force in
// place its full cohesion; the types without a record of their own take the road column's.
TEST(FormationEffectsCohesion, EachFormationHasTheLevelItDriftsTo) {
    const CKepFloat mob = EstabFormationEffects::GetCohesionLevel(kFormationMob);
    // Starts just above the mob, whose level must stay strictly below that of each other type; the
    // upper limit of 1 may be reached.
    for (int32_t type = kFormationRoadColumn; type <= kFormationInSitu; ++type) {
        EXPECT_GT(EstabFormationEffects::GetCohesionLevel(type), mob) << type;
        EXPECT_LE(EstabFormationEffects::GetCohesionLevel(type), CKepFloat(1)) << type;
    }
    EXPECT_EQ(EstabFormationEffects::GetCohesionLevel(kFormationInSitu), CKepFloat(1));
    // These two lie above in situ, so they are compared with the road column and not with a number
    // of their own.
    for (const int32_t type : {kFormationUnspecified, kFormationNone})
        EXPECT_EQ(EstabFormationEffects::GetCohesionLevel(type),
                  EstabFormationEffects::GetCohesionLevel(kFormationRoadColumn));
}
