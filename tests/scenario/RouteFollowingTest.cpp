#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/PlanAttack.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabVehicle.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RouteFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Points = std::vector<KSPoint<int32_t>>;

// Forces on the road in row 3 of the standard fixture map, which foot soldiers march at full speed
// in road column.
class RouteFollowingTest : public ::testing::Test {
protected:
    ScenTask* AddTask(EstabForce* estab, const KSPoint<int32_t>& at, const Points& points) {
        ScenTask* task = fixture.AddMovingForce(estab, at, points, kTaskMove);
        task->GetSubjectForce()->SetFormation(kFormationRoadColumn);
        return task;
    }

    ScenTask* AddRoadMarch(int32_t movementClass, CKepFloat maxSpeed, CKepFloat normalSpeed) {
        ScenTask* task =
            AddTask(fixture.AddTemplate(movementClass, maxSpeed, normalSpeed), {50, 350}, {{850, 350}});
        task->GetRoute().SetPath(road);
        return task;
    }

    // The step of the force's next minute: its speed, and where it ends.
    struct Step {
        int32_t code;
        CKepFloat speed;
        KSPoint<int32_t> end;
        int32_t nextIndex;
    };
    static Step Advance(ScenTask* task, int32_t limit = ScenRoute::kNoStepLimit) {
        ScenRoute& route = task->GetRoute();
        const int32_t code = route.Advance(limit);
        return {code, route.GetNextSpeed(), route.GetPendingStepEnd(), route.GetNextIndex()};
    }

    RouteFixture fixture;
    const KSRouteOutput road =
        RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}, {350, 350}, {450, 350}});
};
} // namespace

// The template's speed at the move rate, held to 6 km/h at Max and 4 otherwise while engaged
// (forces on foot always are), times 1.4 retreating and 1.8 routing, which also moves at Max.
TEST_F(RouteFollowingTest, SpeedsFollowRateEngagementAndFlight) {
    struct Case {
        int32_t movementClass;
        CKepFloat maxSpeed;
        CKepFloat normalSpeed;
        int32_t moveRate;
        int32_t routStatus;
        CKepFloat expected;
        int32_t metres;
    };
    const Case cases[] = {
        {kMovementFoot, CKepFloat(5), CKepFloat(3), kMoveRateNormal, kRoutNormal, CKepFloat(3), 50},
        {kMovementFoot, CKepFloat(5), CKepFloat(3), kMoveRateNormal, kRoutRouting, FixedRaw(36865), 150},
        {kMovementFoot, CKepFloat(5), CKepFloat(3), kMoveRateNormal, kRoutRetreating, FixedRaw(28670), 116},
        {kMovementFoot, CKepFloat(10), CKepFloat(8), kMoveRateMax, kRoutNormal, CKepFloat(6), 100},
        {kMovementFoot, CKepFloat(10), CKepFloat(8), kMoveRateNormal, kRoutNormal, CKepFloat(4), 66},
        // A tracked force out of the fight keeps its speed; the road lets it go at 86 per cent.
        {kMovementTracked, CKepFloat(10), CKepFloat(8), kMoveRateNormal, kRoutNormal, FixedRaw(28176), 114},
    };
    for (const Case& each : cases) {
        ScenTask* task = AddRoadMarch(each.movementClass, each.maxSpeed, each.normalSpeed);
        task->SetMoveRate(each.moveRate);
        task->GetSubjectForce()->SetRoutStatus(each.routStatus);
        const Step step = Advance(task);
        EXPECT_EQ(step.code, ScenRoute::kStepReady);
        EXPECT_EQ(step.speed, each.expected) << each.routStatus << " " << each.moveRate;
        EXPECT_EQ(step.end, (KSPoint<int32_t>{50 + each.metres, 350}))
            << each.routStatus << " " << each.moveRate;
    }
}

// Men and vehicles of other forces in the cell slow a force beyond 400 of them (800 more give 0.7),
// and so does any enemy in the cell (0.75).
TEST_F(RouteFollowingTest, CrowdingAndTheEnemySlowAForce) {
    ScenTask* task = AddRoadMarch(kMovementFoot, CKepFloat(5), CKepFloat(3));
    ScenRealForce* force = task->GetSubjectForce();
    ScenSide* side = fixture.AddSide();
    ScenSide* enemy = fixture.AddSide();
    side->SetEnemySide(enemy);
    force->SetSide(side);
    ScenSideIntel& intel = side->GetPlannerIntel();
    uint16_t& crowd = intel.GetLayer(ScenSideIntel::kOwnTotal)[0 + 1 * intel.GetWidth()];
    uint16_t& enemies = enemy->GetPlannerIntel().GetLayer(ScenSideIntel::kOwnTotal)[0 + 1 * intel.GetWidth()];
    struct Case {
        int32_t others;
        int32_t enemies;
        CKepFloat expected;
    };
    const Case cases[] = {
        {400, 0, CKepFloat(3)},
        {800, 0, FixedRaw(12288 * 2867 / 4096)},
        {0, 1, FixedRaw(12288 * 3072 / 4096)},
        {800, 50, FixedRaw(8601 * 3072 / 4096)},
    };
    for (const Case& each : cases) {
        crowd = static_cast<uint16_t>(force->GetCount() + each.others);
        enemies = static_cast<uint16_t>(each.enemies);
        EXPECT_EQ(Advance(task).speed, each.expected) << each.others << " " << each.enemies;
    }
}

TEST_F(RouteFollowingTest, TheSlowestForceStillMovesAMetre) {
    ScenTask* task = AddRoadMarch(kMovementFoot, FixedRaw(20), FixedRaw(20));
    const Step step = Advance(task);
    EXPECT_EQ(step.code, ScenRoute::kStepReady);
    EXPECT_EQ(step.end, (KSPoint<int32_t>{51, 350}));
    // The limit of a formation shortens the step.
    task->GetRoute().SetPath(road);
    EXPECT_EQ(Advance(AddRoadMarch(kMovementFoot, CKepFloat(5), CKepFloat(3)), 30).end,
              (KSPoint<int32_t>{80, 350}));
}

// The walk goes from point to point; passing the last point but one ends the step there, and a
// step that would end on ground the force cannot enter ends on the next point instead.
TEST_F(RouteFollowingTest, StepsEndOnPointsWhereTheGroundSaysSo) {
    ScenTask* task = AddRoadMarch(kMovementFoot, CKepFloat(5), CKepFloat(3));
    task->GetSubjectForce()->SetRoutStatus(kRoutRouting);
    task->GetRoute().SetPath(RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}}));
    Step step = Advance(task);
    EXPECT_EQ(step.end, (KSPoint<int32_t>{150, 350}));
    EXPECT_EQ(step.nextIndex, 2);
    EXPECT_EQ(task->GetRoute().GetNextHeading(), CKepFloat::FromRaw(-6433));

    // Routing at 10.8 km/h over open ground at half speed takes the force 90 metres, into the
    // river: it stops on the far bank's point instead.
    ScenTask* swimmer =
        AddTask(fixture.AddTemplate(kMovementFoot, CKepFloat(10), CKepFloat(3)), {350, 250}, {{850, 250}});
    swimmer->GetSubjectForce()->SetRoutStatus(kRoutRouting);
    swimmer->GetRoute().SetPath(RouteFixture::MakePath({{350, 250}, {650, 250}, {750, 250}}));
    swimmer->GetSubjectForce()->SetFormation(kFormationNone);
    step = Advance(swimmer);
    EXPECT_EQ(step.speed, FixedRaw(22119));
    EXPECT_EQ(step.end, (KSPoint<int32_t>{650, 250}));
    EXPECT_EQ(step.nextIndex, 2);
}

// Committing the step makes it the force's progress; an ordinary route ends when the force stands
// on its last point.
TEST_F(RouteFollowingTest, CommittingStepsWalksThePathToItsEnd) {
    ScenTask* task = AddRoadMarch(kMovementFoot, CKepFloat(5), CKepFloat(3));
    task->SetLocation({450, 350});
    ScenRealForce* force = task->GetSubjectForce();
    int32_t minutes = 0;
    int32_t code = 0;
    CKepPtr<ScenCrossingPoint> crossing;
    CKepFloat needed;
    while (task->CheckExecutable(code, crossing, needed, task->GetMoveRate()) && minutes < 20) {
        force->SetLocation(task->GetPendingStepEnd());
        const int32_t changes = task->GetChangeCounter();
        EXPECT_EQ(task->CommitRouteStep(), changes + 1);
        ++minutes;
    }
    EXPECT_EQ(code, ScenRoute::kStepNone);
    EXPECT_EQ(force->GetLocation(), (KSPoint<int32_t>{450, 350}));
    EXPECT_FALSE(task->HasRoute());
    // 250 metres of road at 50 metres a minute; on the bridge cells, at 40 per cent, 19 metres a
    // minute, stopping once on the last point but one.
    EXPECT_EQ(minutes, 5 + 3 + 6);
}

TEST_F(RouteFollowingTest, NoMoveWithoutPathForceOrGround) {
    int32_t code = 0;
    CKepPtr<ScenCrossingPoint> crossing;
    ScenTask* arrived =
        AddTask(fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3)), {450, 350}, {{450, 350}});
    arrived->GetRoute().SetPath(road);
    EXPECT_FALSE(arrived->GetRoute().NextMove(code, crossing));
    EXPECT_EQ(code, ScenRoute::kStepNone);
    EXPECT_EQ(arrived->GetRouteNextLocation(), (KSPoint<int32_t>{450, 350}));

    ScenTask* pathless =
        AddTask(fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3)), {50, 350}, {{450, 350}});
    EXPECT_FALSE(pathless->GetRoute().NextMove(code, crossing));
    EXPECT_EQ(code, ScenRoute::kStepNone);
    EXPECT_EQ(pathless->GetRouteNextLocation(), (KSPoint<int32_t>{50, 350}));

    ScenTask* orphan = fixture.scenario.AddTask(kTaskMove);
    orphan->SetLocation({850, 350});
    orphan->GetRoute().SetPath(road);
    EXPECT_FALSE(orphan->GetRoute().NextMove(code, crossing));
    EXPECT_EQ(code, ScenRoute::kStepNone);
    EXPECT_EQ(orphan->GetRoute().Advance(ScenRoute::kNoStepLimit), ScenRoute::kStepNone);
    const int32_t changes = orphan->CommitRouteStep();
    EXPECT_EQ(changes, orphan->GetChangeCounter());
    EXPECT_EQ(orphan->GetRouteNextLocation(), kNullLocation);

    // Air and sea forces have no ground to walk: the step leaves everything where it was.
    ScenTask* flying = AddRoadMarch(kMovementAir, CKepFloat(200), CKepFloat(200));
    EXPECT_FALSE(flying->GetRoute().NextMove(code, crossing));
    EXPECT_EQ(code, ScenRoute::kStepNone);
    EXPECT_EQ(flying->GetPendingStepEnd(), kNullLocation);
    EXPECT_EQ(flying->GetRoute().GetCurrentIndex(), 0);
}

// A fleeing force makes for its fallback point; standing on it, it has nothing to compute.
TEST_F(RouteFollowingTest, FleeingForcesStepTowardsTheirFallbackPoint) {
    ScenTask* task = AddRoadMarch(kMovementFoot, CKepFloat(5), CKepFloat(3));
    ScenRealForce* force = task->GetSubjectForce();
    force->SetRoutStatus(kRoutRetreating);
    force->SetFallbackPoint({50, 150});
    int32_t code = 0;
    CKepPtr<ScenCrossingPoint> crossing;
    ASSERT_TRUE(task->GetRoute().NextMove(code, crossing));
    EXPECT_EQ(task->GetRoute().GetPoints().back(), (KSPoint<int32_t>{50, 150}));
    EXPECT_EQ(task->GetPendingStepEnd().GetX(), 50);
    EXPECT_LT(task->GetPendingStepEnd().GetY(), 350);
    force->SetLocation({50, 150});
    EXPECT_TRUE(task->GetRoute().NextMove(code, crossing));
    EXPECT_EQ(code, ScenRoute::kStepReady);
}

// A company headquarters (1 km of reach) in the map's south-east corner waits rather than take a
// step east that leaves its platoon out of reach in the north-west corner; it goes on when the
// platoon is in reach, when the step draws it nearer, when the platoon stands nearer the task's end,
// and when the platoon is not its own to wait for. Its assault, a withdrawal and its way to its
// attack's fire base go where the task sends them.
TEST_F(RouteFollowingTest, AHeadquartersWaitsRatherThanLeaveItsUnitsOutOfReach) {
    EstabForce::Figures figures;
    figures.movementClass = kMovementFoot;
    figures.speeds = {CKepFloat(5), CKepFloat(3)};
    figures.echelon = kEchelonCompany;
    EstabForce* estab = fixture.scenario.AddTemplate(figures);
    struct Case {
        const char* what;
        KSPoint<int32_t> platoon;
        KSPoint<int32_t> stepTowards;
        KSPoint<int32_t> taskEnd;
        int32_t taskType;
        int32_t platoonRout;
        bool lent;
        bool waits;
    };
    const KSPoint<int32_t> east{950, 750};
    const KSPoint<int32_t> corner{50, 50};
    const Case cases[] = {
        {"left behind", corner, east, east, kTaskMove, kRoutNormal, false, true},
        {"in reach", {150, 150}, east, east, kTaskMove, kRoutNormal, false, false},
        {"drawing nearer", corner, {850, 650}, east, kTaskMove, kRoutNormal, false, false},
        {"platoon nearer the end", corner, east, {0, 0}, kTaskMove, kRoutNormal, false, false},
        {"platoon routed", corner, east, east, kTaskMove, kRoutRouting, false, false},
        {"platoon lent", corner, east, east, kTaskMove, kRoutNormal, true, false},
        {"its assault", corner, east, east, kTaskAssault, kRoutNormal, false, false},
        {"its way to its fire base", corner, east, east, kTaskDefend, kRoutNormal, false, false},
        {"a withdrawal", corner, east, east, kTaskWithdraw, kRoutNormal, false, false},
    };
    for (const Case& each : cases) {
        const KSPoint<int32_t> start{850, 750};
        ScenTask* task = fixture.AddMovingForce(estab, start, {each.taskEnd}, each.taskType);
        if (each.taskType == kTaskDefend)
            task->SetPlanTaskType(PlanAttack::kFireBaseTask);
        task->GetRoute().SetPath(RouteFixture::MakePath({start, each.stepTowards}));
        ScenRealForce* headquarters = task->GetSubjectForce();
        ScenRealForce* platoon = fixture.scenario.AddForceUnder(headquarters, estab);
        platoon->SetLocation(each.platoon);
        platoon->SetRoutStatus(each.platoonRout);
        platoon->SetSuperior(each.lent ? fixture.scenario.AddForce(estab) : headquarters);
        int32_t code = 0;
        CKepPtr<ScenCrossingPoint> crossing;
        task->GetRoute().NextMove(code, crossing);
        EXPECT_EQ(code, each.waits ? ScenRoute::kStepNone : ScenRoute::kStepReady) << each.what;
        EXPECT_EQ(task->GetPendingStepEnd() == start, each.waits) << each.what;
    }
}

// A unit keeping station in a formation keeps its route at the end of the path; its step there
// never reads past the last point.
TEST_F(RouteFollowingTest, AFormationRouteStaysAtItsEnd) {
    ScenTask* task = AddRoadMarch(kMovementFoot, CKepFloat(5), CKepFloat(3));
    task->SetRoleInSuperFormation(fixture.scenario.Add<ScenFormationSubGroup>());
    task->GetSubjectForce()->SetRoutStatus(kRoutRouting);
    ScenRealForce* force = task->GetSubjectForce();
    for (int32_t minute = 0; minute < 4; ++minute) {
        ASSERT_EQ(task->GetRoute().Advance(ScenRoute::kNoStepLimit), ScenRoute::kStepReady);
        force->SetLocation(task->GetPendingStepEnd());
        force->SetRoutStatus(kRoutNormal);
        task->CommitRouteStep();
        force->SetRoutStatus(kRoutRouting);
    }
    EXPECT_EQ(force->GetLocation(), (KSPoint<int32_t>{450, 350}));
    EXPECT_EQ(task->GetRoute().GetCurrentIndex(), 5);
    ASSERT_EQ(task->GetRoute().Advance(ScenRoute::kNoStepLimit), ScenRoute::kStepReady);
    EXPECT_EQ(task->GetPendingStepEnd(), (KSPoint<int32_t>{450, 350}));
    EXPECT_EQ(task->GetRoute().GetNextIndex(), 5);
}

// Planning and moving are worked out without chance.
TEST_F(RouteFollowingTest, PlanningAndMovingDrawNoRandomNumber) {
    KSRandom::Seed(12345);
    ScenTask* task =
        AddTask(fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3)), {50, 150}, {{850, 150}});
    ScenRealForce* force = task->GetSubjectForce();
    int32_t code = 0;
    CKepPtr<ScenCrossingPoint> crossing;
    CKepFloat needed;
    for (const int32_t routeType :
         {kRouteQuickest, kRouteCovered, kRouteAvoidance, kRouteSafest, kRouteShortest}) {
        task->SetRouteType(routeType);
        task->PlanRoute();
        for (int32_t minute = 0; minute < 5 && task->CheckExecutable(code, crossing, needed, 0); ++minute) {
            force->SetLocation(task->GetPendingStepEnd());
            task->CommitRouteStep();
        }
    }
    force->SetRoutStatus(kRoutRouting);
    task->PlanRoute();
    task->GetRoute().NextMove(code, crossing);
    EXPECT_EQ(KSRandom::GetState(), 12345);
}

// A force may go on with exactly the fuel of the minute's move, not with less; the reason is 3.
TEST_F(RouteFollowingTest, AForceNeedsTheFuelOfItsMinutesMove) {
    ScenTask* task = AddRoadMarch(kMovementWheeled, CKepFloat(40), CKepFloat(30));
    ScenRealForce* force = task->GetSubjectForce();
    EstabVehicle* truck = fixture.scenario.AddVehicle(kVehicleTruck);
    EstabVehicle::VehicleFigures figures = truck->GetVehicleFigures();
    figures.speeds = {CKepFloat(60), CKepFloat(40), CKepFloat(), CKepFloat()};
    figures.vehicleValues3To4 = {CKepFloat(90), CKepFloat(60)};
    truck->SetVehicleFigures(figures);
    force->AddEquipment(ScenUnitEquipment(truck, 10));
    force->SetSupplyLevelB(CKepFloat(100));
    int32_t reason = 0;
    CKepPtr<ScenCrossingPoint> crossing;
    CKepFloat needed;
    ASSERT_TRUE(task->CheckExecutable(reason, crossing, needed, task->GetMoveRate()));
    ASSERT_GT(needed, CKepFloat());
    EXPECT_EQ(needed,
              force->GetSupplyNeed(ScenEvent::kTypeMove, task->GetMoveRate(), task->GetRouteNextSpeed()));
    const CKepFloat exact = needed;
    force->SetSupplyLevelB(exact);
    EXPECT_TRUE(task->CheckExecutable(reason, crossing, needed, task->GetMoveRate()));
    force->SetSupplyLevelB(exact - kFixedEpsilon);
    EXPECT_FALSE(task->CheckExecutable(reason, crossing, needed, task->GetMoveRate()));
    EXPECT_EQ(reason, ScenTask::kShortOfFuel);
}
