// What combat and the staff AI ask of forces many times a minute: the weapons of a force that
// fire this minute.
#include "data/estab/EstabWeapon.h"
#include "scenario/forces/ScenCombatLists.h"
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
} // namespace

BENCHMARK_MAIN();
