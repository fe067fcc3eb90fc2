#include "ai/planning/Positions.h"
#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/RouteFixture.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// A company of 100 men on foot on the fixture map, whose Vee spreads 5 m a man: half its frontage
// is 250 m, so it looks 125 m around a point without reach.
class ChoosePositionTest : public ::testing::Test {
protected:
    ChoosePositionTest() {
        vee = fixture.scenario.AddEstab<EstabFormationEffects>();
        SetVeeFrontage(CKepFloat(5));
        fixture.scenario.GetRoot().TakeFormationEffects(fixture.scenario.GetEstablishment());
        ScenSide* side = fixture.AddSide();
        estab = fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3));
        force = fixture.scenario.AddForce(estab, 100);
        force->SetSide(side);
        group = fixture.scenario.AddWholeGroup(force);
    }

    void SetVeeFrontage(CKepFloat perMan) {
        EstabFormationEffects::Figures figures;
        figures.formationType = kFormationVee;
        figures.frontageFactor = perMan;
        vee->SetFigures(figures);
    }

    void SetBranch(int32_t branch) {
        EstabForce::Figures figures = estab->GetFigures();
        figures.branch = branch;
        estab->SetFigures(figures);
        group->GetValues(true);
    }

    KSPoint<int32_t> Choose(const KSPoint<int32_t>& point, int32_t radius = 0) {
        return ChoosePositionNear(point, *group, radius, false);
    }

    static KSPoint<int32_t> Cell(int32_t column, int32_t row) {
        return TerrainFixtureMap::CellCentre(column, row);
    }

    RouteFixture fixture;
    EstabFormationEffects* vee = nullptr;
    EstabForce* estab = nullptr;
    ScenRealForce* force = nullptr;
    ScenForceGroup* group = nullptr;
};
} // namespace

// Open ground around the point: the point itself scores 0.8 of its equal neighbours and wins by
// itself, which still costs the one draw among the best.
TEST_F(ChoosePositionTest, ThePointItselfWinsAmongEqualNeighboursWithOneDraw) {
    RandomDraws draws;
    force->SetLocation(Cell(8, 6));
    EXPECT_EQ(Choose(Cell(7, 1)), Cell(7, 1));
    EXPECT_EQ(draws.GetCount(), 1);
}

// Woods beside open ground win over the point. Held to 50 m the search still reaches 100 m, the
// neighbours across the cell sides, where one woods cell is best; held to 150 m it reaches the
// diagonal ones too, the three woods cells tie and one draw picks among them in collected order.
TEST_F(ChoosePositionTest, CoverWinsAndEqualBestCellsAreDrawnBetween) {
    const MapTerrainTable& terrain = fixture.terrain.GetTable();
    ASSERT_LT(terrain.GetTerrainFactor(0, Cell(2, 1), kDeploymentDeployed, kFormationUnspecified),
              terrain.GetTerrainFactor(0, Cell(3, 1), kDeploymentDeployed, kFormationUnspecified) *
                  CKepFloat::FromRaw(3277));
    force->SetLocation(Cell(8, 6));
    RandomDraws draws;
    EXPECT_EQ(Choose(Cell(3, 1), 50), Cell(2, 1));
    EXPECT_EQ(draws.GetCount(), 1);
    const KSPoint<int32_t> woods[] = {Cell(2, 0), Cell(2, 1), Cell(2, 2)};
    for (const int32_t raw : {0, 1365, 1366, 2731, 4095}) {
        RandomDraws::SetNextDraw(raw);
        EXPECT_EQ(Choose(Cell(3, 1), 150), woods[raw * 3 / 4096]) << raw;
    }
}

// Guns shun roads: on the road a platoon of infantry keeps the point, a battery leaves it for the
// open ground on either side, drawn between, once its front is narrow enough that the road lies
// beyond it from there.
TEST_F(ChoosePositionTest, GunsLeaveTheRoad) {
    // Puts the generator back as it was, for the tests that run after this one in the same process.
    const RandomDraws draws;
    force->SetCount(10);
    SetVeeFrontage(CKepFloat(1));
    force->SetLocation(Cell(8, 6));
    group->GetValues(true);
    EXPECT_EQ(Choose(Cell(7, 3), 50), Cell(7, 3));
    SetBranch(kBranchArtillery);
    RandomDraws::SetNextDraw(0);
    EXPECT_EQ(Choose(Cell(7, 3), 50), Cell(7, 2));
    RandomDraws::SetNextDraw(4095);
    EXPECT_EQ(Choose(Cell(7, 3), 50), Cell(7, 4));
}

// Without spacing or reach there is nothing to weigh: the point, brought onto ground the head can
// enter, and no draw; the same where no cell around can be entered.
TEST_F(ChoosePositionTest, NothingToWeighAnswersThePointOnPassableGround) {
    RandomDraws draws;
    force->SetCount(0);
    group->GetValues(true);
    const KSPoint<int32_t> river = Cell(4, 1);
    const KSPoint<int32_t> chosen = Choose(river);
    EXPECT_NE(chosen, river);
    EXPECT_NE(
        fixture.scenario.GetRoot().GetMovementTable(kMovementFoot)->GetAtPoint(chosen.GetX(), chosen.GetY()),
        0);
    EXPECT_EQ(draws.GetCount(), 0);
}

namespace {
class EnemyCentroidTest : public ::testing::Test {
protected:
    ScenIntelEnemyForce* Record(const KSPoint<int32_t>& at, int32_t men) {
        ScenRealForce* enemy = fixture.AddSideForce(fixture.Coalition(), at, men);
        return fixture.AddKnownEnemy(fixture.Axis(), enemy);
    }

    StaffFixture fixture;
};
} // namespace

// The centre weighs each record by its men; without men it is the plain mean, without records the
// reference point.
TEST_F(EnemyCentroidTest, TheCentreWeighsTheRecordsByTheirMen) {
    const KSPoint<int32_t> reference{400, 1000};
    EXPECT_EQ(GetEnemyCentroid({}, reference), reference);
    std::vector<ScenIntelEnemyForce*> records{Record({1600, 500}, 100), Record({1600, 1500}, 300)};
    EXPECT_EQ(GetEnemyCentroid(records, reference), (KSPoint<int32_t>{1600, 1250}));
    std::vector<ScenIntelEnemyForce*> empty{Record({1000, 500}, 0), Record({1601, 1500}, 0)};
    EXPECT_EQ(GetEnemyCentroid(empty, reference), (KSPoint<int32_t>{1300, 1000}));
}

// The slowest force by its template's rate, the first of equals, none that cannot move; the mean
// speed takes the larger of each force's speed and its template's normal rate.
TEST(ForceListMeasures, SlowestForceAndMeanSpeed) {
    StaffFixture fixture;
    auto forceAt = [&](CKepFloat normal, int32_t raw) {
        EstabForce::Figures figures;
        figures.speeds = {normal, normal};
        ScenRealForce* force = fixture.AddSideForce(fixture.Axis(), {100, 100});
        force->SetEstabForce(fixture.AddTemplate(figures));
        force->SetSpeed(CKepFloat::FromRaw(raw));
        return force;
    };
    ScenRealForce* fast = forceAt(CKepFloat(20), 0);
    ScenRealForce* slow = forceAt(CKepFloat(4), CKepFloat(10).GetRaw());
    ScenRealForce* alsoSlow = forceAt(CKepFloat(4), 0);
    ScenRealForce* fixed = forceAt(CKepFloat(300000), 0);
    EXPECT_EQ(FindSlowestForce({}, 1), nullptr);
    EXPECT_EQ(FindSlowestForce({fixed}, 1), nullptr);
    EXPECT_EQ(FindSlowestForce({fast, slow, alsoSlow, fixed}, 1), slow);
    EXPECT_EQ(GetMeanSpeedValue({}), CKepFloat());
    // (20 + 10 + 4) / 3 = 11.333, truncated to the raw 46421.
    EXPECT_EQ(GetMeanSpeedValue({fast, slow, alsoSlow}).GetRaw(), 46421);
}

namespace {
// A route of 100 m steps from the start through the points, each leg walked in whole steps.
std::vector<KSPoint<int32_t>> WalkedRoute(const std::vector<KSPoint<int32_t>>& corners) {
    std::vector<KSPoint<int32_t>> route{corners.front()};
    for (size_t leg = 1; leg < corners.size(); ++leg) {
        const KSSize<int32_t> way = corners[leg] - corners[leg - 1];
        const int32_t steps = std::max(std::abs(way.GetCX()), std::abs(way.GetCY())) / 100;
        for (int32_t step = 1; step <= steps; ++step)
            route.emplace_back(corners[leg - 1].GetX() + way.GetCX() * step / steps,
                               corners[leg - 1].GetY() + way.GetCY() * step / steps);
    }
    return route;
}
} // namespace

// The place stands the spacing back from the route's end, in steps. A route that passed its end to
// come at it from the far side would put that place past the end: there is then no way back, and
// the caller looks around the force instead.
TEST(PointOnWayBack, StandsTheSpacingBackUnlessTheRouteWentRoundTheEnd) {
    struct Case {
        const char* route;
        std::vector<KSPoint<int32_t>> corners;
        KSPoint<int32_t> expected;
    };
    const std::vector<Case> cases{
        {"straight", {{0, 0}, {3000, 0}}, {1500, 0}},
        {"bending to the end from its side", {{0, 0}, {2000, 0}, {2000, 1500}}, {2000, 0}},
        {"shorter than the spacing", {{0, 0}, {1400, 0}}, kNullLocation},
        {"round the end to its far side",
         {{0, 0}, {0, 1500}, {4500, 1500}, {4500, 0}, {3000, 0}},
         kNullLocation},
    };
    for (const Case& c : cases) {
        const std::vector<KSPoint<int32_t>> route = WalkedRoute(c.corners);
        EXPECT_EQ(PickPointOnWayBack(route, route.front(), 1500, 100), c.expected) << c.route;
    }
}
