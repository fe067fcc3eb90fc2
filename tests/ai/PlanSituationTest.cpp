#include "ai/planning/ScenPlanSlippage.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "persistence/CKepClassLoop.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The Coalition's headquarters stands at (9000, 6000), its companies just south of it.
const KSPoint<int32_t> kEnemy{9000, 6000};
const GridLoc kEnemyCell{kEnemy};
// The first draw picks the first of the three known enemies around the enemy's cell.
constexpr int32_t kFirstOfThree = 1365;

KSRouteOutput StraightRoute(const KSPoint<int32_t>& from, const KSPoint<int32_t>& to, int32_t steps) {
    KSRouteOutput route;
    for (int32_t step = 0; step <= steps; ++step)
        route.GetWayPoints().push_back({from.GetX() + (to.GetX() - from.GetX()) * step / steps,
                                        from.GetY() + (to.GetY() - from.GetY()) * step / steps});
    return route;
}

int32_t CountStrikeRequests(ScenRealForce& force) {
    return force.GetDatabase()->GetObjectCount(ScenStrikeRequest::kClassID);
}

// The four-company headquarters at (2000, 6900) moves east on the Coalition; its last company
// lags far behind at (0, 11000). The companies fire 40 at every band, and the Axis believes 60 of
// strength in the enemy's cell.
class PlanSituationTest : public PlanDoctrineSuite {
protected:
    PlanSituationTest() {
        EstabFireValueRow fire;
        fire.soft.fill(40);
        for (const int32_t row : {0, 1})
            fixture.GetCompanyTemplate()->SetFireValues(row, fire);
        four.subUnits[3]->SetLocation({0, 11000});
        for (ScenRealForce* unit : four.subUnits)
            unit->SetCount(unit->GetCount());
        fixture.StampIntelligence();
        for (const int32_t layer :
             {ScenSideIntel::kEnemyFireA, ScenSideIntel::kEnemyPersonnel, ScenSideIntel::kEnemyTotal})
            four.hq->GetSideIntel()->AddAt(layer, kEnemyCell, 60);
        plan = fixture.AddPlan(four.hq, kTaskMove, kEnemy);
        route = StraightRoute(four.hq->GetLocation(), kEnemy, 24);
        threats.SetCells({GridLoc(KSPoint<int32_t>(9300, 6300)), kEnemyCell});
        threats.SetReach(8000);
    }

    int32_t Plan(bool probe = false) {
        SlipRecords timing;
        return PlanDoctrine::ForTaskType(kTaskMove)->PlanMissionFromSituation(
            *plan, *plan->GetMissionTask(), route, timing, probe, false, &threats, CKepFloat(1));
    }

    // The march's order and mission end so many minutes from now; the first target is attacked when
    // the odds allow.
    int32_t PlanWithOrderEndingIn(int32_t minutes) {
        const KSDateTime end = fixture.GetRoot().GetCurrentTime() + KSDuration(minutes);
        for (ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()})
            task->SetEndMinutes(end);
        RandomDraws draws;
        if (!draws.SetFirstStateWhoseDraws(
                4, [](const std::vector<int32_t>& d) { return d[0] > 1429 && d[3] <= 309; }))
            return -1;
        return Plan();
    }

    // A task started through the scheduler becomes the plan's mission task, planned into plan tasks.
    const ScenTask* FindTaskOfType(int32_t type) const {
        for (const auto& entry : plan->GetPlanTasks())
            if (entry.Get() && entry->GetTaskType() == type)
                return entry.Get();
        for (const ScenTask* task : {plan->GetMissionTask(), plan->GetCurrentTask()})
            if (task && task->GetTaskType() == type)
                return task;
        return nullptr;
    }

    PlanningFixture::Formation& four = fixture.AxisWith(4);
    ScenMissionPlan* plan = nullptr;
    KSRouteOutput route;
    TargetedSuperGridCache threats;
};

// A formation that falls back, or bunkers down, does not turn on an enemy; neither draws.
TEST_F(PlanSituationTest, ARoutingOrBunkeredFormationMakesNoAttack) {
    struct Case {
        int32_t routStatus, reaction, reason;
    } cases[] = {{kRoutRetreating, kReactionNone, kAbandonMoraleFailure},
                 {kRoutRouting, kReactionNone, kAbandonMoraleFailure},
                 {kRoutRoutRecovery, kReactionNone, kAbandonMoraleFailure},
                 {kRoutHalted, kReactionBunkeringDown, 21}};
    for (const Case& c : cases) {
        four.hq->SetRoutStatus(c.routStatus);
        four.hq->SetReactionStatus(c.reaction);
        SlipRecords timing;
        RandomDraws draws;
        EXPECT_EQ(PlanDoctrine::ForTaskType(kTaskMove)->ReplanMission(*plan, *plan->GetMissionTask(), route,
                                                                      timing, false, false),
                  c.reason)
            << c.routStatus;
        EXPECT_EQ(draws.GetCount(), 0) << c.routStatus;
    }
}

// Without threat cells there is nothing to consider, once the weather has been weighed.
TEST_F(PlanSituationTest, NoThreatCellsMeansNoEnemy) {
    threats.SetCells({});
    RandomDraws draws;
    EXPECT_EQ(Plan(), kAbandonNoEnemy);
    EXPECT_EQ(draws.GetCount(), 1);
}

// The first threat cell sums the enemy's cell in its block as well, so both cells offer the
// enemy's headquarters as target; the route round the river's end makes the odds a quarter (309
// and 301 in 4096 here). The three companies within reach attack the first: their Attack becomes
// the plan's mission, which the attack doctrine plans down to an assault; the lagging one keeps the
// old mission. The draws: the weather's (against 1429), two for the mission's situation, then the
// odds.
TEST_F(PlanSituationTest, TheUnitsWithinReachAttackAndTheRestKeepTheMission) {
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
        4, [](const std::vector<int32_t>& d) { return d[0] > 1429 && d[3] <= 309; }));
    EXPECT_EQ(Plan(), 0);
    const ScenTask* attack = FindTaskOfType(kTaskAttack);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack, plan->GetMissionTask());
    EXPECT_NE(FindTaskOfType(kTaskAssault), nullptr);
    EXPECT_EQ(attack->GetLocation(), kEnemy);
    EXPECT_EQ(attack->GetForceGroup()->GetSubject(), four.hq);
    EXPECT_EQ(attack->GetForceGroup()->GetDirectSubUnits().size(), 3u);
    EXPECT_FALSE(attack->GetForceGroup()->Contains(four.subUnits[3]));
    ASSERT_EQ(plan->GetSecondaryTasks().size(), 1u);
    const ScenTask* rest = plan->GetSecondaryTasks()[0].Get();
    EXPECT_EQ(rest->GetTaskType(), kTaskMove);
    EXPECT_TRUE(rest->GetForceGroup()->Contains(four.subUnits[3]));
    EXPECT_FALSE(rest->GetForceGroup()->Contains(four.subUnits[0]));
}

// The attack is a part of the plan for the order it interrupts: it ends with the order at the
// latest, however long the work would take, and an order that ends now leaves it no time at all.
// The attack is a part of the plan for the order it interrupts: the 518 minutes it takes do not
// fit an order that ends in 517 minutes, and no attack is begun; they fit one that ends in 600.
TEST_F(PlanSituationTest, AnAttackTheOrdersTimeCannotHoldIsNotBegun) {
    EXPECT_EQ(PlanWithOrderEndingIn(517), kAbandonLackOfTime);
    EXPECT_EQ(FindTaskOfType(kTaskAttack), nullptr);
}

TEST_F(PlanSituationTest, AnAttackEndsWithinTheOrderItInterrupts) {
    EXPECT_EQ(PlanWithOrderEndingIn(600), 0);
    const ScenTask* attack = FindTaskOfType(kTaskAttack);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetEndTime(), fixture.GetRoot().GetCurrentTime() + KSDuration(518));
    EXPECT_TRUE(plan->CheckTaskTimes());
}

// Both targets refused by the odds: no attack, and the plan keeps its tasks.
TEST_F(PlanSituationTest, EveryTargetRefusedByTheOddsGivesUp) {
    const size_t tasks = plan->GetPlanTasks().size();
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
        5, [](const std::vector<int32_t>& d) { return d[0] > 1429 && d[3] > 309 && d[4] > 301; }));
    EXPECT_EQ(Plan(), kAbandonScared);
    EXPECT_EQ(FindTaskOfType(kTaskAttack), nullptr);
    EXPECT_EQ(plan->GetPlanTasks().size(), tasks);
    EXPECT_TRUE(plan->GetSecondaryTasks().empty());
}

// A target that is neither near the route nor overlooks it is never engaged: only the weather is
// drawn for.
TEST_F(PlanSituationTest, AnEnemyAwayFromTheRouteIsLeftAlone) {
    route = StraightRoute(four.hq->GetLocation(), {2000, 11000}, 12);
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(1, [](const std::vector<int32_t>& d) { return d[0] > 1429; }));
    EXPECT_EQ(Plan(), kAbandonScared);
    EXPECT_EQ(FindTaskOfType(kTaskAttack), nullptr);
}

// With the scenario's end near, the staff gives up when half the work or less fits before it, and
// otherwise fails on a draw above the share that fits beyond half: a tenth of a chance goes on.
TEST_F(PlanSituationTest, AnEndingScenarioLeavesTimeForPartOfTheWork) {
    const KSDateTime end = fixture.GetRoot().GetEndTime();
    fixture.GetRoot().SetCurrentTime(end - KSDuration(100));
    RandomDraws draws;
    KSRandom::SetState(5);
    EXPECT_EQ(Plan(), kAbandonLackOfTime);

    fixture.GetRoot().SetCurrentTime(end - KSDuration(480));
    RandomDraws::SetNextDraw(4095);
    EXPECT_EQ(Plan(), kAbandonLackOfTime);
    RandomDraws::SetNextDraw(410);
    EXPECT_NE(Plan(), kAbandonLackOfTime);
}

// The six-company headquarters stands 3000 m north of the Coalition's headquarters and calls fire
// on it with its battery (range 12 km, rested and trained) and the side's strikes.
class FireSupportRequestTest : public PlanDoctrineSuite {
protected:
    FireSupportRequestTest() {
        six.hq->SetLocation({9000, 9000});
        battery = six.subUnits.back();
        EstabFireValueRow fire;
        fire.bombardRange = 12000;
        for (const int32_t row : {0, 1})
            fixture.GetBatteryTemplate()->SetFireValues(row, fire);
        battery->SetFatigue(CKepFloat());
        battery->SetTraining(CKepFloat(1));
        ScenMissionPlan* own = fixture.AddPlan(battery, kTaskOnCallSupport, battery->GetLocation());
        batteryTask = own->GetMissionTask();
        batteryTask->SetStatus(kTaskCurrent);
        battery->SetCurrentTask(batteryTask);
        plan = fixture.AddPlan(six.hq, kTaskMove, kEnemy);
        threats.SetCells({kEnemyCell});
        threats.SetReach(4000);
        units = {{battery, false, CKepFloat(1)}};
    }

    ScenRealForce* EnemyHeadquarters() { return fixture.GetCoalition().hq; }

    bool Request(int32_t strikes) { return PlanDoctrine::RequestFireSupport(*plan, threats, units, strikes); }

    PlanningFixture::Formation& six = fixture.AxisWith(6);
    ScenRealForce* battery = nullptr;
    ScenTask* batteryTask = nullptr;
    ScenMissionPlan* plan = nullptr;
    TargetedSuperGridCache threats;
    std::vector<SupportUnitEntry> units;
};

// The chance is 1 - 3000 / 4000 = 0.25 less 0.2 for faint readings (1 man, no armour) = 205 in
// 4096, or 0.25 + 0.2 + 0.4 = 3481 with 400 men and 40 vehicles believed there. The battery fires
// for min(15, 8139 / 200) minutes times 0.75 for no fatigue and 0.75 for full training: 8.
TEST_F(FireSupportRequestTest, TheReadingsOfTheTargetsCellShiftTheChanceOfFire) {
    struct Case {
        bool strong;
        int32_t draw;
        bool fires;
    } cases[] = {{false, 205, true}, {false, 206, false}, {true, 3481, true}, {true, 3482, false}};
    bool strengthened = false;
    for (const Case& c : cases) {
        if (c.strong && !strengthened) {
            ScenSideIntel& intel = *six.hq->GetSideIntel();
            intel.AddAt(ScenSideIntel::kEnemyTotal, kEnemyCell, 400);
            intel.AddAt(ScenSideIntel::kEnemyAfvs, kEnemyCell, 40);
            strengthened = true;
        }
        units = {{battery, false, CKepFloat(1)}};
        batteryTask->SetObjectiveObject(nullptr);
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
            2, [&c](const std::vector<int32_t>& d) { return d[0] < kFirstOfThree && d[1] == c.draw; }));
        EXPECT_EQ(Request(0), !c.fires) << c.draw;
        EXPECT_EQ(draws.GetCount(), 2) << c.draw;
        EXPECT_EQ(batteryTask->GetObjectiveObject() == EnemyHeadquarters(), c.fires) << c.draw;
        if (c.fires) {
            EXPECT_TRUE(batteryTask->GetFireMissionActive());
            EXPECT_EQ(batteryTask->GetFireMissionTime(), KSDuration(8));
        }
    }
}

// A tired, untrained battery would fire 15 x 1.25 x 1.25 minutes: held to 20.
TEST_F(FireSupportRequestTest, AFireMissionLastsAtMostTwentyMinutes) {
    battery->SetFatigue(CKepFloat(1));
    battery->SetTraining(CKepFloat());
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
        2, [](const std::vector<int32_t>& d) { return d[0] < kFirstOfThree && d[1] == 0; }));
    EXPECT_FALSE(Request(0));
    EXPECT_EQ(batteryTask->GetFireMissionTime(), KSDuration(20));
}

// Only a target within the threat list's radius is served; a radius of 0 serves none. Each cell
// draws its target; a served one draws for the battery too.
TEST_F(FireSupportRequestTest, ATargetBeyondTheRadiusGetsNeitherFireNorStrikes) {
    struct Case {
        int32_t radius, draws;
    } cases[] = {{0, 1}, {2999, 1}, {3000, 2}};
    const int32_t strikes = CountStrikeRequests(*six.hq);
    for (const Case& c : cases) {
        threats.SetReach(c.radius);
        RandomDraws draws;
        RandomDraws::SetNextDraw(0);
        EXPECT_TRUE(Request(0)) << c.radius;
        EXPECT_EQ(draws.GetCount(), c.draws) << c.radius;
        EXPECT_EQ(batteryTask->GetObjectiveObject(), nullptr) << c.radius;
        threats.SetReach(c.radius);
        units[0].allocated = false;
        RandomDraws::SetNextDraw(0);
        Request(1);
    }
    EXPECT_EQ(CountStrikeRequests(*six.hq), strikes);
}

// A battery takes one target: with the next cell's enemy in reach too, the call ends once it is
// tasked, after two draws.
TEST_F(FireSupportRequestTest, EachFireUnitTakesOneTarget) {
    threats.SetCells({kEnemyCell, GridLoc(KSPoint<int32_t>(9300, 6300))});
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
        2, [](const std::vector<int32_t>& d) { return d[0] < kFirstOfThree && d[1] == 0; }));
    EXPECT_FALSE(Request(0));
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_TRUE(units[0].allocated);
    EXPECT_EQ(batteryTask->GetObjectiveObject(), EnemyHeadquarters());
}

// A strike on a standing target falls where it stands, when a friend is near enough to guide it,
// timed the side's strike delay from now; without a friend near it is not asked for.
TEST_F(FireSupportRequestTest, AStandingTargetIsStruckWhereItStands) {
    units.clear();
    const int32_t before = CountStrikeRequests(*six.hq);
    RandomDraws draws;
    RandomDraws::SetNextDraw(0);
    EXPECT_FALSE(Request(1));
    EXPECT_EQ(CountStrikeRequests(*six.hq), before);

    six.subUnits[0]->SetLocation({9000, 6200});
    RandomDraws::SetNextDraw(0);
    draws.ResetCount();
    EXPECT_FALSE(Request(1));
    EXPECT_EQ(draws.GetCount(), 2);
    ASSERT_EQ(CountStrikeRequests(*six.hq), before + 1);
    const ScenStrikeRequest* request = nullptr;
    for (CKepClassLoop loop(six.hq->GetDatabase(), ScenStrikeRequest::kClassID); !loop.IsFinished();
         loop.Next())
        request = dynamic_cast<const ScenStrikeRequest*>(loop.GetObject());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetTargetPoint(), kEnemy);
    EXPECT_EQ(request->GetTime(), fixture.GetRoot().GetCurrentTime() + six.hq->GetSide()->GetStrikeDelay());
}

// With no free fire unit and no strikes, nothing is looked at or drawn.
TEST_F(FireSupportRequestTest, NothingToCallOnDrawsNothing) {
    units[0].allocated = true;
    RandomDraws draws;
    EXPECT_FALSE(Request(0));
    EXPECT_EQ(draws.GetCount(), 0);
}

// A share of the force: half of it (5.0 x 0.5 = 2.5 of priority) attacks as a task of the plan's
// second list, the mission keeps the other half.
TEST_F(PlanSituationTest, AShareOfTheForceAttacksBesideTheMission) {
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
        4, [](const std::vector<int32_t>& d) { return d[0] > 1429 && d[3] == 0; }));
    SlipRecords timing;
    EXPECT_EQ(
        PlanDoctrine::ForTaskType(kTaskMove)->PlanMissionFromSituation(
            *plan, *plan->GetMissionTask(), route, timing, false, false, &threats, CKepFloat::FromRaw(2048)),
        0);
    ASSERT_EQ(plan->GetSecondaryTasks().size(), 1u);
    const ScenTask* attack = plan->GetSecondaryTasks()[0].Get();
    EXPECT_EQ(attack->GetTaskType(), kTaskAttack);
    EXPECT_EQ(attack->GetLocation(), kEnemy);
    EXPECT_EQ(attack->GetPriority().GetRaw(), 10240);
    EXPECT_NE(attack->GetForceGroup()->GetSubject(), nullptr);
}

// Among equally strong enemies the first is the target; a stronger one later in the list wins.
TEST_F(PlanSituationTest, TheTargetIsTheEnemyWithTheMostMen) {
    std::vector<ScenIntelEnemyForce*> enemies;
    four.hq->GetSide()->FindKnownEnemiesInCells(enemies, kEnemyCell);
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(PlanDoctrine::ChooseTarget(enemies), enemies[0]);
    enemies[2]->SetCount(enemies[0]->GetCount() + 1);
    EXPECT_EQ(PlanDoctrine::ChooseTarget(enemies), enemies[2]);
}

// Firing a hundred times as hard, the formation outnumbers the enemy so far (a ratio of 33.2, scaled
// by 0.75 for a move under way to 24.9, above 20) that it passes every target over once the odds
// (2785 and 2711 in 4096) accept it: no attack, and two draws a cell after the weather's and the
// situation's, none counted as a refusal.
TEST_F(PlanSituationTest, AnOverwhelmingFormationPassesWeakTargetsOver) {
    EstabFireValueRow fire;
    fire.soft.fill(4000);
    for (const int32_t row : {0, 1})
        fixture.GetCompanyTemplate()->SetFireValues(row, fire);
    for (ScenRealForce* unit : four.subUnits)
        unit->SetCount(unit->GetCount());
    RandomDraws draws;
    ASSERT_TRUE(draws.SetFirstStateWhoseDraws(
        7, [](const std::vector<int32_t>& d) { return d[0] > 1429 && d[3] <= 2711 && d[5] <= 2711; }));
    EXPECT_EQ(Plan(), kAbandonScared);
    EXPECT_EQ(FindTaskOfType(kTaskAttack), nullptr);
    EXPECT_EQ(draws.GetCount(), 7);
}
} // namespace
