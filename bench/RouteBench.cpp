// Route planning and following, which every moving force does and the staff AI asks for again and
// again: plans per second of a Move task across the river of the fixture battle (the sample map at
// 8 x 7 km) by each route type, and minute steps per second of forces on their planned routes.
// Each of the battle's eight forces is ordered to the point mirrored across the map from where it
// stands.
#include "data/estab/EstabLoops.h"
#include "data/map/Map.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {
class MovingBattle {
public:
    MovingBattle() {
        m_battle.Open();
        CKepDatabase& database = m_battle.GetScenarioDatabase();
        ForEachStored<ScenRealForce>(&database, ScenRealForce::kClassID,
                                     [&](ScenRealForce& force) { m_tasks.push_back(OrderAcross(force)); });
    }

    const std::vector<ScenTask*>& GetTasks() const { return m_tasks; }

private:
    ScenTask* OrderAcross(ScenRealForce& force) {
        CKepDatabase& database = m_battle.GetScenarioDatabase();
        auto* group = new ScenForceGroup;
        database.Add(group);
        group->SetForceAlone(&force);
        auto* task = new ScenTask;
        database.Add(task);
        task->SetForceGroup(group);
        task->SetTaskType(kTaskMove);
        const KSPoint<int32_t> at = force.GetLocation();
        task->SetLocation(
            {SampleBattleFixture::kMapWidth - at.GetX(), SampleBattleFixture::kMapHeight - at.GetY()});
        force.SetCurrentTask(task);
        return task;
    }

    SampleBattleFixture m_battle;
    std::vector<ScenTask*> m_tasks;
};

MovingBattle& Battle() {
    static MovingBattle battle;
    return battle;
}

// Whether every force found a route of the type.
bool PlanAll(int32_t routeType) {
    bool found = true;
    for (ScenTask* task : Battle().GetTasks()) {
        task->SetRouteType(routeType);
        task->PlanRoute();
        found = found && task->HasRoute();
    }
    return found;
}

void BM_PlanRoute(benchmark::State& state) {
    const std::vector<ScenTask*>& tasks = Battle().GetTasks();
    if (!PlanAll(static_cast<int32_t>(state.range(0)))) {
        state.SkipWithError("a force found no way across");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        ScenTask* task = tasks[next++ % tasks.size()];
        task->PlanRoute();
        benchmark::DoNotOptimize(task->HasRoute());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlanRoute)
    ->ArgName("routeType")
    ->Arg(kRouteQuickest)
    ->Arg(kRouteCovered)
    ->Arg(kRouteAvoidance)
    ->Arg(kRouteSafest)
    ->Arg(kRouteShortest);

// The step is worked out and not taken, so every minute starts from the same place.
void BM_MinuteStep(benchmark::State& state) {
    const std::vector<ScenTask*>& tasks = Battle().GetTasks();
    if (!PlanAll(kRouteQuickest)) {
        state.SkipWithError("a force found no way across");
        return;
    }
    size_t next = 0;
    int32_t code = 0;
    CKepPtr<ScenCrossingPoint> crossing;
    for (auto _ : state) {
        ScenTask* task = tasks[next++ % tasks.size()];
        benchmark::DoNotOptimize(task->GetRoute().NextMove(code, crossing));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MinuteStep);
} // namespace

BENCHMARK_MAIN();
