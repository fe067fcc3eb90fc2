#include "ai/planning/ForceRatios.h"
#include "ai/tasks/TaskDefend.h"
#include "ai/tasks/TaskDenyCrossing.h"
#include "ai/tasks/TaskHold.h"
#include "ai/tasks/TaskReorg.h"
#include "ai/tasks/TaskRest.h"
#include "ai/tasks/TaskSecure.h"
#include "ai/tasks/TaskSecureCrossing.h"
#include "data/estab/EstabCodes.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RouteFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {
KSPoint<int32_t> Cell(int32_t column, int32_t row) {
    return TerrainFixtureMap::CellCentre(column, row);
}

// Two sides facing each other on the fixture map, whose river has its "Med Bridge" in row 3; the
// own side's defender stands on its task's location beside the bridge.
class HoldingDoctrinesTest : public ::testing::Test {
protected:
    HoldingDoctrinesTest() {
        own = fixture.AddSide();
        enemy = fixture.AddSide();
        own->SetEnemySide(enemy);
        enemy->SetEnemySide(own);
        foot = fixture.scenario.AddTemplate(
            {.engagementValue = 30, .movementClass = kMovementFoot, .personnel = 100});
        fixture.scenario.SetNow(100);
        defender = AddForce(own, Cell(3, 3));
    }

    ScenRealForce* AddForce(ScenSide* side, const KSPoint<int32_t>& at) {
        ScenRealForce* force = fixture.scenario.AddForce(foot, 100);
        force->SetLocation(at);
        force->SetSide(side);
        side->AddForce(force);
        return force;
    }

    ScenTask* AddTask(int32_t type) {
        ScenTask* task = fixture.scenario.AddTask(type, defender);
        task->SetLocation(defender->GetLocation());
        return task;
    }

    ScenCrossingPoint* Bridge() { return fixture.scenario.GetRoot().FindCrossingPointAt(Cell(4, 3)); }

    RouteFixture fixture;
    ScenHeadlessDocument document{&fixture.scenario.GetEstablishment(), &fixture.terrain.GetDatabase()};
    std::pair<ScenSide*, ScenSide*> sides = fixture.AddFacingSides();
    ScenSide* own = sides.first;
    ScenSide* enemy = sides.second;
    EstabForce* foot = fixture.scenario.AddTemplate({.movementClass = kMovementFoot, .personnel = 100});
    ScenRealForce* defender = nullptr;
};
} // namespace

// An own force in good order on the map holds a Defend objective even with the enemy on it;
// routing, rallying from a rout or off the map it does not.
TEST_F(HoldingDoctrinesTest, ADefendObjectiveIsHeldByAnyOwnForceInGoodOrderNearIt) {
    ScenTask* task = AddTask(kTaskDefend);
    AddForce(enemy, defender->GetLocation());
    struct Case {
        int32_t routStatus;
        int32_t mapStatus;
        bool held;
    };
    for (const Case& c :
         {Case{kRoutNormal, kMapStatusOnMap, true}, Case{kRoutHalted, kMapStatusOnMap, true},
          Case{kRoutRetreating, kMapStatusOnMap, true}, Case{kRoutRouting, kMapStatusOnMap, false},
          Case{kRoutRoutRecovery, kMapStatusOnMap, false}, Case{kRoutNormal, kMapStatusWithdrawn, false}}) {
        defender->SetRoutStatus(c.routStatus);
        defender->SetMapStatus(c.mapStatus);
        EXPECT_EQ(TaskDefend::Instance().IsObjectiveHeld(*task), c.held)
            << c.routStatus << " " << c.mapStatus;
    }
}

// The defended point is the task's second point when set; unset, the location.
TEST_F(HoldingDoctrinesTest, TheDefendedPointIsTheSecondPointWhenSet) {
    ScenTask* task = AddTask(kTaskDefend);
    EXPECT_EQ(task->GetSecondPoint(), kNullLocation);
    EXPECT_TRUE(TaskDefend::Instance().IsObjectiveHeld(*task));
    task->SetSecondPoint(Cell(8, 8));
    EXPECT_FALSE(TaskDefend::Instance().IsObjectiveHeld(*task));
    EXPECT_FALSE(TaskSecure::Instance().IsObjectiveHeld(*task));
}

// Hold, Rest and Reorg objectives are never held, whoever stands on them.
TEST_F(HoldingDoctrinesTest, HoldRestAndReorgObjectivesAreNeverHeld) {
    for (const TaskDoctrine* doctrine : std::initializer_list<const TaskDoctrine*>{
             &TaskHold::Instance(), &TaskRest::Instance(), &TaskReorg::Instance()})
        EXPECT_FALSE(doctrine->IsObjectiveHeld(*AddTask(kTaskHold)));
}

// Alone the side holds a secured place whatever its strength; against an enemy of its own size
// it does not, nor without a force there; a task without a force is not held.
TEST_F(HoldingDoctrinesTest, ASecuredPlaceIsHeldAloneOrTenTimesOver) {
    ScenTask* task = AddTask(kTaskSecure);
    defender->SetCount(1);
    EXPECT_TRUE(TaskSecure::Instance().IsObjectiveHeld(*task));
    defender->SetCount(100);
    ScenRealForce* rival = AddForce(enemy, defender->GetLocation());
    EXPECT_FALSE(TaskSecure::Instance().IsObjectiveHeld(*task));
    rival->SetMapStatus(kMapStatusWithdrawn);
    defender->SetMapStatus(kMapStatusWithdrawn);
    EXPECT_FALSE(TaskSecure::Instance().IsObjectiveHeld(*task));
    EXPECT_FALSE(TaskSecure::Instance().IsObjectiveHeld(*fixture.scenario.AddTask(kTaskSecure, nullptr)));
}

// Forces without fire weigh their men a tenth each, and the numbers ratio is never taken below
// 20.0: 100 men against 20 is a firepower ratio of 5.0 whose root of 20.0 / 5.0 (2.0) makes exactly
// 10.0, and the place is held. One man more on the enemy's side (x 19506 raw, root of 17202 raw
// 8384) gives 39926; one fewer on ours (x 20275, root of 16549 raw 8256) 40866: not held.
TEST_F(HoldingDoctrinesTest, TenTimesTheEnemyInMenWithoutFireJustHoldsASecuredPlace) {
    ScenTask* task = AddTask(kTaskSecure);
    ScenRealForce* rival = AddForce(enemy, defender->GetLocation());
    struct Case {
        int32_t own, enemy, ratio;
        bool held;
    };
    for (const Case& c :
         {Case{100, 20, 40960, true}, Case{100, 21, 39926, false}, Case{99, 20, 40866, false}}) {
        defender->SetCount(c.own);
        rival->SetCount(c.enemy);
        EXPECT_EQ(EstimateForceListRatio({defender}, {rival}).GetRaw(), c.ratio) << c.own << " " << c.enemy;
        EXPECT_EQ(TaskSecure::Instance().IsObjectiveHeld(*task), c.held) << c.own << " " << c.enemy;
    }
}

// A blown bridge is denied and lost to those who would secure it, whoever stands there; while it
// stands the ground decides.
TEST_F(HoldingDoctrinesTest, ABlownCrossingIsDeniedAndLost) {
    ScenTask* deny = AddTask(kTaskDenyBridge);
    ScenTask* secure = AddTask(kTaskSecureBridge);
    ASSERT_FALSE(Bridge()->IsReduced());
    EXPECT_TRUE(TaskDenyCrossing::Instance().IsObjectiveHeld(*deny));
    EXPECT_TRUE(TaskSecureCrossing::Instance().IsObjectiveHeld(*secure));
    Bridge()->SetKind(ScenCrossingPoint::kKindCrossingPoint);
    ASSERT_TRUE(Bridge()->IsReduced());
    defender->SetMapStatus(kMapStatusWithdrawn);
    EXPECT_TRUE(TaskDenyCrossing::Instance().IsObjectiveHeld(*deny));
    EXPECT_FALSE(TaskSecureCrossing::Instance().IsObjectiveHeld(*secure));
}

// A task without a plan of its own is judged at the crossing of the last stored plan it leads.
TEST_F(HoldingDoctrinesTest, ATaskWithoutPlanJudgesTheCrossingOfTheLastPlanItLeads) {
    ScenTask* deny = fixture.scenario.AddTask(kTaskDenyBridge, defender);
    deny->SetLocation(Cell(0, 0));
    defender->SetMapStatus(kMapStatusWithdrawn);
    auto* standing = fixture.scenario.Add<ScenCrossingPoint>();
    for (ScenCrossingPoint* crossing : {Bridge(), standing}) {
        ScenMissionPlan* plan = fixture.scenario.AddMissionPlan(kTaskDenyBridge, kTaskDenyBridge);
        plan->SetBossTask(deny);
        plan->SetCrossingPoint(crossing);
    }
    Bridge()->SetKind(ScenCrossingPoint::kKindCrossingPoint);
    EXPECT_FALSE(TaskDenyCrossing::Instance().IsObjectiveHeld(*deny));
}

// A plan whose crossing is gone judges the crossing nearest the objective: the blown bridge beside
// it loses a Secure Bridge objective the defender still stands on.
TEST_F(HoldingDoctrinesTest, APlanWhoseCrossingIsGoneJudgesTheNearestOne) {
    ScenTask* secure = AddTask(kTaskSecureBridge);
    auto* gone = fixture.scenario.Add<ScenCrossingPoint>();
    ScenMissionPlan* plan = fixture.scenario.AddMissionPlan(kTaskSecureBridge, kTaskSecureBridge);
    plan->SetBossTask(secure);
    plan->SetCrossingPoint(gone);
    gone->Delete();
    ASSERT_EQ(plan->GetCrossingPoint(), nullptr);
    Bridge()->SetKind(ScenCrossingPoint::kKindCrossingPoint);
    EXPECT_FALSE(TaskSecureCrossing::Instance().IsObjectiveHeld(*secure));
}

// Without any crossing on the map a Deny Bridge or Secure Bridge objective is judged as a secured
// place.
TEST(HoldingDoctrinesWithoutCrossings, ACrossingObjectiveIsJudgedByTheGroundAlone) {
    for (const int32_t type : {kTaskDenyBridge, kTaskSecureBridge}) {
        ScenarioFixture fixture;
        ScenSide* side = fixture.Add<ScenSide>();
        ScenRealForce* force = fixture.AddForce(nullptr, 100);
        force->SetSide(side);
        side->AddForce(force);
        ScenTask* task = fixture.AddTask(type, force);
        task->SetLocation(force->GetLocation());
        ASSERT_EQ(fixture.GetRoot().FindCrossingPointAt(force->GetLocation()), nullptr);
        const TaskDoctrine* doctrine = TaskDoctrine::ForTaskType(type);
        EXPECT_TRUE(doctrine->IsObjectiveHeld(*task)) << type;
        force->SetMapStatus(kMapStatusWithdrawn);
        EXPECT_FALSE(doctrine->IsObjectiveHeld(*task)) << type;
    }
}
