#include "ai/tasks/TaskDelay.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/events/ScenDefendEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
const KSPoint<int32_t> kUnset(-1, -1);

// The four-company headquarters delays at (2000, 6900) back towards (500, 6900). Its side's picture
// is wiped, so that each case stamps only the enemy and own strength it is about. The commander's
// judgement is perfect (no swing), every member's last rating 0.5 (steadiness 1.0) and none has
// been shelled (pressure factor 1.5).
class TaskDelayTest : public PlanDoctrineSuite {
protected:
    TaskDelayTest() {
        hq = fixture.AxisWith(4).hq;
        plan = fixture.AddPlan(hq, kTaskDelay, {500, 6900});
        task = plan->GetMissionTask();
        situation = &task->GetSituation(false);
        situation->Reset();
        hq->GetCommander()->SetRating5(CKepFloat(1));
        intel = hq->GetSideIntel();
        intel->Clear();
        for (ScenRealForce* unit : Members())
            unit->SetStubbornness(CKepFloat::FromRaw(2048));
    }

    std::vector<ScenRealForce*> Members() {
        std::vector<ScenRealForce*> members{hq};
        for (ScenRealForce* unit : fixture.AxisWith(4).subUnits)
            members.push_back(unit);
        return members;
    }

    void StampEnemy(const KSPoint<int32_t>& at, uint16_t total, uint16_t personnel = 100) {
        intel->AddAt(ScenSideIntel::kEnemyTotal, GridLoc(at), total);
        intel->AddAt(ScenSideIntel::kEnemyPersonnel, GridLoc(at), personnel);
        intel->AddAt(ScenSideIntel::kEnemyFireA, GridLoc(at), total);
    }
    void StampOwn(const KSPoint<int32_t>& at, uint16_t total) {
        intel->AddAt(ScenSideIntel::kOwnTotal, GridLoc(at), total);
        intel->AddAt(ScenSideIntel::kOwnPersonnel, GridLoc(at), total);
        intel->AddAt(ScenSideIntel::kOwnFireA, GridLoc(at), total);
    }

    bool FallsBack(const KSRouteOutput& route, KSPoint<int32_t>& point) {
        return TaskDelay::Instance().ShouldFallBack(hq->GetLocation(), *task, route, point);
    }
    bool FallsBack() {
        KSPoint<int32_t> point = kUnset;
        return FallsBack(KSRouteOutput(), point);
    }

    ScenRealForce* hq = nullptr;
    ScenMissionPlan* plan = nullptr;
    ScenTask* task = nullptr;
    ScenForceSituation* situation = nullptr;
    ScenSideIntel* intel = nullptr;
};

// The decisions taken before the pressure is weighed, with the draws they take.
TEST_F(TaskDelayTest, ContactAndTheBalanceDecideBeforeAnyDraw) {
    const KSPoint<int32_t> near(2000, 6000);
    struct Case {
        const char* name;
        bool enemyNear;
        bool contact;
        bool contactAtObjective;
        CKepFloat ratio;
        bool enemyOnThePoint;
        bool expected;
        int32_t draws;
    };
    const std::vector<Case> cases{
        {"no enemy near, in contact", false, true, false, CKepFloat::FromRaw(1024), false, false, 0},
        {"enemy near, in contact", true, true, false, CKepFloat(1), false, true, 0},
        {"enemy near, in contact at the objective", true, false, true, CKepFloat(1), false, true, 0},
        {"a match for the enemy", true, false, false, CKepFloat(1), false, false, 0},
        {"just outmatched goes on to the draws", true, false, false, CKepFloat::FromRaw(4055), false, false,
         2},
        {"the enemy on the point", true, false, false, CKepFloat::FromRaw(4055), true, true, 0},
    };
    for (const Case& c : cases) {
        intel->Clear();
        if (c.enemyNear)
            StampEnemy(near, 50);
        if (c.enemyOnThePoint)
            StampEnemy(hq->GetLocation(), 50);
        situation->groupUnderFireA = c.contact;
        situation->groupHasCombatPower = c.contact;
        situation->subjectUnderFireC = c.contactAtObjective;
        situation->subjectTakingLosses = c.contactAtObjective;
        situation->forceRatioA = c.ratio;
        // The pressure of a 0.99 ratio leaves no chance: any draw above 0 holds on.
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(2, [](const std::vector<int32_t>& d) { return d[1] > 0; }));
        EXPECT_EQ(FallsBack(), c.expected) << c.name;
        EXPECT_EQ(draws.GetCount(), c.draws) << c.name;
    }
}

// The chance of falling back, s x w x q x casualty pressure, met by a draw not above it: a ratio of
// 0.25 under the pressure factor leaves s, weighed by the posture and by how long ago the group was
// shelled.
TEST_F(TaskDelayTest, TheChanceFollowsPostureAndShelling) {
    StampEnemy({2000, 6000}, 50);
    situation->forceRatioA = CKepFloat::FromRaw(1024);
    const KSDateTime now = fixture.GetRoot().GetCurrentTime();
    struct Case {
        int32_t deployment;
        int32_t minutesSinceShelled; // 0: never
        int32_t chance;
    };
    const std::vector<Case> cases{
        // 0.75 - 0.25 x 1.5 = 0.375 by posture
        {0, 0, 1536},
        {1, 0, 1536},
        {2, 0, 1459},
        {3, 0, 1382},
        {4, 0, 1228},
        {5, 0, 1152},
        // Shelled 11, 6 and 3 minutes ago: pressure factors 1.5, 1.25 and 1.0.
        {0, 11, 1536},
        {0, 6, 1792},
        {0, 3, 2048},
    };
    for (const Case& c : cases) {
        for (ScenRealForce* unit : Members())
            unit->SetTimeStamp(ScenRealForce::kLastStrike, KSDateTime::FromMinutes(0));
        if (c.minutesSinceShelled != 0)
            fixture.AxisWith(4).subUnits[2]->SetTimeStamp(ScenRealForce::kLastStrike,
                                                          now - KSDuration(c.minutesSinceShelled));
        hq->SetDeployment(c.deployment);
        for (const auto& [draw, expected] : {std::pair{c.chance, true}, std::pair{c.chance + 1, false}}) {
            RandomDraws draws;
            ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
                2, [&](const std::vector<int32_t>& d) { return d[1] == draw; }));
            EXPECT_EQ(FallsBack(), expected) << c.deployment << " " << c.minutesSinceShelled << " " << draw;
            EXPECT_EQ(draws.GetCount(), 2);
        }
    }
}

// A commander of poor judgement misreads the pressure by (1 - rating) / 4 either way: the first
// draw below one half makes him bolder.
TEST_F(TaskDelayTest, PoorJudgementSwingsTheChanceByTheFirstDraw) {
    StampEnemy({2000, 6000}, 50);
    situation->forceRatioA = CKepFloat::FromRaw(1024);
    hq->SetDeployment(0);
    hq->GetCommander()->SetRating5(CKepFloat());
    // 0.375 - 0.25 and 0.375 + 0.25.
    for (const auto& [bolder, chance] : {std::pair{true, 512}, std::pair{false, 2560}}) {
        for (const auto& [draw, expected] : {std::pair{chance, true}, std::pair{chance + 1, false}}) {
            RandomDraws draws;
            ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
                2, [&](const std::vector<int32_t>& d) { return (d[0] < 2048) == bolder && d[1] == draw; }));
            EXPECT_EQ(FallsBack(), expected) << bolder << " " << draw;
        }
    }
    // One half itself is not below one half.
    for (const auto& [first, expected] : {std::pair{2047, false}, std::pair{2048, true}}) {
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
            2, [&](const std::vector<int32_t>& d) { return d[0] == first && d[1] >= 1000 && d[1] <= 2000; }));
        EXPECT_EQ(FallsBack(), expected) << first;
    }
}

// The route back runs west along y = 6900 from 200 m behind the force; the search starts beyond the
// force's reach, so only the far part of the route counts.
class TaskDelayRouteTest : public TaskDelayTest {
protected:
    KSRouteOutput RouteBack() {
        KSRouteOutput route;
        for (int32_t x = 1800; x >= 0; x -= 100)
            route.GetWayPoints().push_back({x, 6900});
        return route;
    }
};

TEST_F(TaskDelayRouteTest, NoEnemyAlongTheRouteLeavesTheDecisionToThePressure) {
    KSPoint<int32_t> point = kUnset;
    RandomDraws draws;
    EXPECT_FALSE(FallsBack(RouteBack(), point));
    EXPECT_EQ(point, kUnset);
    EXPECT_EQ(draws.GetCount(), 0);
}

TEST_F(TaskDelayRouteTest, EnemyAlongTheRouteWithNoOwnForcesThereFallsBackWithoutAPoint) {
    StampEnemy({300, 6900}, 50);
    KSPoint<int32_t> point = kUnset;
    RandomDraws draws;
    EXPECT_TRUE(FallsBack(RouteBack(), point));
    EXPECT_EQ(point, kUnset);
    EXPECT_EQ(draws.GetCount(), 0);
}

// Own strength weak beside the enemy cell stays below the cap there: the force falls back to that
// cell's centre. Strong own strength fills the cap, and no cell qualifies.
TEST_F(TaskDelayRouteTest, WeakOwnStrengthBesideTheEnemyMakesItsCellTheFallBackPoint) {
    StampEnemy({300, 6900}, 5000, 5000);
    StampOwn({600, 6900}, 1);
    KSPoint<int32_t> point = kUnset;
    EXPECT_TRUE(TaskDelay::Instance().FindFallBackPoint(*task, RouteBack(), point));
    // The centre of a lattice cell whose block holds the enemy.
    EXPECT_LE(std::abs(point.GetX() - 300), 300);
    EXPECT_LE(std::abs(point.GetY() - 6900), 300);

    intel->Clear();
    StampEnemy({300, 6900}, 1, 1);
    StampOwn({600, 6900}, 5000);
    point = kUnset;
    EXPECT_FALSE(TaskDelay::Instance().FindFallBackPoint(*task, RouteBack(), point));
    EXPECT_EQ(point, kUnset);
}

TEST_F(TaskDelayTest, ItsActionDefendsInPlaceAndClearsTheRoute) {
    KSRouteOutput route;
    route.GetWayPoints().push_back(hq->GetLocation());
    route.GetWayPoints().push_back({1000, 6900});
    task->GetRoute().SetPath(route);
    ASSERT_TRUE(task->HasRoute());
    TaskDelay::Instance().PerformAction(*task);
    EXPECT_FALSE(task->HasRoute());
    EXPECT_NE(dynamic_cast<ScenDefendEvent*>(task->GetTaskEvent()), nullptr);
    EXPECT_TRUE(TaskDelay::Instance().IsObjectiveReached(*task));
}
} // namespace
