// The position choice the planners make for every formation slot and support position: one search
// around a point of the sample map for a gun battery alone, whose reach and lack of sub-units give
// the widest search the choice makes (500 m and a quarter of its front), with the guns' extra
// checks of roads and friends on every cell.
#include "ai/planning/Positions.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {
const KSPoint<int32_t> kPoint{4000, 3500};

class BatteryOnTheMap {
public:
    BatteryOnTheMap() {
        m_battle.Open();
        EstabForce* guns = nullptr;
        ForEachStored<EstabForce>(&m_battle.GetEstablishment(), EstabForce::kClassID, [&](EstabForce& estab) {
            if (!guns && estab.GetFigures().branch == kBranchArtillery)
                guns = &estab;
        });
        if (!guns)
            return;
        auto* battery = Add(new ScenRealForce);
        battery->SetEstabForce(guns);
        battery->SetCount(guns->GetFigures().personnel);
        battery->SetMapStatus(kMapStatusOnMap);
        battery->SetLocation(kPoint);
        if (!m_battle.GetRoot().GetSides().empty())
            battery->SetSide(m_battle.GetRoot().GetSides().front().Get());
        m_group = Add(new ScenForceGroup);
        m_group->SetForceAlone(battery);
    }

    ScenForceGroup* GetGroup() const { return m_group; }
    int32_t GetCellSize() const { return m_battle.GetRoot().GetTerrainTable()->GetCellSize(); }

private:
    template <class T>
    T* Add(T* object) {
        m_battle.GetScenarioDatabase().Add(object);
        return object;
    }

    SampleBattleFixture m_battle;
    ScenForceGroup* m_group = nullptr;
};

void BM_ChoosePositionNear(benchmark::State& state) {
    static BatteryOnTheMap battery;
    ScenForceGroup* group = battery.GetGroup();
    if (!group) {
        state.SkipWithError("the sample establishment has no artillery template");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ChoosePositionNear(kPoint, *group, 0, true));
    state.SetLabel("cell " + std::to_string(battery.GetCellSize()) + " m");
}
BENCHMARK(BM_ChoosePositionNear)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
