#include "ai/plans/PlanAdvance.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/plans/PlanWithdraw.h"
#include "data/estab/EstabCodes.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/FixedMath.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr int32_t kEnemySeenNow = 2;

class PlanAdvanceTest : public PlanDoctrineSuite {
protected:
    // A move of the one-company headquarters at (2000, 1500), its commander as cautious as the
    // rating says, the force ratio 2.5 (neither threatened nor superior), no contact.
    ScenTask& MoveOf(CKepFloat caution) {
        ScenRealForce* hq = fixture.AxisWith(1).hq;
        hq->GetCommander()->SetRating2(caution);
        ScenTask& task = *fixture.AddPlan(hq, kTaskMove, {4000, 1500})->GetMissionTask();
        ScenForceSituation& situation = task.GetSituation(false);
        situation.Reset();
        situation.forceRatioA = CKepFloat::FromRaw(10240);
        return task;
    }

    // The task's route along the points, each 100 m east of the last.
    static void RouteFrom(ScenTask& task, const KSPoint<int32_t>& start, int32_t count) {
        KSRouteOutput route;
        for (int32_t i = 0; i < count; ++i)
            route.GetWayPoints().push_back({start.GetX() + 100 * i, start.GetY()});
        task.GetRoute().SetPath(route);
    }

    int32_t Choose(ScenTask& task) {
        return PlanAdvance::Instance()->ChooseFormation(task, nullptr, kFormationUnspecified, {});
    }
};

TEST(PlanAdvanceThreatTest, TheGroundThreatensByItsControl) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {1, 205}, {2, 8192}, {3, 819},
                                                 {4, 4096}, {5, 0},   {-1, 0}};
    for (const auto& [state, threat] : cases)
        EXPECT_EQ(PlanAdvance::GetCellThreat(state).GetRaw(), threat) << state;
}

// Through own ground the threat is 0: the force marches in road column by its one draw, whatever
// its commander.
TEST_F(PlanAdvanceTest, ThroughOwnGroundTheForceMarchesInRoadColumn) {
    for (int32_t caution : {0, 4096}) {
        ScenTask& task = MoveOf(CKepFloat::FromRaw(caution));
        RouteFrom(task, {2000, 1500}, 10);
        for (int32_t draw : {1, 4095}) {
            RandomDraws draws;
            RandomDraws::SetNextDraw(draw);
            EXPECT_EQ(Choose(task), kFormationRoadColumn) << caution << " " << draw;
            EXPECT_EQ(draws.GetCount(), 1);
        }
    }
}

// Every route point in ground where the enemy is seen now: a threat of 2.0, halved by a careless
// commander (1.0), less the threshold 0.2 leaves 0.8. A draw up to it deploys by the base choice;
// threat and superiority move the boundary, waiting for an H-hour halves the threat and raises the
// threshold to 1.0. A formation a quarter in disorder counts as threatened and weighs the threat
// by 2.0 x 1.25: waiting, 1.0 x 2.5 / 2 less 1.0 leaves 0.25.
TEST_F(PlanAdvanceTest, EnemyGroundAlongTheRouteMakesTheForceDeploy) {
    struct Case {
        const char* name;
        int32_t ratio;
        bool waiting;
        int32_t boundary; // -1: never deploys
        int32_t disorder = 0;
    };
    const Case cases[] = {
        {"balanced", 10240, false, 3277},
        {"threatened", 6144, false, 4095},
        {"superior by 13", 53248, false, 1229},
        {"waiting", 10240, true, -1},
        {"waiting, a quarter in disorder", 10240, true, 1024, 1024},
    };
    for (const Case& c : cases) {
        ScenTask& task = MoveOf(CKepFloat(1));
        ScenSide& side = *task.GetSubjectForce()->GetSide();
        RouteFrom(task, {9000, 6000}, 5);
        ASSERT_EQ(side.GetCellState({9400, 6000}), kEnemySeenNow);
        ASSERT_EQ(side.GetCellState({9000, 6000}), kEnemySeenNow);
        task.GetSituation(false).forceRatioA = CKepFloat::FromRaw(c.ratio);
        task.GetSituation(false).disorderRatio = CKepFloat::FromRaw(c.disorder);
        if (c.waiting)
            task.SetHHour(task.GetStartTime() + KSDuration(30));
        if (c.boundary >= 0) {
            RandomDraws draws;
            RandomDraws::SetNextDraw(c.boundary);
            EXPECT_NE(Choose(task), kFormationRoadColumn) << c.name;
            EXPECT_GT(draws.GetCount(), 1) << c.name;
        }
        if (c.boundary < 4095) {
            RandomDraws draws;
            RandomDraws::SetNextDraw(c.boundary + 1 + (c.boundary < 0 ? 1 : 0));
            EXPECT_EQ(Choose(task), kFormationRoadColumn) << c.name;
            EXPECT_EQ(draws.GetCount(), 1) << c.name;
        }
    }
}

// Direction 0.25, base 1.0, class 0.67, and Road Column's frontage and depth per head, as a
// withdrawal has them.
TEST_F(PlanAdvanceTest, TheTargetsAreARoadColumnsFootprint) {
    ScenTask& task = MoveOf(CKepFloat());
    CriterionValues weights;
    PlanAdvance::Instance()->GetCriterionWeights(task, weights);
    CriterionValues withdrawal;
    PlanWithdraw::Instance()->GetCriterionWeights(task, withdrawal);
    EXPECT_EQ(weights[0].GetRaw(), 1024);
    EXPECT_EQ(weights[1].GetRaw(), 4096);
    EXPECT_EQ(weights[2].GetRaw(), 2744);
    EXPECT_GT(weights[3].GetRaw(), 0);
    EXPECT_EQ(weights[3], withdrawal[3]);
    EXPECT_EQ(weights[4], withdrawal[4]);
}

// The four-company headquarters (a battalion) moves 1500 m west: the route's time at the group's
// rate, plus the orders passing down 45 + 30 minutes, scaled by the scenario's orders delay and
// halved for a fully effective headquarters. A single company gives no orders time, nor does a
// move told to leave it out.
TEST_F(PlanAdvanceTest, AMoveTakesItsRouteAndTheOrdersDownTheChain) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenTask& task = *fixture.AddPlan(hq, kTaskMove, {500, 6900})->GetMissionTask();
    const PlanAdvance& advance = *PlanAdvance::Instance();
    ScenScenario& scenario = *ScenScenario::Get();
    scenario.SetOption1(CKepFloat());
    const int32_t travel =
        advance.GetPhaseDurationA(task, nullptr, false, kRouteQuickest, nullptr, nullptr).GetMinutes();
    ASSERT_TRUE(task.HasRoute());
    EXPECT_GT(travel, 0);
    const ForceGroupValues& values = *task.GetForceGroupValues(false);
    KSRouteOutput route;
    task.GetRoute().CopyPath(route, false);
    EXPECT_EQ(travel, route
                          .GetDuration(values.slowestMoveRate[kMoveRateNormal] *
                                       GetEchelonScaledValue(values.personnel, task.GetFormationType()))
                          .GetMinutes());
    scenario.SetOption1(CKepFloat(1));
    const CKepFloat slowness =
        FixedInterpolate(hq->GetEffectiveness(), CKepFloat::FromRaw(2048), CKepFloat::FromRaw(6144), 1);
    EXPECT_EQ(advance.GetPhaseDurationA(task, nullptr, false, kRouteQuickest, nullptr, nullptr).GetMinutes(),
              travel + ToInt(CKepFloat(75) * slowness));
    EXPECT_EQ(advance.GetPhaseDurationA(task, nullptr, true, kRouteQuickest, nullptr, nullptr).GetMinutes(),
              travel);
    // The preparation of the group comes on top for the whole task.
    EXPECT_GT(advance.GetPhaseDurationB(task, nullptr, true, kRouteQuickest, nullptr, CKepFloat(1), nullptr)
                  .GetMinutes(),
              travel);

    ScenRealForce* company = fixture.AxisWith(4).subUnits[0];
    ScenTask& alone =
        *fixture.AddPlan(company, kTaskMove, {500, company->GetLocation().GetY()})->GetMissionTask();
    const int32_t companyTravel =
        advance.GetPhaseDurationA(alone, nullptr, true, kRouteQuickest, nullptr, nullptr).GetMinutes();
    EXPECT_EQ(advance.GetPhaseDurationA(alone, nullptr, false, kRouteQuickest, nullptr, nullptr).GetMinutes(),
              companyTravel);
    EXPECT_EQ(
        advance.GetPhaseDurationB(alone, nullptr, false, kRouteQuickest, nullptr, CKepFloat(1), nullptr),
        KSDuration(companyTravel));
}

TEST_F(PlanAdvanceTest, AForceAlreadyThereTakesNoTime) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenTask& task = *fixture.AddPlan(hq, kTaskMove, hq->GetLocation())->GetMissionTask();
    EXPECT_EQ(PlanAdvance::Instance()->GetPhaseDurationB(task, nullptr, false, kRouteQuickest, nullptr,
                                                         CKepFloat(1), nullptr),
              KSDuration(0));
}
} // namespace
