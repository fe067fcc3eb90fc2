// The force-tree walk over a side's top group: 600 forces, six levels from the top force down, every
// one a member, each visited once.
#include "bench/ForceTree.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenForceGroup.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {
class CountUnits : public ForceGroupProcessFunction {
public:
    bool operator()(ScenRealForce*, ScenRealForce*, int32_t) override {
        ++count;
        return false;
    }

    int32_t count = 0;
};

void BM_WalkTopGroup(benchmark::State& state) {
    CKepDatabase database;
    database.Add(new ScenScenario);
    auto* side = new ScenSide;
    database.Add(side);
    side->SetTopForce(BuildForceTree(database));
    ScenForceGroup group;
    group.SetSubjectFromForce(*side);
    CountUnits visitor;
    for (auto _ : state) {
        visitor.count = 0;
        ForceGroupWalk(group, visitor, false, nullptr);
        benchmark::DoNotOptimize(visitor.count);
    }
    state.counters["visited"] = visitor.count;
}
BENCHMARK(BM_WalkTopGroup)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
