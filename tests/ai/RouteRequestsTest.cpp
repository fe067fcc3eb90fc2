#include "ai/planning/RouteRequests.h"
#include "ai/planning/FormationFootprint.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabSide.h"
#include "data/map/MapMovementTable.h"
#include "data/route/KSRouteInput.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/fixtures/RouteFixture.h"
#include "tests/fixtures/StaffFixture.h"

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
        EXPECT_EQ(request.GetDangerWidth(), side->GetIntelGridWidth());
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

// A straight line is blocked only where it crosses ground a force on foot cannot enter; the river
// of the fixture map is such ground, the bridge is not.
TEST_F(RouteRequestsTest, AStraightRouteIsBlockedOnlyByGroundAForceOnFootCannotEnter) {
    const KSPoint<int32_t> west = TerrainFixtureMap::CellCentre(2, 1);
    EXPECT_FALSE(IsRouteBlocked(west, TerrainFixtureMap::CellCentre(3, 7)));
    EXPECT_TRUE(IsRouteBlocked(west, TerrainFixtureMap::CellCentre(7, 1)));
    EXPECT_FALSE(IsRouteBlocked(TerrainFixtureMap::CellCentre(2, 3), TerrainFixtureMap::CellCentre(7, 3)));
}

// The exclusion search keeps out of the circles it is given: the way from the west bank to the
// east crosses the bridge, with the bridge kept out the ferry, and with both no way is left.
TEST_F(RouteRequestsTest, TheExclusionRouteKeepsOutOfTheCircles) {
    const KSPoint<int32_t> west = TerrainFixtureMap::CellCentre(1, 4);
    const KSPoint<int32_t> east = TerrainFixtureMap::CellCentre(8, 4);
    KSRouteOutput route = RouteFixture::MakePath({{1, 1}});
    ASSERT_TRUE(
        RequestExclusionRoute(route, *force, west, east, nullptr, CKepFloat(1), CKepFloat(), 0, 0, nullptr));
    EXPECT_EQ(route.GetWayPoints().front(), west);
    EXPECT_EQ(route.GetWayPoints().back(), east);
    EXPECT_TRUE(route.PassesNear(TerrainFixtureMap::CellCentre(4, 3), 1));

    std::vector<KSRouteCircle> circles{{TerrainFixtureMap::CellCentre(4, 3), 150}};
    ASSERT_TRUE(
        RequestExclusionRoute(route, *force, west, east, nullptr, CKepFloat(1), CKepFloat(), 0, 0, &circles));
    EXPECT_FALSE(route.PassesNear(TerrainFixtureMap::CellCentre(4, 3), 1));
    EXPECT_TRUE(route.PassesNear(TerrainFixtureMap::CellCentre(4, 6), 1));
    circles.push_back({TerrainFixtureMap::CellCentre(4, 6), 150});
    EXPECT_FALSE(
        RequestExclusionRoute(route, *force, west, east, nullptr, CKepFloat(1), CKepFloat(), 0, 0, &circles));
    EXPECT_EQ(route.GetPointCount(), 0);
}

// A section is measured on its own ground; an empty one, and one that leaves the ground, carries
// nothing.
TEST_F(RouteRequestsTest, ASectionOfARouteIsMeasuredOnItsOwn) {
    const KSRouteOutput route =
        RouteFixture::MakePath({{150, 350}, {250, 350}, {350, 350}, {450, 350}, {550, 350}, {650, 350}});
    KSRouteOutput section;
    ExtractRouteSection(route, section, 1, 3, kMovementFoot);
    ASSERT_EQ(section.GetPointCount(), 3);
    EXPECT_EQ(section.GetWayPoints().front(), (KSPoint<int32_t>{250, 350}));
    EXPECT_EQ(section.GetStatistic(KSRouteOutput::kStepLength), 100);
    EXPECT_GT(section.GetStatistic(KSRouteOutput::kBaseTime), 0);

    ExtractRouteSection(route, section, 4, 3, kMovementFoot);
    EXPECT_EQ(section.GetPointCount(), 0);
    EXPECT_EQ(section.GetStatistic(KSRouteOutput::kStepLength), 0);
}

namespace {
// The Axis looks east along the road at y 500: the Coalition's first company stands in the
// north-east control cell, the Axis's own in the north-west one.
class ContactOnRouteTest : public ::testing::Test {
protected:
    ContactOnRouteTest() {
        for (int32_t x = 100; x <= 1900; x += 100)
            route.GetWayPoints().push_back({x, 500});
        fixture.Axis().ResizeControlGrid(*fixture.GetRoot().GetMap());
        fixture.AddKnownEnemy(fixture.Axis(), fixture.GetCoalition().companies[0]);
    }

    int32_t Find(int32_t distance) {
        fixture.Axis().UpdateControlGrid();
        return FindLastContactPointOnRoute(fixture.Axis(), route, distance);
    }

    StaffFixture fixture;
    KSRouteOutput route;
};
} // namespace

// Looking back from the route's end, the first point at least the distance away where the enemy is
// seen now, alone or among friends.
TEST_F(ContactOnRouteTest, TheContactPointLiesAtLeastTheDistanceFromTheEnd) {
    EXPECT_EQ(Find(0), -1);
    EXPECT_EQ(Find(100), 17);
    EXPECT_EQ(Find(500), 13);
    EXPECT_EQ(Find(900), 9);
    // The Axis's own cell is friendly until an enemy is seen there too.
    EXPECT_EQ(Find(901), -1);
    ScenRealForce* raider = fixture.AddSideForce(fixture.Coalition(), {600, 600});
    fixture.AddKnownEnemy(fixture.Axis(), raider);
    EXPECT_EQ(Find(901), 8);
    EXPECT_EQ(Find(1800), 0);
    EXPECT_EQ(Find(1801), -1);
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
