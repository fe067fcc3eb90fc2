#include "data/map/MapLayerID.h"
#include "data/map/MapMovementTable.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tools/sample/MapSketch.h"

#include <gtest/gtest.h>

namespace {
// The standard fixture map: the river fills columns 4 and 5 and a foot force cannot cross it but
// by the bridge in row 3.
class PassableCellTest : public ::testing::Test {
protected:
    KSPoint<int32_t> Moved(int32_t movementClass, KSPoint<int32_t> point) const {
        ScenRoute::MovePointToPassableCell(movementClass, point);
        return point;
    }

    ScenarioFixture fixture;
    TerrainFixtureMap terrain;
    ScopedScenarioMap inUse{fixture.GetRoot(), terrain.GetMap()};
};

// A map under water from edge to edge.
class FloodedMapTest : public ::testing::Test {
protected:
    ScenarioFixture fixture;
    TerrainFixtureMap terrain{
        [](MapSketch& sketch) { sketch.AddRectangle(MapLayerID::kMajorRiver, 0, 0, 999, 799); },
        TerrainFixtureMap::Rasteriser::kRectangles};
    ScopedScenarioMap inUse{fixture.GetRoot(), terrain.GetMap()};
};
} // namespace

TEST_F(PassableCellTest, PointsOnPassableCellsStayWhereTheyAre) {
    const MapMovementTable& foot = *fixture.GetRoot().GetMovementTable(kMovementFoot);
    ASSERT_NE(foot.Get(3, 1), 0);
    ASSERT_EQ(foot.Get(4, 1), 0);
    ASSERT_EQ(foot.Get(5, 1), 0);
    EXPECT_EQ(Moved(kMovementFoot, {355, 110}), (KSPoint<int32_t>{355, 110}));
    // Off the map the point is clamped first.
    EXPECT_EQ(Moved(kMovementFoot, {2000, -50}), (KSPoint<int32_t>{999, 0}));
}

TEST_F(PassableCellTest, ImpassablePointsMoveToTheFirstPassableCellOfTheNearestRing) {
    // Ring 1 around (4, 1) begins with its top row from column 3.
    EXPECT_EQ(Moved(kMovementFoot, {450, 150}), (KSPoint<int32_t>{350, 50}));
    // Around (5, 1) the top row's first passable cell is column 6.
    EXPECT_EQ(Moved(kMovementFoot, {550, 120}), (KSPoint<int32_t>{650, 50}));
    // On the top edge the top row lies off the grid; the right column is searched from row 1.
    EXPECT_EQ(Moved(kMovementFoot, {510, 10}), (KSPoint<int32_t>{650, 150}));
}

// The ring search ends when its rings have left the grid, instead of searching for ever.
TEST_F(FloodedMapTest, WithNoPassableCellTheClampedPointStays) {
    ASSERT_NE(fixture.GetRoot().GetMovementTable(kMovementFoot), nullptr);
    KSPoint<int32_t> point{-5, 300};
    ScenRoute::MovePointToPassableCell(kMovementFoot, point);
    EXPECT_EQ(point, (KSPoint<int32_t>{0, 300}));
}

TEST_F(PassableCellTest, AClassWithoutAMovementGridKeepsTheClampedPoint) {
    for (const int32_t movementClass : {int32_t{kMovementAir}, int32_t{kMovementSea}, -1}) {
        EXPECT_EQ(fixture.GetRoot().GetMovementTable(movementClass), nullptr);
        KSPoint<int32_t> point{450, 900};
        ScenRoute::MovePointToPassableCell(movementClass, point);
        EXPECT_EQ(point, (KSPoint<int32_t>{450, 799})) << movementClass;
    }
}

TEST_F(PassableCellTest, RealForcesAndTaskPointsAreKeptOnPassableGround) {
    auto* force = fixture.AddForce(fixture.AddTemplate({.movementClass = kMovementFoot}));
    force->SetLocation({450, 150});
    EXPECT_EQ(force->GetLocation(), (KSPoint<int32_t>{350, 50}));
    // A believed enemy stands where the side believes it stands.
    auto* record = fixture.Add<ScenIntelEnemyForce>();
    record->SetLocation({450, 150});
    EXPECT_EQ(record->GetLocation(), (KSPoint<int32_t>{450, 150}));

    auto* task = fixture.Add<ScenTask>();
    task->SetPoints({{100, 100}, {450, 150}});
    EXPECT_EQ(task->GetPoint(1), (KSPoint<int32_t>{350, 50}));
    task->AddPoint({550, 120});
    EXPECT_EQ(task->GetLocation(), (KSPoint<int32_t>{650, 50}));
    task->SetPointAt({450, 150}, 0);
    EXPECT_EQ(task->GetFirstWayPoint(), (KSPoint<int32_t>{350, 50}));
    task->SetLocation({2000, 2000});
    EXPECT_EQ(task->GetLocation(), (KSPoint<int32_t>{999, 799}));
}

TEST(PassableCell, WithoutAScenarioThePointIsLeftAlone) {
    KSPoint<int32_t> point{-7, -7};
    ScenRoute::MovePointToPassableCell(kMovementFoot, point);
    EXPECT_EQ(point, (KSPoint<int32_t>{-7, -7}));
}
