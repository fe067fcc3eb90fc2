// The checksum a joining machine computes of a scenario file to find the host's, and the memory copy
// every sent order passes through: a send-orders action of a hundred game tasks.
#include "game/GameTask.h"
#include "network/actions/GNPlayerAction.h"
#include "network/messages/NetArchive.h"
#include "network/setup/GNFileSpec.h"
#include "scenario/forces/TaskType.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::string kSampleScenario = std::string(CORVANE_DATA_DIR) + "/Scenarios/Sample.crs";

void ChecksumOfTheSampleScenario(benchmark::State& state) {
    CRC17 checksum;
    uint32_t size = 0;
    for (auto _ : state) {
        checksum.Compute(kSampleScenario, size);
        benchmark::DoNotOptimize(checksum.sums.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(ChecksumOfTheSampleScenario)->Unit(benchmark::kMicrosecond);

void CopyOfASendOrdersActionOfAHundredTasks(benchmark::State& state) {
    GNSendOrdersAction action;
    for (int32_t task = 0; task < 100; ++task)
        action.GetPlan().NewTask(kTaskMove, {1000 + 500 * task, 2000 + 300 * task});
    for (auto _ : state) {
        CPtr<NetMessage> copy = CopyMessageThroughMemory(action);
        benchmark::DoNotOptimize(copy.Get());
    }
    state.counters["tasks"] = static_cast<double>(action.GetPlan().GetTasks().size());
}
BENCHMARK(CopyOfASendOrdersActionOfAHundredTasks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
