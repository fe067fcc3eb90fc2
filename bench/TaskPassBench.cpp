// The staff's per-task pass, which every task event of every force runs: the sample battle played
// to minute 120, then the pass run for each force's current task in turn. Reported per pass.
#include "ai/planning/ScenPlanScheduling.h"
#include "bench/PlayedSampleRun.h"
#include "data/estab/EstabLoops.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kMinutesBefore = 120;
constexpr int32_t kSeed = 7;

void BM_TaskPass(benchmark::State& state) {
    std::string error;
    // Opening and playing the battle comes before the timed loop, so its cost stays out of the
    // figure, though it is paid again each time the library calls this function.
    std::unique_ptr<ScenarioRun> run = OpenPlayedSampleRun(kSeed, kMinutesBefore, error);
    if (!run) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Plain pointers to forces stored in the run's database, so the run has to stay open until the
    // loop ends.
    std::vector<ScenRealForce*> forces;
    ForEachStored<ScenRealForce>(&run->GetScenarioDatabase(), ScenRealForce::kClassID,
                                 [&forces](ScenRealForce& force) {
                                     if (force.IsOnMap() && force.GetCurrentTask())
                                         forces.push_back(&force);
                                 });
    // An empty list must stop here: the loop indexes it and takes a remainder by its size.
    if (forces.empty()) {
        state.SkipWithError("no force holds a task");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        ScenRealForce& force = *forces[next];
        // The task is fetched afresh each time, since the filter above only vouched for it before
        // the first pass.
        if (ScenTask* task = force.GetCurrentTask())
            force.GetPlanScheduling().Update(*task);
        // Wraps round: with 3 forces the index goes 0, 1, 2, 0.
        next = (next + 1) % forces.size();
    }
    state.counters["forces"] = static_cast<double>(forces.size());
    // kIsRate divides the iteration count by the measured time: 50000 iterations in 2 s give
    // 25000.
    state.counters["passes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TaskPass)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
