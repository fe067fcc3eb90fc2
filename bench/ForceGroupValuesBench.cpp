// What combat and the staff AI ask of forces many times a minute: the weapons of a force that
// fire this minute, and the summed values of a side's top group.
#include "bench/ForceTree.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {
// A rifle company of average troops: 500 rifles that need not deploy, in one line.
void BM_BuildFiringWeaponList(benchmark::State& state) {
    ScenarioFixture fixture;
    auto* rifle = fixture.AddEstab<EstabWeapon>();
    rifle->SetWeaponFigures({.weaponType = kWeaponSmallArm});
    EstabFireEntry personnel = rifle->GetFireEntry(kFireAntiPersonnel);
    personnel.steps[0].range = 400;
    rifle->SetFireEntry(kFireAntiPersonnel, personnel);
    ScenRealForce* company = fixture.AddForce(fixture.AddTemplate({}), 500);
    company->AddEquipment(ScenUnitEquipment(rifle, 500));
    std::vector<FiringWeaponLine> list;
    for (auto _ : state) {
        list.clear();
        company->BuildFiringWeaponList(list, CKepFloat(1));
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_BuildFiringWeaponList);

// Every force an infantry unit at two-thirds strength with fire at every band, so that each member
// takes the whole template path of the sum.
void BM_RecomputeTopGroupValues(benchmark::State& state) {
    ScenarioFixture fixture;
    EstabForce* infantry = fixture.AddTemplate({.combatClass = kCombatLine, .personnel = 150});
    EstabFireValueRow row;
    row.soft = {40, 30, 21, 10, 5, 3, 2, 1};
    row.hard = {8, 6, 4, 2, 1, 0, 0, 0};
    infantry->SetFireValues(0, row);
    infantry->SetFireValues(1, row);
    auto* side = fixture.Add<ScenSide>();
    side->SetTopForce(BuildForceTree(fixture.GetScenarioDatabase(), infantry, 100));
    ScenForceGroup group;
    group.SetSubjectFromForce(*side);
    for (auto _ : state)
        benchmark::DoNotOptimize(group.GetValues(true));
    state.counters["members"] = group.GetValues()->unitCount;
}
BENCHMARK(BM_RecomputeTopGroupValues)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
