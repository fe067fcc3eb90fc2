#include "ai/planning/DeploymentState.h"
#include "ai/planning/FormationType.h"
#include "data/map/MapMovementTable.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepStreamArchive.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/events/ScenEventCompare.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RouteFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr CKepFloat kHalf = FixedRaw(2048);
// The level a force in line drifts to.
constexpr CKepFloat kLineLevel = FixedRaw(3686);

// A foot company in road column on the road of the standard fixture map, marching east to the
// bridge at 3 km/h.
struct RoadMarch {
    RoadMarch() {
        task = fixture.AddMovingForce(fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3)),
                                      {50, 350}, {{350, 350}}, kTaskMove);
        force = task->GetSubjectForce();
        force->SetFormation(kFormationRoadColumn);
        force->SetCohesion(CKepFloat(1));
        // Middling ratings leave the drift as it is.
        force->SetBaseEffectiveness(kHalf);
        force->SetTraining(kHalf);
        task->GetRoute().SetPath(RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}, {350, 350}}));
    }

    // A move event of the task by the creation contract, to the end of the route's pending step.
    ScenMoveEvent* ScheduleMove() {
        auto* event = fixture.scenario.Add<ScenMoveEvent>();
        event->AttachToForce(*task);
        event->SetDestination(task->GetPendingStepEnd());
        fixture.scenario.GetRoot().ScheduleEvent(event);
        return event;
    }

    void UseClearWeather() {
        auto* region = fixture.scenario.Add<ScenWeatherRegion>();
        fixture.scenario.GetRoot().AddWeatherRegion(region);
        fixture.scenario.GetRoot().SetWeatherRegion(region);
    }

    RouteFixture fixture;
    ScenTask* task = nullptr;
    ScenRealForce* force = nullptr;
};

class MoveEventTest : public ::testing::Test, protected RoadMarch {};
} // namespace

// A falling cohesion drops 41 a minute, a rising one gains 10, each times the situation and the
// ratings, and never past the formation's level.
TEST_F(MoveEventTest, CohesionDriftsTowardsTheLevel) {
    struct Case {
        const char* what;
        CKepFloat cohesion;
        bool clearDay;
        std::optional<int32_t> strikeMinutesAgo;
        std::optional<int32_t> bombardMinutesAgo;
        std::optional<CKepFloat> commander;
        CKepFloat rating;
        CKepFloat expected;
    };
    const Case cases[] = {
        {"at the level", kLineLevel, true, 1, 1, kHalf, kHalf, kLineLevel},
        {"falling, clear day, air strike", CKepFloat(1), true, 2, std::nullopt, kHalf, kHalf,
         FixedRaw(4096 - 328)},
        {"never below the level", FixedRaw(3700), true, 2, std::nullopt, kHalf, kHalf, kLineLevel},
        {"the strike five minutes back is over", CKepFloat(1), true, 5, std::nullopt, kHalf, kHalf,
         FixedRaw(4096 - 82)},
        {"falling under the guns", CKepFloat(1), false, std::nullopt, 4, kHalf, kHalf, FixedRaw(4096 - 123)},
        {"no commander counts as average", CKepFloat(1), false, std::nullopt, std::nullopt, std::nullopt,
         kHalf, FixedRaw(4096 - 41)},
        // 41 x 0.8 x 0.8 x 0.5, the negative product rounded down.
        {"best ratings slow the fall", CKepFloat(1), false, std::nullopt, std::nullopt, CKepFloat(1),
         CKepFloat(1), FixedRaw(4096 - 14)},
        {"rising", FixedRaw(2000), false, std::nullopt, std::nullopt, kHalf, kHalf, FixedRaw(2010)},
        {"rising with the best ratings", FixedRaw(2000), false, std::nullopt, std::nullopt, CKepFloat(1),
         CKepFloat(1), FixedRaw(2021)},
        {"rising on a clear day under the guns", FixedRaw(2000), true, std::nullopt, 0, kHalf, kHalf,
         FixedRaw(2001)},
        {"never above the level", FixedRaw(3680), false, std::nullopt, std::nullopt, kHalf, kHalf,
         kLineLevel},
    };
    for (const Case& each : cases) {
        RoadMarch fresh;
        if (each.clearDay)
            fresh.UseClearWeather();
        ScenRealForce& subject = *fresh.force;
        ScenarioFixture& scenario = fresh.fixture.scenario;
        scenario.SetNow(10);
        if (each.strikeMinutesAgo)
            subject.SetTimeStamp(ScenRealForce::kLastStrike,
                                 ScenarioFixture::AtMinute(10 - *each.strikeMinutesAgo));
        if (each.bombardMinutesAgo)
            subject.SetTimeStamp(ScenRealForce::kLastBombard,
                                 ScenarioFixture::AtMinute(10 - *each.bombardMinutesAgo));
        if (each.commander) {
            auto* commander = scenario.Add<ScenCommander>();
            commander->SetRating1(*each.commander);
            subject.SetCommander(commander);
        }
        subject.SetBaseEffectiveness(each.rating);
        subject.SetTraining(each.rating);
        subject.SetCohesion(each.cohesion);
        fresh.ScheduleMove()->DriftCohesion(kLineLevel);
        EXPECT_EQ(subject.ReadCohesion(), each.expected) << each.what;
    }
}

// The event puts the force on the step's end with the step's heading and speed, out of its
// deployment and a little nearer its formation's cohesion, and the route takes the step.
TEST_F(MoveEventTest, PerformingTheMoveCarriesOutThePendingStep) {
    force->SetDeployment(kDeploymentDugIn);
    fixture.scenario.SetNow(5);
    ASSERT_EQ(task->GetRouteNextLocation(), (KSPoint<int32_t>{100, 350}));
    ScenMoveEvent* event = ScheduleMove();
    EXPECT_EQ(event->GetTime(), ScenarioFixture::AtMinute(6));
    EXPECT_EQ(event->GetOrderKey(), ScenEvent::GetMinutePhase(force->GetObjectID()));
    EXPECT_EQ(task->GetTaskEvent(), event);
    const int32_t moveID = event->GetObjectID();
    fixture.scenario.SetNow(6);
    fixture.RunDueEvents();
    // The move has left the queue; what the force does next is its doctrine's to schedule.
    for (const ScenQueuedEvent& queued : fixture.scenario.GetRoot().GetEventQueue())
        EXPECT_NE(queued.GetObjectID(), moveID);
    EXPECT_EQ(force->GetLocation(), (KSPoint<int32_t>{100, 350}));
    EXPECT_EQ(force->GetFacing(), task->GetRouteNextHeading());
    EXPECT_EQ(force->GetSpeed(), CKepFloat(3));
    EXPECT_EQ(force->GetDeployment(), kDeploymentUndeployed);
    // Falling towards the road column's level.
    EXPECT_EQ(force->ReadCohesion(), FixedRaw(4096 - 41));
    EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastMove), ScenarioFixture::AtMinute(6));
    EXPECT_EQ(task->GetRoute().GetCurrentIndex(), 1);
}

// The event takes no part in the step: a destination where the force stands leaves it there, with
// the route's heading and speed all the same.
TEST_F(MoveEventTest, ADestinationWhereTheForceStandsStillSetsHeadingAndSpeed) {
    task->GetRouteNextLocation();
    auto* event = fixture.scenario.Add<ScenMoveEvent>();
    event->AttachToForce(*task);
    event->SetDestination(force->GetLocation());
    event->Execute();
    EXPECT_EQ(force->GetLocation(), (KSPoint<int32_t>{50, 350}));
    EXPECT_EQ(force->GetSpeed(), CKepFloat(3));
    EXPECT_EQ(force->GetFacing(), task->GetRouteNextHeading());
}

// A task whose force is gone, or an event without its task, moves nothing.
TEST_F(MoveEventTest, WithoutTaskOrForceNothingMoves) {
    ScenTask* orphan = fixture.scenario.AddTask(kTaskMove);
    orphan->SetLocation({350, 350});
    orphan->GetRoute().SetPath(RouteFixture::MakePath({{50, 350}, {150, 350}}));
    auto* event = fixture.scenario.Add<ScenMoveEvent>();
    event->AttachToForce(*orphan);
    event->SetDestination({150, 350});
    event->Execute();
    event->DriftCohesion(kLineLevel);
    EXPECT_EQ(orphan->GetRoute().GetCurrentIndex(), 0);
    EXPECT_TRUE(orphan->HasRoute());

    auto* unattached = fixture.scenario.Add<ScenMoveEvent>();
    unattached->SetDestination({150, 350});
    unattached->Execute();
    EXPECT_EQ(force->GetLocation(), (KSPoint<int32_t>{50, 350}));
}

// A road column in good order closer to its task's location than half its depth has arrived.
TEST_F(MoveEventTest, AForceIsNearItsLocationWithinHalfItsDepth) {
    struct Case {
        KSPoint<int32_t> at;
        int32_t routStatus;
        bool near;
    };
    const Case cases[] = {
        {{350, 350}, kRoutNormal, true},           {{210, 350}, kRoutHalted, true},
        {{200, 350}, kRoutNormal, false},          {{350, 201}, kRoutNormal, true},
        {{300, 350}, kRoutRetreating, false},      {{300, 350}, kRoutRouting, false},
        {{300, 350}, kRoutRetreatRecovery, false},
    };
    force->SetFormation(kFormationRoadColumn);
    force->UpdateFootprint(kFormationRoadColumn, false);
    ASSERT_EQ(force->GetDepth(), 300);
    for (const Case& each : cases) {
        force->SetLocation(each.at);
        force->SetRoutStatus(each.routStatus);
        EXPECT_EQ(task->IsForceNearLocation(), each.near) << each.at.GetX() << " " << each.at.GetY();
    }
}

// The task event's form, then the destination: due time, task reference, phase, x and y.
TEST_F(MoveEventTest, StoredFormReadsBack) {
    ScenMoveEvent* event = ScheduleMove();
    event->SetDestination({123, 456});
    std::ostringstream out(std::ios::binary);
    CKepStreamWriteArchive writer(out);
    event->Serialize(writer);
    const std::string bytes = out.str();
    ASSERT_EQ(bytes.size(), 6 * sizeof(int32_t));
    std::vector<int32_t> words(6);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    EXPECT_EQ(words, (std::vector<int32_t>{event->GetTime().GetMinutes(), ScenTask::kClassID,
                                           task->GetObjectID(), event->GetOrderKey().GetRaw(), 123, 456}));

    ScenMoveEvent loaded;
    std::istringstream in(bytes, std::ios::binary);
    CKepStreamReadArchive reader(in);
    loaded.Serialize(reader);
    EXPECT_EQ(loaded.GetDestination(), (KSPoint<int32_t>{123, 456}));
    EXPECT_EQ(loaded.GetTime(), event->GetTime());
    EXPECT_EQ(loaded.GetOrderKey(), event->GetOrderKey());
    EXPECT_FALSE(loaded.IsExecuting());
}

// On the fixture map with the bridge as the only crossing, a company on the west bank ordered to
// the far bank plans over the bridge whatever its route type, then marches there minute by minute
// through its move events, never standing on ground it cannot enter and drawing no random number,
// and its route ends with the march.
TEST(MoveEventMarch, AcrossTheRiverByTheBridgeForEveryRouteType) {
    for (const int32_t routeType :
         {kRouteQuickest, kRouteCovered, kRouteAvoidance, kRouteSafest, kRouteShortest, kRouteUnspecified}) {
        SCOPED_TRACE(routeType);
        RouteFixture fixture(RouteFixture::DrawRiverWithBridge);
        const KSPoint<int32_t> destination = TerrainFixtureMap::CellCentre(7, 1);
        ScenTask* task =
            fixture.AddMovingForce(fixture.AddTemplate(kMovementFoot, CKepFloat(6), CKepFloat(4)),
                                   TerrainFixtureMap::CellCentre(1, 5), {destination}, kTaskMove);
        ScenRealForce* force = task->GetSubjectForce();
        KSRandom::Seed(routeType + 1);
        task->SetRouteType(routeType);
        task->PlanRoute();
        ASSERT_TRUE(task->HasRoute());
        const CKepVector<KSPoint<int32_t>>& points = task->GetRoute().GetPoints();
        int32_t onTheBridge = 0;
        for (const KSPoint<int32_t>& point : points) {
            if (point.GetX() >= 400 && point.GetX() < 600) {
                EXPECT_EQ(point.GetY() / TerrainFixtureMap::kCellSize, 3) << point.GetX();
                ++onTheBridge;
            }
        }
        EXPECT_EQ(onTheBridge, 2);
        const MapMovementTable& grid = *fixture.scenario.GetRoot().GetMovementTable(kMovementFoot);
        int32_t minutes = 0;
        while (fixture.MoveOneMinute(*task) && minutes < 200) {
            ++minutes;
            EXPECT_NE(grid.GetAtPoint(force->GetLocation().GetX(), force->GetLocation().GetY()), 0)
                << force->GetLocation().GetX() << " " << force->GetLocation().GetY();
        }
        EXPECT_GT(minutes, 0);
        EXPECT_EQ(KSRandom::GetState(), routeType + 1);
        EXPECT_EQ(force->GetLocation(), destination);
        EXPECT_FALSE(task->HasRoute());
    }
}
