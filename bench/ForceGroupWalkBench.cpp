// The force-tree walk over a side's top group: 600 forces, six levels from the top force down, every
// one a member, each visited once.
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr int32_t kForces = 600;
constexpr int32_t kLevels = 6;
constexpr int32_t kSubUnitsEach = 4;

class CountUnits : public ForceGroupProcessFunction {
public:
    bool operator()(ScenRealForce*, ScenRealForce*, int32_t) override {
        ++count;
        return false;
    }

    int32_t count = 0;
};

// Four sub-units under each force, level by level, until there are 600.
ScenRealForce* BuildTree(CKepDatabase& database) {
    std::vector<ScenRealForce*> level{new ScenRealForce};
    database.Add(level.front());
    ScenRealForce* top = level.front();
    int32_t forces = 1;
    for (int32_t depth = 1; depth < kLevels && forces < kForces; ++depth) {
        std::vector<ScenRealForce*> below;
        for (ScenRealForce* parent : level) {
            for (int32_t index = 0; index < kSubUnitsEach && forces < kForces; ++index, ++forces) {
                auto* subUnit = new ScenRealForce;
                database.Add(subUnit);
                subUnit->SetMapStatus(kMapStatusOnMap);
                parent->TransferSubUnit(subUnit, false);
                below.push_back(subUnit);
            }
        }
        level = below;
    }
    top->SetMapStatus(kMapStatusOnMap);
    return top;
}

void BM_WalkTopGroup(benchmark::State& state) {
    CKepDatabase database;
    database.Add(new ScenScenario);
    auto* side = new ScenSide;
    database.Add(side);
    side->SetTopForce(BuildTree(database));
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
