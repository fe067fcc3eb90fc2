/*
 * Pins down the tables and formulas that turn a force's size into delays, command radii and
 * planning distances. Size arrives in two ways: as an echelon code on a force's template, or as a
 * head count in group values that is first mapped to an echelon, with 0 the largest and 8 the
 * smallest. Tests that need forces build them in a scenario fixture of their own, so no state
 * passes between tests. Expected results are literal numbers, apart from the formation extent,
 * which is worked out from the record the test installs.
 */
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFormationEffects.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {
// Each call adds a new template as well as a new force, so forces made in one fixture never share
// figures. Figures other than these two keep their defaults.
ScenRealForce* AddForceOf(ScenarioFixture& fixture, int32_t echelon, int32_t movementClass) {
    EstabForce::Figures figures;
    figures.echelon = echelon;
    figures.movementClass = movementClass;
    return fixture.AddForce(fixture.AddTemplate(figures));
}
} // namespace

TEST(EchelonMeasures, OrdersDelayByEchelonHeldWithinTheTable) {
    // The position in the array is the echelon, so it needs an entry for each level the loop
    // visits.
    const int32_t minutes[] = {240, 180, 120, 90, 60, 45, 30, 30, 30};
    for (int32_t echelon = 0; echelon < kEchelonLevels; ++echelon)
        EXPECT_EQ(GetEchelonOrdersDelay(echelon).GetMinutes(), minutes[echelon]) << echelon;
    // An echelon outside the table takes the nearest end: -1 reads the 240 of level 0, while 9 and
    // 1000 read the 30 of the last level.
    EXPECT_EQ(GetEchelonOrdersDelay(-1).GetMinutes(), 240);
    EXPECT_EQ(GetEchelonOrdersDelay(9).GetMinutes(), 30);
    EXPECT_EQ(GetEchelonOrdersDelay(1000).GetMinutes(), 30);
}

// The radius is the issuer's; each of the two forces that is not motorised takes a quarter off.
// Orders pass down from the echelon to the companies: 60 + 45 + 30 minutes from a brigade, 765 from
// an army group, none from a platoon or section.
TEST(EchelonMeasures, OrdersChainDelayFromTheEchelonDownToTheCompanies) {
    // The army group's 765 is 240 + 180 + 120 + 90 + 60 + 45 + 30, the company's own 30 included.
    // The -1 counts as an army group here too.
    const std::pair<int32_t, int32_t> cases[] = {{kEchelonArmyGroup, 765}, {kEchelonBrigade, 135},
                                                 {kEchelonCompany, 30},    {kEchelonPlatoon, 0},
                                                 {kEchelonSection, 0},     {-1, 765}};
    for (const auto& [echelon, minutes] : cases)
        EXPECT_EQ(GetOrdersChainDelay(echelon).GetMinutes(), minutes) << echelon;
}

TEST(EchelonMeasures, CommandRadiusByTheIssuersEchelonAndBothForcesMovement) {
    ScenarioFixture fixture;
    struct Case {
        int32_t echelon;
        int32_t issuerMovement;
        int32_t receiverMovement;
        // Metres, truncated: two forces on foot under a platoon get 500 x 0.75 x 0.75 = 281.25, so
        // 281.
        int32_t radius;
    } const cases[] = {
        {kEchelonArmyGroup, kMovementTracked, kMovementWheeled, 64000},
        {kEchelonDivision, kMovementWheeled, kMovementHalfTracked, 8000},
        {kEchelonDivision, kMovementWheeled, kMovementFoot, 6000},
        {kEchelonDivision, kMovementHorse, kMovementWheeled, 6000},
        {kEchelonDivision, kMovementBicycle, kMovementFoot, 4500},
        {kEchelonPlatoon, kMovementFoot, kMovementFoot, 281},
        {kEchelonSection, kMovementTracked, kMovementTracked, 500},
        // A template's echelon outside the table counts as the nearest row.
        {12, kMovementTracked, kMovementTracked, 500},
        {-3, kMovementTracked, kMovementTracked, 64000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echelon);
        const ScenRealForce* issuer = AddForceOf(fixture, c.echelon, c.issuerMovement);
        // The receiver stays a company in every case, so only its movement class can change the
        // radius.
        const ScenRealForce* receiver = AddForceOf(fixture, kEchelonCompany, c.receiverMovement);
        EXPECT_EQ(GetCommandRadius(*issuer, *receiver), c.radius);
    }
}

TEST(EchelonMeasures, AForceWithoutATemplateCountsAsAnUnmotorisedBattalion) {
    ScenarioFixture fixture;
    const auto* bare = fixture.Add<ScenRealForce>();
    EXPECT_EQ(GetForceEchelon(*bare), kEchelonBattalion);
    // The same force is issuer and receiver, so the quarter comes off twice: 2000 x 0.75 x 0.75 =
    // 1125.
    EXPECT_EQ(GetCommandRadius(*bare, *bare), 1125);
}

TEST(EchelonMeasures, EchelonOfAHeadCountAtEachBoundary) {
    const struct {
        // A boundary value belongs to the larger echelon: 1000 men give 4, 999 give 5. Zero and
        // negative counts fall through to 8.
        int32_t headCount, echelon;
    } cases[] = {{80000, 0}, {79999, 1}, {40000, 1}, {20000, 2}, {6000, 3}, {1000, 4}, {999, 5},
                 {300, 5},   {60, 6},    {59, 7},    {15, 7},    {14, 8},   {0, 8},    {-5, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(GetEchelonForStrength(c.headCount), c.echelon) << c.headCount;
}

// Without formation records the distances are the echelon's multiples alone: 1.15 x 1000 metres
// is 1149 once truncated (raw 4710).
TEST(EchelonMeasures, DefaultMarchAndDeploymentDistancesByEchelon) {
    ScenarioFixture fixture;
    const struct {
        int32_t personnel;
        bool armoured;
        int32_t march, deployment;
        // Raw fixed point, where 4096 is 1: 3072 is 0.75 and 2048 is 0.5.
        int32_t speedRaw;
    } cases[] = {{100, false, 1000, 500, 4096},   {100, true, 1500, 1500, 4096},
                 {400, false, 2000, 1000, 3072},  {1000, false, 3000, 1149, 2662},
                 {6000, false, 4000, 1250, 2048}, {80000, false, 8000, 2000, 1434}};
    for (const auto& c : cases) {
        ForceGroupValues values;
        values.personnel = c.personnel;
        // One vehicle per man puts the group far above the armoured threshold, so the case does
        // not depend on where that lies.
        values.afvHeld = c.armoured ? c.personnel : 0;
        EXPECT_EQ(GetDefaultMoveDistance(values, CKepFloat(1)), c.march) << c.personnel;
        EXPECT_EQ(GetDeploymentDistance(values, CKepFloat(1)), c.deployment) << c.personnel;
        EXPECT_EQ(GetEchelonScaledValue(c.personnel, kFormationLine).GetRaw(), c.speedRaw) << c.personnel;
    }
}
// The template's echelon without values, the group's head count with them; an armoured group
// looks 1500 further.
TEST(EchelonMeasures, EchelonDistancesByTemplateOrGroupStrength) {
    ScenarioFixture fixture;
    const ScenRealForce* brigade = AddForceOf(fixture, kEchelonBrigade, kMovementTracked);
    ForceGroupValues battalion;
    battalion.personnel = 500;
    ForceGroupValues armouredBrigade;
    armouredBrigade.personnel = 2000;
    armouredBrigade.afvHeld = 34; // 6 x 34 / 2000 is just above a tenth
    // Group values override the template: 500 men under a brigade template get the battalion's
    // 2000, not 3000. Without values, a template echelon of 9 or -1 gives 0 here instead of the
    // nearest row, as does a missing template.
    struct Case {
        const ScenRealForce* force;
        const ForceGroupValues* values;
        int32_t distance;
        int32_t shortDistance;
    } const cases[] = {
        {brigade, nullptr, 3000, 1000},
        {brigade, &battalion, 2000, 1000},
        {brigade, &armouredBrigade, 4500, 2500},
        {AddForceOf(fixture, kEchelonArmyGroup, kMovementFoot), nullptr, 20000, 2000},
        {AddForceOf(fixture, kEchelonCompany, kMovementFoot), nullptr, 1000, 500},
        {AddForceOf(fixture, 9, kMovementFoot), nullptr, 0, 0},
        {AddForceOf(fixture, -1, kMovementFoot), nullptr, 0, 0},
        {fixture.Add<ScenRealForce>(), nullptr, 0, 0},
        {fixture.Add<ScenRealForce>(), &battalion, 2000, 1000},
    };
    for (const Case& c : cases) {
        // The trace shows the row's index; the subtraction works only because c is a reference
        // into the array, not a copy.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(GetEchelonDistance(*c.force, c.values), c.distance);
        EXPECT_EQ(GetEchelonDistanceShort(*c.force, c.values), c.shortDistance);
    }
}

// A quarter of the frontage and depth of the group in a vee on open ground; nothing without the
// scenario's formation effects.
TEST(EchelonMeasures, FormationExtentIsAQuarterOfTheOpenVee) {
    ScenarioFixture fixture;
    ForceGroupValues company;
    company.personnel = 120;
    // This has to run before the root takes the formation effects below, as it checks the result
    // without them.
    EXPECT_EQ(GetFormationExtent(company), 0);
    auto* effects = fixture.AddEstab<EstabFormationEffects>();
    EstabFormationEffects::Figures figures;
    figures.formationType = kFormationVee;
    effects->SetFigures(figures);
    fixture.GetRoot().TakeFormationEffects(fixture.GetEstablishment());
    // Frontage and depth are each truncated to whole numbers before they are added; summing first
    // could give a different quarter.
    const int32_t frontage = ToInt(effects->GetTotalFrontage(120, true));
    const int32_t depth = ToInt(effects->GetTotalDepth(120, true));
    // A sum above 4 makes the quarter at least 1, so the last check cannot pass on the 0 returned
    // without effects.
    ASSERT_GT(frontage + depth, 4);
    EXPECT_EQ(GetFormationExtent(company), (frontage + depth) / 4);
}
