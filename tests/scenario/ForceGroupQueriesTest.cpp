/*
 * Checks the two queries that look round a point: which unit of a group is closest, and how much
 * engagement value lies within a range. The fixture places three companies at known distances from
 * the origin, so a range can be tried at the distance itself and one above it.
 */
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
// A headquarters at the origin over three companies of full strength, each of engagement value 40
// and, rated at the best in everything, of effectiveness 1.0.
class ForceGroupQueriesTest : public ::testing::Test {
protected:
    ForceGroupQueriesTest()
        : company(fixture.AddTemplate({.echelon = kEchelonCompany, .engagementValue = 40, .personnel = 100})),
          top(fixture.AddForceUnder(nullptr,
                                    fixture.AddTemplate({.combatClass = kCombatHQ, .personnel = 100}))),
          a(Company({300, 400})), b(Company({-400, 300})), c(Company({0, 1000})) {
        group.SetForceAlone(top);
        // SetForceAlone leaves the sub-units detached; lifting that and rebuilding brings the
        // companies in.
        for (ScenRealForce* subUnit : {a, b, c})
            group.RemoveDetachment(subUnit);
        group.RebuildDirectSubUnits();
    }

    ScenRealForce* Company(const KSPoint<int32_t>& location) {
        ScenRealForce* force = fixture.AddForceUnder(top, company);
        force->SetLocation(location);
        for (auto set : {&ScenBaseForce::SetCohesion, &ScenBaseForce::SetMorale,
                         &ScenBaseForce::SetExperience, &ScenBaseForce::SetTraining})
            (force->*set)(CKepFloat(1));
        return force;
    }

    // Initialised in this order: Company() uses fixture, company and top, so they must stand
    // before a, b and c.
    ScenarioFixture fixture;
    EstabForce* company;
    ScenRealForce* top;
    ScenRealForce* a;
    ScenRealForce* b;
    ScenRealForce* c;
    ScenForceGroup group;
};
} // namespace

// a and b are both 500 away; the range must exceed the distance.
TEST_F(ForceGroupQueriesTest, TheClosestUnitIsTheFirstVisitedOfTheNearestWithinTheRange) {
    const KSPoint<int32_t> point(0, 0);
    // Moved away from the origin, where it would itself be the closest.
    top->SetLocation({2000, 0});
    EXPECT_EQ(GetClosestUnit(group, 500, point), nullptr);
    EXPECT_EQ(GetClosestUnit(group, 501, point), a);
    top->SetLocation({0, 499});
    EXPECT_EQ(GetClosestUnit(group, 501, point), top);
    EXPECT_EQ(GetClosestUnit(group, 2000, {0, 900}), c);
}

TEST_F(ForceGroupQueriesTest, EngagementValueNearAPointCountsRoutedUnitsAtHalf) {
    const KSPoint<int32_t> point(0, 0);
    EXPECT_EQ(GetEngValueWithinRangeOfLoc(group, 500, point), CKepFloat());
    EXPECT_EQ(GetEngValueWithinRangeOfLoc(group, 501, point), CKepFloat(80)) << "the headquarters has none";
    // The routed b counts 20 instead of 40: 40 + 20 = 60. The wider range below adds the 40 of c,
    // 1000 away.
    b->SetRoutStatus(kRoutRoutRecovery);
    EXPECT_EQ(GetEngValueWithinRangeOfLoc(group, 501, point), CKepFloat(60));
    EXPECT_EQ(GetEngValueWithinRangeOfLoc(group, 1001, point), CKepFloat(100));
}
