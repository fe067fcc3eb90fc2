// The headless driver's game minute on a battle of 200 forces that hold their ground: every force
// runs its task event and the scheduler's pass once a minute, cut into the sub-steps that 200 forces
// give. The engine's own share of a game minute, before the staff's planning takes its part.
#include "data/map/Map.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenHeadlessDocument.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "tools/run_scenario/HeadlessGameLoop.h"
#include "tools/sample/SampleEstablishment.h"
#include "tools/sample/SampleMap.h"
#include "tools/sample/SampleScenario.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
constexpr int32_t kForces = 200;
// Long enough that no run of the benchmark reaches the end.
const KSDuration kLength(365 * 24 * 60);

// The fixture battle on the sample map, with companies added under each side's headquarters, in
// rows behind its line, until the battle has the forces asked for.
class HoldingBattle {
public:
    explicit HoldingBattle(int32_t forces)
        : m_map((BuildSampleEstablishment(m_establishment), BuildSampleMap(m_mapDatabase))),
          m_document(&m_establishment, &m_mapDatabase),
          m_root(BuildFixtureScenario(m_scenario, m_establishment, *m_map)) {
        if (!BuildSampleTerrain(*m_map, kSampleCellSize))
            throw std::runtime_error("the sample map's terrain cannot be built");
        m_root->SetEndTime(m_root->GetStartTime() + kLength);
        AddCompanies(forces - m_scenario.GetObjectCount(ScenRealForce::kClassID));
        m_root->SetMap(m_map);
        m_root->FitToEstablishment(m_establishment);
        m_root->ComputeFireValueScale();
        KSRandom::Seed(1);
        m_root->StartGame();
    }

    ~HoldingBattle() { m_root->SetMap(nullptr); }
    HoldingBattle(const HoldingBattle&) = delete;
    HoldingBattle& operator=(const HoldingBattle&) = delete;

    ScenScenario& GetRoot() const { return *m_root; }
    CKepDatabase& GetScenarioDatabase() { return m_scenario; }

private:
    void AddCompanies(int32_t count) {
        std::vector<ScenSide*> sides;
        for (const CKepIDPtr<ScenSide>& side : m_root->GetSides())
            sides.push_back(side.Get());
        for (int32_t index = 0; index < count; ++index)
            AddCompany(*sides[index % sides.size()], index / static_cast<int32_t>(sides.size()));
    }

    // A copy of the side's first company, the row-th behind it.
    void AddCompany(ScenSide& side, int32_t row) {
        ScenRealForce* headquarters = side.GetTopForce();
        const ScenRealForce* model = headquarters->GetSubUnits().front().Get();
        auto* force = new ScenRealForce;
        m_scenario.Add(force);
        force->SetEstabForce(model->GetEstabForce());
        force->SetName("Company " + std::to_string(row + 1));
        force->SetSide(&side);
        force->SetMapStatus(kMapStatusOnMap);
        const KSPoint<int32_t> front = model->GetLocation();
        const int32_t back = headquarters->GetLocation().GetX() < front.GetX() ? -1 : 1;
        force->SetLocation(KSPoint<int32_t>(front.GetX() + back * (row % 10) * 200, 1000 + (row / 10) * 400));
        force->SetFacing(model->GetFacing());
        force->SetCount(model->GetCount());
        force->InitFromEstab();
        side.AddForce(force);
        headquarters->TransferSubUnit(force, true);
        force->SetSuperior(headquarters);
    }

    CKepDatabase m_establishment;
    CKepDatabase m_mapDatabase;
    Map* m_map;
    ScenHeadlessDocument m_document;
    CKepDatabase m_scenario;
    ScenScenario* m_root;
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
