// The formation build the plan pass runs for every task of an HQ: one build of each layout type for
// a division-sized group of the sample establishment on a Defend task, which searches no route.
#include "ai/planning/FormationType.h"
#include "bench/DivisionOnTheMap.h"

#include <benchmark/benchmark.h>

namespace {
void BM_BuildFormation(benchmark::State& state) {
    ScenTask* task = Division().GetTask();
    if (!task) {
        state.SkipWithError("the sample establishment has no headquarters or line template");
        return;
    }
    task->SetFormationType(static_cast<int32_t>(state.range(0)));
    ScenForceFormation& formation = *task->GetFormation();
    for (auto _ : state) {
        formation.Build(*task);
        benchmark::DoNotOptimize(formation.GetDepth());
    }
    state.SetLabel(kFormationTypeNames[static_cast<int32_t>(state.range(0))]);
}
BENCHMARK(BM_BuildFormation)
    ->DenseRange(kFormationRoadColumn, kFormationInSitu)
    ->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
