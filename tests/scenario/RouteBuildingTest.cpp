#include "ai/planning/ScenFormationSubGroup.h"
#include "data/map/MapMovementTable.h"
#include "data/route/KSRouteOutput.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RouteFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
using Points = std::vector<KSPoint<int32_t>>;

// The standard fixture map: a foot company on the west bank, the river in columns 4 and 5, the
// bridge in row 3.
class RouteBuildingTest : public ::testing::Test {
protected:
    RouteBuildingTest() { foot = fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3)); }

    ScenTask* AddTask(const KSPoint<int32_t>& at, const Points& points, int32_t taskType = kTaskMove) {
        return fixture.AddMovingForce(foot, at, points, taskType);
    }

    const MapMovementTable& FootGrid() { return *fixture.scenario.GetRoot().GetMovementTable(kMovementFoot); }

    // Every point in a cell next to the one before, on ground a foot force can enter.
    void ExpectWalkable(const CKepVector<KSPoint<int32_t>>& points) {
        const int32_t cell = TerrainFixtureMap::kCellSize;
        for (size_t index = 0; index < points.size(); ++index) {
            EXPECT_NE(FootGrid().GetAtPoint(points[index].GetX(), points[index].GetY()), 0) << index;
            if (index == 0)
                continue;
            const KSPoint<int32_t>& from = points[index - 1];
            EXPECT_LE(std::abs(points[index].GetX() / cell - from.GetX() / cell), 1) << index;
            EXPECT_LE(std::abs(points[index].GetY() / cell - from.GetY() / cell), 1) << index;
        }
    }

    RouteFixture fixture;
    EstabForce* foot = nullptr;
};
} // namespace

TEST_F(RouteBuildingTest, LegsJoinThroughEveryWayPointAndSkipRepeatedOnes) {
    ScenTask* task = AddTask({50, 50}, {{850, 50}});
    const ScenRealForce* force = task->GetSubjectForce();
    KSRouteOutput path;
    const Points wayPoints{{250, 250}, {250, 250}, {750, 350}, {850, 150}};
    ASSERT_TRUE(ScenRoute::BuildPath(force, path, CKepFloat(), 0, 0, {50, 50}, wayPoints, nullptr));
    const CKepVector<KSPoint<int32_t>>& points = path.GetWayPoints();
    EXPECT_EQ(points.front(), (KSPoint<int32_t>{50, 50}));
    EXPECT_EQ(points.back(), (KSPoint<int32_t>{850, 150}));
    for (const KSPoint<int32_t>& wayPoint : wayPoints)
        EXPECT_EQ(std::count(points.begin(), points.end(), wayPoint), 1);
    ExpectWalkable(points);
    EXPECT_EQ(path.GetStatistic(KSRouteOutput::kStepLength), 100);
    EXPECT_GT(path.GetStatistic(KSRouteOutput::kBaseTime), 0);

    // One way point is one search, straight where the line is passable.
    ASSERT_TRUE(ScenRoute::BuildDirectPath(force, path, 0, {50, 50}, Points{{250, 50}}, nullptr));
    EXPECT_EQ(path.GetWayPoints(), (CKepVector<KSPoint<int32_t>>{{50, 50}, {150, 50}, {250, 50}}));
}

// A leg that cannot be found ends the build; the legs found before it stay.
TEST_F(RouteBuildingTest, AFailedLegFailsTheBuildAndKeepsTheLegsBefore) {
    ScenTask* task = AddTask({50, 150}, {{850, 150}});
    KSRouteOutput path;
    const Points wayPoints{{250, 150}, {450, 150}, {850, 150}};
    EXPECT_FALSE(ScenRoute::BuildPath(task->GetSubjectForce(), path, CKepFloat(), 0, 0, {50, 150}, wayPoints,
                                      nullptr));
    EXPECT_EQ(path.GetWayPoints(), (CKepVector<KSPoint<int32_t>>{{50, 150}, {150, 150}}));
    EXPECT_FALSE(ScenRoute::BuildPath(nullptr, path, CKepFloat(), 0, 0, {50, 150}, wayPoints, nullptr));
    EXPECT_FALSE(ScenRoute::BuildDirectPath(nullptr, path, 0, {50, 150}, wayPoints, nullptr));
    EXPECT_EQ(path.GetPointCount(), 0);
}

// Points off the map are brought onto it before any search.
TEST_F(RouteBuildingTest, PointsOffTheMapAreClampedBeforeTheSearch) {
    ScenTask* task = AddTask({50, 350}, {{850, 350}});
    KSRouteOutput path;
    ASSERT_TRUE(task->GetRoute().BuildFromPoint(path, CKepFloat(), 0, 0, {-400, 350}, Points{{5000, 350}}));
    EXPECT_EQ(path.GetWayPoints().front(), (KSPoint<int32_t>{0, 350}));
    EXPECT_EQ(path.GetWayPoints().back(), (KSPoint<int32_t>{999, 350}));
    ExpectWalkable(path.GetWayPoints());
    ASSERT_TRUE(ScenRoute::BuildStraightPath(task->GetSubjectForce(), path, {50, 900}, {250, 900}, nullptr));
    EXPECT_EQ(path.GetWayPoints(), (CKepVector<KSPoint<int32_t>>{{50, 799}, {150, 799}, {250, 799}}));
    EXPECT_FALSE(
        ScenRoute::BuildStraightPath(task->GetSubjectForce(), path, {250, 150}, {750, 150}, nullptr));
}

TEST_F(RouteBuildingTest, AForceOnItsTaskLocationGetsNoPath) {
    ScenTask* task = AddTask({850, 350}, {{850, 350}});
    for (const int32_t routeType : {kRouteQuickest, kRouteShortest}) {
        task->SetRouteType(routeType);
        task->PlanRoute();
        EXPECT_FALSE(task->HasRoute()) << routeType;
    }
}

// Each route type weighs the enemy's reach and cover as its table says: on a road watched by the
// enemy the types that avoid him go round, the others keep to the road, and Unspecified plans as
// Avoidance.
TEST_F(RouteBuildingTest, RouteTypesChooseTheirSearch) {
    ScenSide* side = fixture.AddSide();
    ScenTask* task = AddTask({50, 350}, {{350, 350}});
    task->GetSubjectForce()->SetSide(side);
    uint16_t* reach = side->GetPlannerIntel().GetLayer(ScenSideIntel::kReachFireA);
    // The coarse cell of the force and the road west of the bridge.
    reach[0 + 1 * side->GetPlannerIntel().GetWidth()] = 5000;
    auto planned = [&](int32_t routeType) {
        task->SetRouteType(routeType);
        task->PlanRoute();
        EXPECT_TRUE(task->HasRoute()) << routeType;
        return task->GetRoute().GetPoints();
    };
    const CKepVector<KSPoint<int32_t>> road{{50, 350}, {150, 350}, {250, 350}, {350, 350}};
    EXPECT_EQ(planned(kRouteQuickest), road);
    EXPECT_EQ(planned(kRouteShortest), road);
    // Leaving the watched cell at once, through the woods.
    const CKepVector<KSPoint<int32_t>> avoiding = planned(kRouteAvoidance);
    EXPECT_EQ(avoiding, (CKepVector<KSPoint<int32_t>>{{50, 350}, {150, 250}, {250, 250}, {350, 350}}));
    EXPECT_EQ(planned(kRouteUnspecified), avoiding);
    EXPECT_EQ(planned(9), avoiding);
    task->PlanRouteWith(CKepFloat(), 0);
    EXPECT_EQ(task->GetRoute().GetPoints(), road);
    task->ClearRoute();
    EXPECT_FALSE(task->HasRoute());
}

// A retreating or routing force is planned straight to its fallback point, whatever its task.
TEST_F(RouteBuildingTest, FleeingForcesArePlannedToTheirFallbackPoint) {
    ScenTask* task = AddTask({350, 350}, {{850, 350}});
    ScenRealForce* force = task->GetSubjectForce();
    force->SetFallbackPoint({50, 150});
    for (const int32_t status : {kRoutRetreating, kRoutRouting}) {
        force->SetRoutStatus(status);
        task->PlanRoute();
        ASSERT_TRUE(task->HasRoute()) << status;
        EXPECT_EQ(task->GetRoute().GetPoints().back(), (KSPoint<int32_t>{50, 150}));
        ExpectWalkable(task->GetRoute().GetPoints());
    }
    force->SetFallbackPoint(force->GetLocation());
    task->GetRoute().PlanRetreat();
    EXPECT_FALSE(task->HasRoute());
}

// Forces that move through the air or by sea find no path over the ground's movement grids, and
// a task without a force plans nothing.
TEST_F(RouteBuildingTest, ClassesWithoutAMovementGridAndTasksWithoutForcePlanNoPath) {
    for (const int32_t movementClass : {int32_t{kMovementAir}, int32_t{kMovementSea}}) {
        ScenTask* task =
            fixture.AddMovingForce(fixture.AddTemplate(movementClass, CKepFloat(5), CKepFloat(3)), {50, 350},
                                   {{850, 350}}, kTaskMove);
        task->PlanRoute();
        EXPECT_FALSE(task->HasRoute()) << movementClass;
    }
    ScenTask* orphan = fixture.scenario.AddTask(kTaskMove);
    orphan->SetLocation({850, 350});
    orphan->PlanRoute();
    EXPECT_FALSE(orphan->HasRoute());
    KSRouteOutput path;
    EXPECT_FALSE(orphan->GetRoute().BuildFromForce(path, CKepFloat(), 0, 0));
}

TEST_F(RouteBuildingTest, CuttingBackKeepsATargetOnPassableGround) {
    struct Case {
        KSPoint<int32_t> from;
        KSPoint<int32_t> to;
        bool back;
        KSPoint<int32_t> expected;
    };
    const Case cases[] = {
        // A passable target stays when cut back.
        {{150, 150}, {650, 150}, true, {650, 150}},
        // An impassable one moves back towards the origin to the first passable point.
        {{150, 150}, {450, 150}, true, {350, 150}},
        // Going out, the target stops before the first impassable ground on the line.
        {{250, 150}, {750, 150}, false, {350, 150}},
        {{250, 150}, {350, 250}, false, {350, 250}},
        // The target is clamped into the map first.
        {{850, 150}, {1500, 150}, false, {999, 150}},
    };
    for (const Case& each : cases) {
        KSPoint<int32_t> target = each.to;
        ScenRoute::CutBackToPassable(kMovementFoot, each.from, target, each.back);
        EXPECT_EQ(target, each.expected) << each.to.GetX() << " " << each.back;
    }
}

// Without the segment test a point on impassable ground stays; with it the point moves towards
// the reference. Either way it is clamped into the map.
TEST_F(RouteBuildingTest, TheSegmentTestMovesOnlyWhenAsked) {
    struct Case {
        KSPoint<int32_t> point;
        bool segment;
        KSPoint<int32_t> expected;
    };
    const Case cases[] = {
        {{450, 150}, false, {450, 150}},
        {{450, 150}, true, {350, 150}},
        {{1500, 150}, false, {999, 150}},
    };
    for (const Case& each : cases) {
        KSPoint<int32_t> point = each.point;
        ScenRoute::CheckSegment(kMovementFoot, {150, 150}, point, each.segment);
        EXPECT_EQ(point, each.expected) << each.point.GetX() << " " << each.segment;
    }
}

TEST_F(RouteBuildingTest, LeaderIndexIsThePointOfTheOtherPathNearestTheUnit) {
    ScenTask* leader = AddTask({50, 350}, {{350, 350}});
    ScenTask* unit = AddTask({50, 50}, {{350, 50}});
    ScenRoute& route = unit->GetRoute();
    route.SetLeaderIndex(*leader, {150, 250});
    EXPECT_EQ(route.GetLeaderIndex(), 0);

    auto* role = fixture.scenario.Add<ScenFormationSubGroup>();
    leader->SetRoleInSuperFormation(role);
    leader->GetRoute().Plan(CKepFloat(), 0);
    ASSERT_TRUE(leader->GetRoute().GetLeaderIndices().empty());
    for (const int32_t kind : {kRoleRearGuard, kRoleInSituGuard, kRoleInSituFiller}) {
        role->SetRole(kind);
        route.SetLeaderIndex(*leader, {150, 250});
        EXPECT_EQ(route.GetLeaderIndex(), ScenRoute::kNoLeaderIndex) << kind;
    }
}

// A task that starts later begins where the force's task of the plan that ends last before it
// leaves the force: of the plan's tasks of this force, the latest to end by this task's start.
TEST_F(RouteBuildingTest, ALaterTaskStartsWhereThePlansPreviousTaskEnds) {
    ScenTask* task = AddTask({50, 350}, {{350, 350}});
    ScenRealForce* force = task->GetSubjectForce();
    task->SetStartMinutes(ScenarioFixture::AtMinute(60));
    auto* plan = fixture.scenario.Add<ScenMissionPlan>();
    plan->SetMissionTask(fixture.scenario.AddTask(kTaskMove));
    auto planTask = [&](int32_t endMinute, ScenRealForce* member, const Points& points) {
        ScenTask* previous = AddTask(member ? member->GetLocation() : KSPoint<int32_t>{50, 150}, points);
        if (member)
            previous->GetForceGroup()->SetForceAlone(member);
        previous->SetEndMinutes(ScenarioFixture::AtMinute(endMinute));
        plan->AddTask(previous);
        return previous;
    };
    ScenTask* earlier = planTask(20, force, {{150, 250}});
    ScenTask* last = planTask(40, force, {{250, 250}});
    planTask(30, force, {{150, 150}});
    planTask(50, nullptr, {{50, 250}});
    planTask(70, force, {{350, 150}});
    plan->AddTask(task);
    EXPECT_EQ(task->FindPreviousPlanTask(force), last);
    EXPECT_EQ(task->GetStartPoint(), (KSPoint<int32_t>{250, 250}));
    KSRouteOutput path;
    ASSERT_TRUE(task->GetRoute().BuildFromForce(path, CKepFloat(), 0, 0));
    EXPECT_EQ(path.GetWayPoints().front(), (KSPoint<int32_t>{250, 250}));

    last->SetPoints({});
    EXPECT_EQ(task->GetStartPoint(), kNullLocation);
    // The plan's own working copies, and its mission task, start where the force stands.
    task->SetTaskClass(1);
    EXPECT_EQ(task->FindPreviousPlanTask(force), nullptr);
    EXPECT_EQ(task->GetStartPoint(), force->GetLocation());
    task->SetTaskClass(0);
    plan->SetMissionTask(task);
    EXPECT_EQ(task->GetStartPoint(), force->GetLocation());
    // Nothing of the plan ends before the first task starts.
    earlier->SetStartMinutes(ScenarioFixture::AtMinute(10));
    EXPECT_EQ(earlier->FindPreviousPlanTask(force), nullptr);
}
