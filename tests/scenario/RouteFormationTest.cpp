#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RouteFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Points = std::vector<KSPoint<int32_t>>;

// A leading company on the road of the standard fixture map, marching east to the bridge with a
// formation, and the units that keep station in it.
struct FormationMarch {
    FormationMarch() {
        foot = fixture.AddTemplate(kMovementFoot, CKepFloat(5), CKepFloat(3));
        leader = AddTask({50, 350}, {{350, 350}}, kTaskMove);
        leader->GetSubjectForce()->SetFormation(kFormationRoadColumn);
        leader->SetFormationType(kFormationRoadColumn);
        leader->GetRoute().SetPath(RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}, {350, 350}}));
        formation = fixture.scenario.Add<ScenForceFormation>();
        // No unit of the formation is slower than the leader.
        formation->SetSpeed(kMoveRateMax, CKepFloat(10));
        formation->SetSpeed(kMoveRateNormal, CKepFloat(10));
        leader->SetFormation(formation);
    }

    // A unit in good order.
    ScenTask* AddTask(const KSPoint<int32_t>& at, const Points& points, int32_t taskType) {
        ScenTask* task = fixture.AddMovingForce(foot, at, points, taskType);
        task->GetSubjectForce()->SetCohesion(CKepFloat(1));
        return task;
    }

    // A unit at the point in the role of the leader's formation, at the polar offset; its task to
    // the points is led by the leader's task.
    ScenTask* AddFollower(const KSPoint<int32_t>& at, const Points& points, int32_t role,
                          const KSPolarCoord<int32_t>& offset = {}) {
        ScenTask* task = AddTask(at, points, kTaskMove);
        auto* subGroup = fixture.scenario.Add<ScenFormationSubGroup>();
        subGroup->SetRole(role);
        subGroup->SetOffset(offset);
        subGroup->SetForceAlone(task->GetSubjectForce());
        formation->AddSubGroup(subGroup);
        LedBy(*task, *leader);
        task->SetRoleInSuperFormation(subGroup);
        return task;
    }

    void LedBy(ScenTask& task, ScenTask& boss) {
        auto* plan = fixture.scenario.Add<ScenMissionPlan>();
        plan->SetBossTask(&boss);
        task.SetMissionPlan(plan);
    }

    static int32_t NextMoveCode(ScenTask& task) {
        int32_t code = -1;
        CKepPtr<ScenCrossingPoint> crossing;
        task.GetRoute().NextMove(code, crossing);
        return code;
    }

    RouteFixture fixture;
    EstabForce* foot = nullptr;
    ScenTask* leader = nullptr;
    ScenForceFormation* formation = nullptr;
};

class RouteFormationTest : public ::testing::Test, protected FormationMarch {};
} // namespace

// In a road column the follower walks the leader's own points, kept back by its distance in steps;
// an offset straight ahead (angle 0) puts it that far ahead of the leader instead. The way onto
// the road ends near the leader's second point, and the last point is the task's location.
TEST_F(RouteFormationTest, ARoadColumnShiftsItsUnitsAlongTheLeadersPath) {
    struct Case {
        CKepFloat angle;
        std::vector<int16_t> leaderIndices;
    };
    const Case cases[] = {
        {CKepFloat(), {-2, -1, 0, 3}},
        {kFixedPi, {2, 3, 3, 3}},
    };
    for (const Case& each : cases) {
        ScenTask* task = AddFollower({50, 250}, {{350, 350}}, kRoleMainGuard, {each.angle, 236});
        task->PlanRoute();
        EXPECT_EQ(task->GetRoute().GetPoints(),
                  (CKepVector<KSPoint<int32_t>>{{50, 250}, {50, 350}, {250, 350}, {350, 350}}));
        EXPECT_EQ(task->GetRoute().GetLeaderIndices(),
                  CKepVector<int16_t>(each.leaderIndices.begin(), each.leaderIndices.end()))
            << each.angle;
    }
}

// A unit that has got ahead of its leader's progress by more than its gap waits, minute by minute,
// until the leader has caught up.
TEST_F(RouteFormationTest, AFollowerWaitsUntilItsLeaderCatchesUp) {
    ScenTask* task = AddFollower({50, 250}, {{350, 350}}, kRoleRearGuard, {kFixedPi, 236});
    task->PlanRoute();
    ASSERT_EQ(task->GetRoute().GetLeaderIndices()[0], 2);
    int32_t minutes = 0;
    while (leader->GetRoute().GetCurrentIndex() < 2 && minutes < 10) {
        EXPECT_EQ(NextMoveCode(*task), ScenRoute::kStepNone) << minutes;
        ASSERT_TRUE(fixture.MoveOneMinute(*leader));
        ++minutes;
    }
    // The leader marches a little under 50 metres a minute as its cohesion drifts down to its column's.
    EXPECT_EQ(minutes, 3);
    EXPECT_EQ(NextMoveCode(*task), ScenRoute::kStepReady);
    // Out of the woods at 0.3 of its 3 km/h.
    EXPECT_EQ(task->GetPendingStepEnd(), (KSPoint<int32_t>{50, 265}));
}

// A leader waits for the sub-units that should move with it: any of them when it simply moves, only
// its spearhead (Advance and Centre Guard) when it assaults.
TEST_F(RouteFormationTest, ALeaderWaitsForTheSubUnitsItMustBringAlong) {
    struct Case {
        int32_t leaderType;
        int32_t readyRole;
        int32_t laggingRole;
        int32_t code;
    };
    const Case cases[] = {
        {kTaskMove, kRoleAdvanceGuard, kRoleLeftGuard, ScenRoute::kStepNone},
        {kTaskAssault, kRoleAdvanceGuard, kRoleLeftGuard, ScenRoute::kStepReady},
        {kTaskAssault, kRoleLeftGuard, kRoleAdvanceGuard, ScenRoute::kStepNone},
        {kTaskAssault, kRoleRightGuard, kRoleCentreGuard, ScenRoute::kStepNone},
        // The rear guard and the in-situ roles are not waited for.
        {kTaskMove, kRoleLeftGuard, kRoleRearGuard, ScenRoute::kStepReady},
        {kTaskMove, kRoleLeftGuard, kRoleInSituFiller, ScenRoute::kStepReady},
    };
    for (const Case& each : cases) {
        FormationMarch scene;
        scene.leader->SetTaskType(each.leaderType);
        // Standing on its own location, the first unit is ready; the other's task answers to another.
        scene.AddFollower({150, 150}, {{150, 150}}, each.readyRole);
        ScenTask* lagging = scene.AddFollower({150, 550}, {{350, 550}}, each.laggingRole);
        lagging->SetMissionPlan(nullptr);
        EXPECT_EQ(NextMoveCode(*scene.leader), each.code) << each.leaderType << " " << each.laggingRole;
    }
}

// A subordinate's plan given up takes with it its copy of the leader's orders, which shares the
// leader's formation; the units still marching in that formation keep their places, and the leader
// does not wait for ever for a unit it no longer knows as its own.
TEST_F(RouteFormationTest, AGivenUpPlanLeavesTheLeadersFormationWhole) {
    ScenTask* ready = AddFollower({150, 150}, {{150, 150}}, kRoleAdvanceGuard);
    const ScenFormationSubGroup* place = ready->GetRoleInSuperFormation();
    ASSERT_EQ(NextMoveCode(*leader), ScenRoute::kStepReady);
    auto* givenUp = fixture.scenario.Add<ScenMissionPlan>();
    ScenTask* copy = fixture.scenario.AddTask(kTaskMove, leader->GetSubjectForce());
    copy->CopyFrom(*leader);
    givenUp->SetObjectiveTask(copy);
    givenUp->SetBossTask(leader);
    givenUp->Delete();
    EXPECT_EQ(ready->GetRoleInSuperFormation(), place);
    EXPECT_EQ(NextMoveCode(*leader), ScenRoute::kStepReady);
}

// Passing the task's first point takes it off the task, and off the plan's objective and boss
// tasks that share it while they keep their last point, or their last two for an attack or probe.
TEST_F(RouteFormationTest, CommittingAStepConsumesThePassedFirstPoint) {
    struct Case {
        int32_t bossType;
        Points bossPoints;
        size_t bossPointsLeft;
    };
    const Case cases[] = {
        {kTaskMove, {{150, 350}, {350, 350}}, 1},   {kTaskAttack, {{150, 350}, {250, 350}, {350, 350}}, 2},
        {kTaskAttack, {{150, 350}, {350, 350}}, 2}, {kTaskProbe, {{150, 350}, {350, 350}}, 2},
        {kTaskMove, {{250, 350}, {350, 350}}, 2},
    };
    for (const Case& each : cases) {
        RouteFixture scene;
        ScenTask* task = scene.AddMovingForce(scene.AddTemplate(kMovementFoot, CKepFloat(10), CKepFloat(10)),
                                              {50, 350}, {{150, 350}, {350, 350}}, kTaskMove);
        task->SetMoveRate(kMoveRateMax);
        task->GetSubjectForce()->SetFormation(kFormationRoadColumn);
        task->GetSubjectForce()->SetCohesion(CKepFloat(1));
        task->GetRoute().SetPath(RouteFixture::MakePath({{50, 350}, {150, 350}, {250, 350}, {350, 350}}));
        ScenMissionPlan* plan = scene.scenario.AddMissionPlan(kTaskMove, -1);
        plan->GetObjectiveTask()->SetPoints({{150, 350}, {350, 350}});
        ScenTask* boss = scene.scenario.AddTask(each.bossType);
        boss->SetPoints(CKepVector<KSPoint<int32_t>>(each.bossPoints.begin(), each.bossPoints.end()));
        plan->SetBossTask(boss);
        task->SetMissionPlan(plan);
        ASSERT_TRUE(scene.MoveOneMinute(*task));
        EXPECT_EQ(task->GetSubjectForce()->GetLocation(), (KSPoint<int32_t>{150, 350}));
        EXPECT_EQ(task->GetRoute().GetCurrentIndex(), 2);
        EXPECT_EQ(task->GetPoints(), (CKepVector<KSPoint<int32_t>>{{350, 350}}));
        EXPECT_EQ(plan->GetObjectiveTask()->GetPoints(), (CKepVector<KSPoint<int32_t>>{{350, 350}}));
        EXPECT_EQ(boss->GetPoints().size(), each.bossPointsLeft) << each.bossType;
    }
}
