// The headless driver's game minute on a battle of 200 forces that hold their ground: every force
// runs its task event and the scheduler's pass once a minute, cut into the sub-steps that 200 forces
// give. The engine's own share of a game minute, before the staff's planning takes its part.
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tools/run_scenario/HeadlessGameLoop.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr int32_t kForces = 200;
// Long enough that no run of the benchmark reaches the end.
const KSDuration kLength(365 * 24 * 60);

// The fixture battle, with companies added under each side's headquarters, in rows behind its
// line, until the battle has the forces asked for; started.
class HoldingBattle {
public:
    explicit HoldingBattle(int32_t forces) {
        ScenScenario& root = m_battle.GetRoot();
        root.SetEndTime(root.GetStartTime() + kLength);
        AddCompanies(forces - GetScenarioDatabase().GetObjectCount(ScenRealForce::kClassID));
        m_battle.Open();
        KSRandom::Seed(1);
        root.StartGame();
    }

    ScenScenario& GetRoot() const { return m_battle.GetRoot(); }
    CKepDatabase& GetScenarioDatabase() { return m_battle.GetScenarioDatabase(); }

private:
    void AddCompanies(int32_t count) {
        std::vector<ScenSide*> sides;
        for (const CKepIDPtr<ScenSide>& side : GetRoot().GetSides())
            sides.push_back(side.Get());
        for (int32_t index = 0; index < count; ++index)
            AddCompany(*sides[index % sides.size()], index / static_cast<int32_t>(sides.size()));
    }

    // A copy of the side's first company, the row-th behind it.
    void AddCompany(ScenSide& side, int32_t row) {
        ScenRealForce* headquarters = side.GetTopForce();
        const ScenRealForce* model = headquarters->GetSubUnits().front().Get();
        auto* force = new ScenRealForce;
        GetScenarioDatabase().Add(force);
        force->SetEstabForce(model->GetEstabForce());
        force->SetName("Company " + std::to_string(row + 1));
        force->SetSide(&side);
        force->SetMapStatus(kMapStatusOnMap);
        const KSPoint<int32_t> front = model->GetLocation();
        const int32_t back = headquarters->GetLocation().GetX() < front.GetX() ? -1 : 1;
        force->SetLocation(KSPoint<int32_t>(front.GetX() + back * (row % 10) * 100, 500 + (row / 10) * 300));
        force->SetFacing(model->GetFacing());
        force->SetCount(model->GetCount());
        force->InitFromEstab();
        side.AddForce(force);
        headquarters->TransferSubUnit(force, true);
        force->SetSuperior(headquarters);
    }

    SampleBattleFixture m_battle;
};

void BM_HoldingBattleMinute(benchmark::State& state) {
    HoldingBattle battle(kForces);
    std::ostringstream warnings;
    HeadlessGameLoop loop(battle.GetRoot(), battle.GetScenarioDatabase(), warnings);
    for (auto _ : state)
        loop.PlayMinute();
    state.counters["forces"] = battle.GetScenarioDatabase().GetObjectCount(ScenRealForce::kClassID);
    state.counters["sub-steps"] = loop.GetStepsPerMinute();
    state.counters["events/minute"] =
        static_cast<double>(loop.GetEventsRun()) / static_cast<double>(state.iterations());
    state.counters["game minutes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HoldingBattleMinute)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
