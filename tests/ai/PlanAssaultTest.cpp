#include "ai/plans/PlanAssault.h"
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/PlanAdvance.h"
#include "data/estab/EstabCapability.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
// Where the Coalition's headquarters stands, east of the river.
const KSPoint<int32_t> kEnemyHeadquarters{9000, 6000};

// The four-company headquarters at (2000, 6900) assaults.
class PlanAssaultTest : public PlanDoctrineSuite {
protected:
    ScenMissionPlan* AssaultOn(const KSPoint<int32_t>& objective) {
        return fixture.AddPlan(hq, kTaskAssault, objective);
    }

    static int32_t Plan(ScenMissionPlan& plan) { return PlanAssault::Instance()->MakePlan(plan); }

    static KSRouteOutput RouteOf(const ScenTask& task) {
        KSRouteOutput route;
        task.GetRoute().CopyPath(route, false);
        return route;
    }

    ScenRealForce* hq = fixture.AxisWith(4).hq;
};

// The whole formation assaults as one body, a minute from now to the mission's end, by a direct
// path round the river's south end; nothing is drawn.
TEST_F(PlanAssaultTest, TheWholeFormationAssaultsByADirectPath) {
    ScenMissionPlan* plan = AssaultOn(kEnemyHeadquarters);
    RandomDraws draws;
    EXPECT_EQ(Plan(*plan), 0);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(SubTasksOf(*plan),
              (std::vector<SubTask>{{kTaskAssault, kNoPlanTask, 1, ToEnd(), kEnemyHeadquarters}}));
    EXPECT_EQ(plan->GetCurrentTask(), nullptr);
    const ScenTask& assault = *plan->GetPlanTasks()[0].Get();
    EXPECT_EQ(assault.GetRouteType(), kRouteShortest);
    const KSRouteOutput route = RouteOf(assault);
    const auto& points = route.GetWayPoints();
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), hq->GetLocation());
    EXPECT_EQ(points.back(), kEnemyHeadquarters);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const KSPoint<int32_t>& point) {
        return point.GetY() >= PlanningFixture::kRiverSouthEnd;
    }));
}

// A mission without route type assaults by the Shortest; any other keeps its own.
TEST_F(PlanAssaultTest, TheAssaultTakesTheMissionsRouteTypeOrTheShortest) {
    const std::pair<int32_t, int32_t> cases[] = {{kRouteUnspecified, kRouteShortest},
                                                 {kRouteAvoidance, kRouteAvoidance},
                                                 {kRouteQuickest, kRouteQuickest}};
    for (const auto& [given, taken] : cases) {
        ScenMissionPlan* plan = AssaultOn({4000, 6900});
        plan->GetMissionTask()->SetRouteType(given);
        ASSERT_EQ(Plan(*plan), 0);
        EXPECT_EQ(plan->GetPlanTasks()[0]->GetRouteType(), taken) << given;
    }
}

// A mission route that starts where the force stands is the assault's path as it is.
TEST_F(PlanAssaultTest, AMissionRouteFromTheForceIsTheAssaultsPath) {
    ScenMissionPlan* plan = AssaultOn({4000, 6900});
    KSRouteOutput given;
    given.GetWayPoints() = {hq->GetLocation(), {2000, 7500}, {4000, 7500}, {4000, 6900}};
    plan->GetMissionTask()->GetRoute().SetPath(given);
    ASSERT_EQ(Plan(*plan), 0);
    EXPECT_EQ(RouteOf(*plan->GetPlanTasks()[0].Get()).GetWayPoints(), given.GetWayPoints());
}

// A mission with no point to go to gives no path: nothing is made and the plan gives up the
// mission as its current task, for want of a route.
TEST_F(PlanAssaultTest, WithoutAPathNothingIsMade) {
    ScenMissionPlan* plan = AssaultOn({4000, 6900});
    plan->GetMissionTask()->SetPoints({});
    EXPECT_EQ(Plan(*plan), kAbandonNoValidRoute);
    EXPECT_TRUE(plan->GetPlanTasks().empty());
    EXPECT_EQ(plan->GetCurrentTask(), nullptr);
}

// On its objective the formation defends there and assaults nothing. Three draws: two for the
// defence's formation, one for its facing (no enemy known) as its guns' support is planned.
TEST_F(PlanAssaultTest, OnTheObjectiveTheFormationDefends) {
    ScenMissionPlan* plan = AssaultOn(hq->GetLocation());
    RandomDraws draws;
    EXPECT_EQ(Plan(*plan), 0);
    EXPECT_EQ(SubTasksOf(*plan),
              (std::vector<SubTask>{{kTaskDefend, kNoPlanTask, 1, ToEnd(), hq->GetLocation()}}));
    EXPECT_EQ(draws.GetCount(), 3);
}

// When that defence cannot start (the template names no doctrine for Defend), the assault task is
// made all the same, yet the defence's reason is the answer.
TEST_F(PlanAssaultTest, AFailedDefenceOnTheObjectiveStillMakesTheAssault) {
    EstabCapability noDoctrine = *hq->GetEstabForce()->GetCapability(kTaskDefend);
    noDoctrine.planDoctrineType = kTaskDummyPursue;
    hq->GetEstabForce()->SetCapability(kTaskDefend, noDoctrine);
    ScenMissionPlan* plan = AssaultOn(hq->GetLocation());
    EXPECT_EQ(Plan(*plan), kAbandonNoCapability);
    EXPECT_EQ(SubTasksOf(*plan),
              (std::vector<SubTask>{{kTaskAssault, kNoPlanTask, 1, ToEnd(), hq->GetLocation()}}));
    EXPECT_EQ(plan->GetCurrentTask(), nullptr);
}

// The mission's threat cells are called on nearest to the force's cell first.
TEST_F(PlanAssaultTest, TheThreatsNearestTheForceComeFirst) {
    ScenMissionPlan* plan = AssaultOn(kEnemyHeadquarters);
    ScenTask& mission = *plan->GetMissionTask();
    const GridLoc here(hq->GetLocation());
    const GridLoc far(here.GetX() + 20, here.GetY());
    const GridLoc nearer(here.GetX() + 5, here.GetY() - 1);
    const GridLoc near(here.GetX() + 2, here.GetY() + 2);
    mission.GetTargetedSuperGrids(false).SetCells({far, nearer, near});
    ASSERT_EQ(Plan(*plan), 0);
    EXPECT_EQ(mission.GetTargetedSuperGrids(false).GetCells(), (std::vector<GridLoc>{near, nearer, far}));
}

// Direction 1.0, base 0.25, class 0.33 and Line's frontage and depth for the group.
TEST_F(PlanAssaultTest, TheTargetsAreALinesFootprint) {
    const ScenTask& task = *AssaultOn(kEnemyHeadquarters)->GetMissionTask();
    CriterionValues weights;
    PlanAssault::Instance()->GetCriterionWeights(task, weights);
    const EstabFormationEffects& line = *ScenScenario::Get()->GetFormationEffects(kFormationLine);
    const int32_t personnel = task.GetForceGroupValues(false)->personnel;
    EXPECT_EQ(weights[0].GetRaw(), 4096);
    EXPECT_EQ(weights[1].GetRaw(), 1024);
    EXPECT_EQ(weights[2].GetRaw(), 1352);
    EXPECT_EQ(weights[3], line.GetFrontage(personnel, task.GetFullDepth()));
    EXPECT_EQ(weights[4], line.GetDepth(personnel, task.GetFullDepth()));
    EXPECT_GT(weights[3].GetRaw(), 0);
}

// The approach of a formation is its route at the group's slowest rate scaled for its size and
// formation, of a lone company at its template's rate; neither adds orders time, and the whole
// task adds the formation's preparation. A task starting in an hour is timed alike.
TEST_F(PlanAssaultTest, TheApproachIsTheRouteAtTheGroupsSpeed) {
    ScenScenario::Get()->SetOption1(CKepFloat(1));
    const PlanAssault& assault = *PlanAssault::Instance();
    ScenTask& task = *AssaultOn({500, 6900})->GetMissionTask();
    const KSDuration approach =
        assault.GetPhaseDurationA(task, nullptr, false, kRouteQuickest, nullptr, nullptr);
    ASSERT_TRUE(task.HasRoute());
    const ForceGroupValues& values = *task.GetForceGroupValues(false);
    const CKepFloat speed = values.slowestMoveRate[kMoveRateNormal] *
                            GetEchelonScaledValue(values.personnel, task.GetFormationType());
    EXPECT_EQ(approach, RouteOf(task).GetDuration(speed));
    EXPECT_GT(approach, KSDuration(0));
    EXPECT_LT(approach, PlanAdvance::Instance()->GetPhaseDurationA(task, nullptr, false, kRouteQuickest,
                                                                   nullptr, nullptr));
    EXPECT_EQ(assault.GetPhaseDurationB(task, nullptr, false, kRouteQuickest, nullptr, CKepFloat(1), nullptr),
              approach + EstimateTaskDuration(*hq, values, CKepFloat(1)));

    task.GetRoute().SetPath(KSRouteOutput());
    task.SetStartTime(fixture.GetRoot().GetCurrentTime() + KSDuration(60));
    EXPECT_EQ(assault.GetPhaseDurationA(task, nullptr, false, kRouteQuickest, nullptr, nullptr), approach);

    ScenRealForce* company = fixture.AxisWith(4).subUnits[0];
    ScenTask& alone =
        *fixture.AddPlan(company, kTaskAssault, {500, company->GetLocation().GetY()})->GetMissionTask();
    const KSDuration companyApproach =
        assault.GetPhaseDurationA(alone, nullptr, false, kRouteQuickest, nullptr, nullptr);
    EXPECT_EQ(companyApproach,
              RouteOf(alone).GetDuration(company->GetEstabForce()->GetMoveRate(kMoveRateNormal)));
    EXPECT_EQ(
        assault.GetPhaseDurationB(alone, nullptr, false, kRouteQuickest, nullptr, CKepFloat(1), nullptr),
        companyApproach);
}

TEST_F(PlanAssaultTest, AForceOnItsObjectiveTakesNoTime) {
    const ScenTask& task = *AssaultOn(hq->GetLocation())->GetMissionTask();
    EXPECT_EQ(PlanAssault::Instance()->GetPhaseDurationB(task, nullptr, false, kRouteQuickest, nullptr,
                                                         CKepFloat(1), nullptr),
              KSDuration(0));
}

// Within a superior's formation the formation keeps station on its place in it: its assault gets
// no path of its own, and its approach takes the time its mission (or the task it is timed from)
// has left, the objective being planned by this same plan.
TEST_F(PlanAssaultTest, WithinASuperiorsFormationTheAssaultKeepsStation) {
    ScenMissionPlan* plan = AssaultOn(kEnemyHeadquarters);
    ScenTask& mission = *plan->GetMissionTask();
    mission.SetRoleInSuperFormation(fixture.Add<ScenFormationSubGroup>());
    ASSERT_TRUE(plan->CheckCoreGroup());
    const PlanAssault& assault = *PlanAssault::Instance();
    EXPECT_EQ(assault.GetPhaseDurationA(mission, plan, false, kRouteQuickest, nullptr, nullptr),
              KSDuration(ToEnd()));
    ScenTask& reference = *fixture.AddTask(kTaskMove);
    reference.SetEndTime(fixture.GetRoot().GetCurrentTime() + KSDuration(45));
    EXPECT_EQ(assault.GetPhaseDurationA(mission, plan, false, kRouteQuickest, nullptr, &reference),
              KSDuration(45));

    EXPECT_EQ(Plan(*plan), 0);
    EXPECT_EQ(SubTasksOf(*plan),
              (std::vector<SubTask>{{kTaskAssault, kNoPlanTask, 1, ToEnd(), kEnemyHeadquarters}}));
    EXPECT_EQ(RouteOf(*plan->GetPlanTasks()[0].Get()).GetPointCount(), 0);
}
} // namespace
