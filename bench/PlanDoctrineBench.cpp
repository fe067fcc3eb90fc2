// The plan doctrines run whenever a formation headquarters starts a task, and their route
// searches make them the staff's hottest planning: plans per second of the six-company
// headquarters of the planning battle (12 x 12 km of open ground with a river and a wood) moving
// 1500 m west, of its delay back along a route to the same point while the enemy presses it
// into falling back, and of its assault on the enemy's headquarters beyond the river by a direct
// path round its end. Each plan is made afresh for a new mission; making the mission is not timed.
#include "ai/plans/PlanAdvance.h"
#include "ai/plans/PlanAssault.h"
#include "ai/plans/PlanDelay.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanningFixture.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {
PlanningFixture& Battle() {
    static PlanningFixture battle;
    return battle;
}

ScenMissionPlan* NewPlan(int32_t taskType) {
    PlanningFixture& battle = Battle();
    battle.SetNowAt(0, 9);
    ScenRealForce* hq = battle.AxisWith(6).hq;
    const KSPoint<int32_t> back(hq->GetLocation().GetX() - 1500, hq->GetLocation().GetY());
    const KSPoint<int32_t> enemy = battle.GetCoalition().hq->GetLocation();
    return battle.AddPlan(hq, taskType, taskType == kTaskAssault ? enemy : back);
}

void BM_PlanAdvance(benchmark::State& state) {
    int64_t refused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = NewPlan(kTaskMove);
        plan->GetMissionTask()->SetRouteType(kRouteAvoidance);
        state.ResumeTiming();
        refused += PlanAdvance::Instance()->MakePlan(*plan) != 0 ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_PlanAdvance)->Unit(benchmark::kMillisecond);

void BM_PlanDelay(benchmark::State& state) {
    int64_t refused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = NewPlan(kTaskDelay);
        ScenTask& objective = *plan->GetObjectiveTask();
        KSRouteOutput route;
        objective.RouteQueryA(route, kRouteQuickest, 0);
        objective.GetRoute().SetPath(route);
        ScenRealForce* hq = plan->GetForce();
        hq->GetSideIntel()->AddAt(
            ScenSideIntel::kEnemyTotal,
            GridLoc(KSPoint<int32_t>(hq->GetLocation().GetX(), hq->GetLocation().GetY() - 600)), 100);
        ScenForceSituation& situation = plan->GetMissionTask()->GetSituation(false);
        situation.groupUnderFireA = true;
        situation.groupHasCombatPower = true;
        state.ResumeTiming();
        refused += PlanDelay::Instance()->MakePlan(*plan) != 0 ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_PlanDelay)->Unit(benchmark::kMillisecond);

void BM_PlanAssault(benchmark::State& state) {
    int64_t refused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = NewPlan(kTaskAssault);
        state.ResumeTiming();
        refused += PlanAssault::Instance()->MakePlan(*plan) != 0 ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_PlanAssault)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
