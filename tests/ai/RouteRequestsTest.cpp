#include "ai/planning/RouteRequests.h"
#include "ai/planning/FormationFootprint.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabSide.h"
#include "data/map/MapMovementTable.h"
#include "data/route/KSRouteInput.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/fixtures/RouteFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A force of 100 men on the fixture map, of a side whose enemy ground costs 30 for soft forces and
// 70 for hard ones.
class RouteRequestsTest : public ::testing::Test {
protected:
    RouteRequestsTest() {
        auto* estabSide = fixture.scenario.AddEstab<EstabSide>();
        EstabSide::Figures sideFigures;
        sideFigures.softInfluenceThreshold = 30;
        sideFigures.hardInfluenceThreshold = 70;
        estabSide->SetFigures(sideFigures);
        side = fixture.AddSide();
        side->SetEstabSide(estabSide);
        estab = fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3));
        force = fixture.scenario.AddForce(estab, 100);
        force->SetLocation({150, 150});
        force->SetSide(side);
    }

    // Deployed fire of 40 against soft and 24 against hard targets at short range, 20 and 12
    // before deploying; the force is at full strength and fully effective.
    void GiveFire(int32_t targetClass, int32_t branch) {
        EstabForce::Figures figures = estab->GetFigures();
        figures.targetClass = targetClass;
        figures.branch = branch;
        estab->SetFigures(figures);
        EstabFireValueRow deployed;
        deployed.soft[0] = 40;
        deployed.hard[0] = 24;
        EstabFireValueRow undeployed;
        undeployed.soft[0] = 20;
        undeployed.hard[0] = 12;
        estab->SetFireValues(1, deployed);
        estab->SetFireValues(0, undeployed);
        force->SetCount(100);
        force->SetExperience(CKepFloat(1));
        force->SetTraining(CKepFloat(1));
    }

    int32_t Prepare(KSRouteInput& request, CKepFloat avoidance, int32_t cover = 0) {
        return PrepareRouteSearch(request, *force, {150, 150}, {850, 650}, nullptr, CKepFloat(1), avoidance,
                                  cover, 3, nullptr);
    }

    RouteFixture fixture;
    ScenSide* side = nullptr;
    EstabForce* estab = nullptr;
    ScenRealForce* force = nullptr;
};
} // namespace

TEST_F(RouteRequestsTest, ARequestWithoutAvoidanceCarriesTheForcesGroundOnly) {
    KSRouteInput request;
    const std::vector<KSRouteCircle> circles{{{450, 450}, 200}};
    EXPECT_EQ(PrepareRouteSearch(request, *force, {150, 150}, {850, 650}, nullptr, CKepFloat(1), CKepFloat(),
                                 0, 3, &circles),
              kMovementFoot);
    EXPECT_EQ(request.GetStart(), (KSPoint<int32_t>{150, 150}));
    EXPECT_EQ(request.GetEnd(), (KSPoint<int32_t>{850, 650}));
    EXPECT_EQ(request.GetMovementTable(), fixture.scenario.GetRoot().GetMovementTable(kMovementFoot));
    EXPECT_EQ(request.GetStepLength(), 100);
    EXPECT_EQ(request.GetMap(), &fixture.terrain.GetMap());
    EXPECT_EQ(request.GetOption(), 3);
    EXPECT_EQ(request.GetCircles().size(), 1u);
    EXPECT_FALSE(request.HasDangerGrid());
    EXPECT_EQ(request.GetRate(), 0);
    EXPECT_EQ(request.GetControlSurcharge(), 0);
    EXPECT_EQ(request.GetCoverMode(), 0);
    EXPECT_EQ(request.GetMovementKind(), 0);

    // Cover mode 1 takes the force's combat role to choose the cover; null ends stay unset.
    GiveFire(kTargetSoft, kBranchArtillery);
    KSRouteInput covered;
    PrepareRouteSearch(covered, *force, kNullLocation, kNullLocation, nullptr, CKepFloat(1), CKepFloat(), 1,
                       0, nullptr);
    EXPECT_EQ(covered.GetCoverMode(), 1);
    EXPECT_EQ(covered.GetMovementKind(), 2);
    EXPECT_EQ(covered.GetStart(), kNullLocation);
    EXPECT_EQ(covered.GetEnd(), kNullLocation);
}

// The force pushes through the enemy's reach with its own fire: anti-armour fire against the
// enemy's anti-armour reach when it is a hard target, anti-personnel fire otherwise; artillery
// counts half its fire before deploying. The avoidance weight divides that strength.
TEST_F(RouteRequestsTest, AvoidancePricesTheEnemysReachAgainstTheForcesFire) {
    struct Case {
        int32_t targetClass;
        int32_t branch;
        CKepFloat avoidance;
        int32_t layer;
        int32_t rate;
        int32_t surcharge;
    };
    const Case cases[] = {
        {kTargetSoft, kBranchInfantry, CKepFloat(1), ScenSideIntel::kReachFireA, 40, 30},
        {kTargetHard, kBranchArmour, CKepFloat(1), ScenSideIntel::kReachFireB, 24, 70},
        {kTargetMixed, kBranchArtillery, CKepFloat(1), ScenSideIntel::kReachFireA, 10, 30},
        {kTargetHard, kBranchArtillery, CKepFloat(2), ScenSideIntel::kReachFireB, 3, 70},
        {kTargetSoft, kBranchInfantry, CKepFloat::FromRaw(1024), ScenSideIntel::kReachFireA, 160, 30},
    };
    for (const Case& each : cases) {
        GiveFire(each.targetClass, each.branch);
        KSRouteInput request;
        Prepare(request, each.avoidance);
        ASSERT_TRUE(request.HasDangerGrid()) << each.targetClass;
        EXPECT_EQ(request.GetDangerGrid(), side->GetPlannerIntel().GetLayer(each.layer)) << each.targetClass;
        EXPECT_EQ(request.GetDangerWidth(), side->GetPlannerIntel().GetWidth());
        EXPECT_EQ(request.GetDangerCellSize(), GetGridCellSize());
        EXPECT_EQ(request.GetRate(), each.rate) << each.targetClass << " " << each.branch;
        EXPECT_EQ(request.GetControlSurcharge(), each.surcharge) << each.targetClass;
        // The fixture map fits in one square kilometre.
        ASSERT_NE(request.GetControlGrid(), nullptr);
        EXPECT_EQ(request.GetControlGrid(), side->GetControlGrid().data());
        EXPECT_EQ(request.GetControlWidth(), 1);
        EXPECT_EQ(request.GetControlCellSize(), 1000);
    }
}

// A group's values take the force's place: the group's close-range fire, anti-armour reach feared
// when it has an armoured vehicle for every 60 men, times its effectiveness, artillery's fire before
// deploying halved, and shared by its units (by two or three of them, and a fifth for four or more).
TEST_F(RouteRequestsTest, AGroupPushesThroughWithItsFireSharedByItsUnits) {
    struct Case {
        int32_t afvHeld;
        int32_t branch;
        int32_t units;
        int32_t layer;
        int32_t rate;
    };
    const Case cases[] = {
        {0, kBranchInfantry, 1, ScenSideIntel::kReachFireA, 200},
        {0, kBranchInfantry, 3, ScenSideIntel::kReachFireA, 66},
        {0, kBranchInfantry, 4, ScenSideIntel::kReachFireA, 40},
        {0, kBranchInfantry, 10, ScenSideIntel::kReachFireA, 40},
        {2, kBranchArmour, 1, ScenSideIntel::kReachFireB, 120},
        {1, kBranchArmour, 1, ScenSideIntel::kReachFireA, 200},
        {0, kBranchArtillery, 2, ScenSideIntel::kReachFireA, 25},
    };
    for (const Case& each : cases) {
        GiveFire(kTargetSoft, each.branch);
        ForceGroupValues values;
        values.personnel = 100;
        values.afvHeld = each.afvHeld;
        values.unitCount = each.units;
        values.effectiveness = CKepFloat::FromRaw(2048);
        values.antiPersonnel[0][0] = 200;
        values.antiPersonnel[1][0] = 400;
        values.antiArmour[0][0] = 120;
        values.antiArmour[1][0] = 240;
        KSRouteInput request;
        PrepareRouteSearch(request, *force, {150, 150}, {850, 650}, &values, CKepFloat(1), CKepFloat(1), 0, 0,
                           nullptr);
        EXPECT_EQ(request.GetDangerGrid(), side->GetPlannerIntel().GetLayer(each.layer)) << each.afvHeld;
        EXPECT_EQ(request.GetRate(), each.rate) << each.branch << " " << each.units;
    }
}

// Without any fire a force still counts as a strength of 1.
TEST_F(RouteRequestsTest, AForceWithoutFireStillHasStrengthOne) {
    for (const auto& [avoidance, rate] :
         {std::pair{CKepFloat(1), 1}, std::pair{CKepFloat::FromRaw(2048), 2}}) {
        KSRouteInput request;
        Prepare(request, avoidance);
        EXPECT_EQ(request.GetRate(), rate);
    }
}

// The footprint of a head count in a formation; on open ground in cover the narrower one.
TEST(FormationFootprint, IsTheFormationsFootprintNarrowedInCover) {
    // A platoon, whose footprint fits in the village.
    constexpr int32_t kMen = 20;
    RouteFixture fixture;
    for (const int32_t type : {kFormationRoadColumn, kFormationLine}) {
        auto* effects = fixture.scenario.AddEstab<EstabFormationEffects>();
        EstabFormationEffects::Figures figures;
        figures.formationType = type;
        effects->SetFigures(figures);
    }
    fixture.scenario.GetRoot().TakeFormationEffects(fixture.scenario.GetEstablishment());
    const EstabFormationEffects& column =
        *fixture.scenario.GetRoot().GetFormationEffects(kFormationRoadColumn);
    const int32_t openFrontage = ToInt(column.GetTotalFrontage(kMen, true));
    const int32_t openDepth = ToInt(column.GetTotalDepth(kMen, true));
    const int32_t coveredDepth = ToInt(column.GetTotalDepth(kMen, false));
    ASSERT_NE(openDepth, coveredDepth);
    struct Case {
        int32_t type;
        KSPoint<int32_t> at;
        bool open;
        int32_t depth;
    };
    // The village covers the south-west corner of the map.
    const Case cases[] = {
        {kFormationRoadColumn, {850, 150}, true, openDepth},
        {kFormationRoadColumn, {100, 600}, true, coveredDepth},
        {kFormationRoadColumn, kNullLocation, true, openDepth},
        {kFormationRoadColumn, {100, 600}, false, coveredDepth},
        {kFormationUnspecified, {850, 150}, true, openDepth},
        {kFormationNone, {850, 150}, true, openDepth},
    };
    for (const Case& each : cases) {
        int32_t frontage = -1;
        int32_t depth = -1;
        GetFormationFootprint(frontage, depth, each.type, kMen, each.at, each.open);
        EXPECT_EQ(depth, each.depth) << each.type << " " << each.at.GetX();
        if (each.open && each.depth == openDepth) {
            EXPECT_EQ(frontage, openFrontage);
        }
    }
    int32_t frontage = -1;
    int32_t depth = -1;
    GetFormationFootprint(frontage, depth, kFormationVee, kMen, {850, 150}, true);
    EXPECT_EQ(frontage, 0);
    EXPECT_EQ(depth, 0);
}
