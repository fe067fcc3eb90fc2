// The intelligence picture of the fixture battle (sample map, 100 m terrain cells, 300 m grid
// cells), its order of battle filled up to about 100 forces by copies of its companies spread
// around them: the fire-reach stamp of one enemy record, from a place stamped from before and from a
// new one, one game minute of stamping for both sides with the sides' minute passes, and one of
// every force looking for the enemy; a cell chosen for a force on each bank of the river.
#include "ai/planning/ScenPlanScheduling.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/GridAreaAccumulator.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/fixtures/IntelBattle.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tests/fixtures/SampleIntelBattle.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
using Battle = SampleIntelBattle;

Battle& TheBattle() {
    static Battle battle;
    return battle;
}

void BM_AccumulateOneRecord(benchmark::State& state) {
    Battle& battle = TheBattle();
    ScenSide& side = battle.intel->GetSide(0);
    ScenIntelEnemyForce& record = *side.GetKnownEnemies().front().Get();
    ScenSideIntel& grid = side.GetWorkIntel();
    for (auto _ : state) {
        GridAreaAccumulator::Instance().Accumulate(grid, record);
        grid.Clear();
    }
}
BENCHMARK(BM_AccumulateOneRecord);

// The same stamp from a place never stamped from before: the ground and the sight worked out anew.
void BM_AccumulateOneRecordAfresh(benchmark::State& state) {
    Battle& battle = TheBattle();
    ScenSide& side = battle.intel->GetSide(0);
    ScenIntelEnemyForce& record = *side.GetKnownEnemies().front().Get();
    ScenSideIntel& grid = side.GetWorkIntel();
    GridAreaAccumulator& accumulator = GridAreaAccumulator::Instance();
    for (auto _ : state) {
        accumulator.ForgetPlans();
        accumulator.Accumulate(grid, record);
        grid.Clear();
    }
}
BENCHMARK(BM_AccumulateOneRecordAfresh);

void BM_StampOneMinute(benchmark::State& state) {
    Battle& battle = TheBattle();
    ScenScenario& root = battle.fixture.GetRoot();
    for (auto _ : state) {
        battle.intel->StampForces();
        for (const CKepIDPtr<ScenSide>& side : root.GetSides())
            side->MinuteUpdate();
    }
    size_t forces = 0;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides())
        forces += side->GetForces().size();
    state.counters["forces"] = static_cast<double>(forces);
}
BENCHMARK(BM_StampOneMinute)->Unit(benchmark::kMillisecond);

// Every force on the map of both sides looking around for the enemy once, as each does at the
// start of its task's pass, a minute after the last look: this minute's sightings are not made yet.
void BM_LookOutOneMinute(benchmark::State& state) {
    Battle& battle = TheBattle();
    ScenScenario& root = battle.fixture.GetRoot();
    std::vector<ScenRealForce*> placed;
    for (int32_t side = 0; side < 2; ++side)
        for (const CKepIDPtr<ScenRealForce>& force : battle.intel->GetSide(side).GetForces())
            if (force->IsOnMap())
                placed.push_back(force.Get());
    for (auto _ : state) {
        state.PauseTiming();
        root.SetCurrentTime(root.GetCurrentTime() + KSDuration(1));
        state.ResumeTiming();
        for (ScenRealForce* force : placed)
            force->GetPlanScheduling().CheckEnemyIntel();
    }
    state.counters["forces"] = static_cast<double>(placed.size());
}
BENCHMARK(BM_LookOutOneMinute)->Unit(benchmark::kMillisecond);

// The first force on the map of each side, each on its own bank of the river, choosing a cell
// within 3000 m of its place; the argument turns the grid search on.
void BM_ChooseCell(benchmark::State& state) {
    Battle& battle = TheBattle();
    std::vector<const ScenRealForce*> placed;
    for (int32_t side = 0; side < 2; ++side)
        for (const CKepIDPtr<ScenRealForce>& force : battle.intel->GetSide(side).GetForces())
            if (force->IsOnMap()) {
                placed.push_back(force.Get());
                break;
            }
    const bool gridSearch = state.range(0) != 0;
    size_t next = 0;
    for (auto _ : state) {
        const ScenRealForce& force = *placed[next++ % placed.size()];
        GridLoc out;
        force.GetSideIntel()->ChooseCell(out, 3000, force, nullptr, false, 0, kNullLocation, gridSearch);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ChooseCell)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
