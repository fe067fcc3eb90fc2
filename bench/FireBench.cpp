// A minute of direct fire of an infantry battalion (about 500 men with rifles, machine guns,
// mortars and anti-tank guns) at a tank company and at an infantry company on the fixture map: the
// fire event's own action under the battalion's Fire task, without the task's pass that follows
// every task event. The target's men and equipment are made up before each minute, so every minute
// is fought at strength.
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <benchmark/benchmark.h>

namespace {
// The fire event whose action the benchmark runs on its own.
class FireMinute : public ScenFireEvent {
public:
    using ScenFireEvent::Perform;
};

// Holds one battalion and two possible targets, of which each FireAt call engages one. The
// weapons, forces and event are made once, and only strengths and ammunition are set again between
// minutes.
class FireBattle {
public:
    // The ammunition comes first because the weapons refer to it, and the weapons and the tank
    // come before the forces that carry them.
    FireBattle() : m_inUse(m_fixture.GetRoot(), m_terrain.GetMap()) {
        m_rounds = m_fixture.AddEstab<EstabAmmo>();
        m_shells = m_fixture.AddEstab<EstabAmmo>();
        m_bombs = m_fixture.AddEstab<EstabAmmo>();
        EstabWeapon* rifle = AddWeapon(kWeaponSmallArm, 1, kFireAntiPersonnel, 600, 1229, 0, 4, m_rounds);
        EstabWeapon* machineGun =
            AddWeapon(kWeaponSmallArm, 2, kFireAntiPersonnel, 1000, 2458, 0, 20, m_rounds);
        EstabWeapon* mortar = AddWeapon(kWeaponMortar, 3, kFireAntiPersonnel, 2000, 3072, 0, 4, m_bombs);
        // This is the only weapon with any penetration: 80, against armour values of 100, 60, 40
        // and 20 on the tank.
        EstabWeapon* antiTank = AddWeapon(kWeaponGun, 4, kFireAntiArmour, 800, 2048, 80, 3, m_shells);
        m_tank = m_fixture.AddVehicle(kVehicleTank);
        EstabVehicle::VehicleFigures armour = m_tank->GetVehicleFigures();
        armour.armour = {CKepFloat(100), CKepFloat(60), CKepFloat(40), CKepFloat(20)};
        m_tank->SetVehicleFigures(armour);
        m_rifle = rifle;
        auto* ours = m_fixture.Add<ScenSide>();
        auto* theirs = m_fixture.Add<ScenSide>();
        ours->SetEnemySide(theirs);
        theirs->SetEnemySide(ours);
        // With 500 men the battalion gets no equipment from AddForce, so its weapons are added
        // here.
        m_battalion = AddForce(500, kTargetSoft, ours, TerrainFixtureMap::CellCentre(2, 5));
        for (const auto& [weapon, quantity] :
             {std::pair{rifle, 420}, std::pair{machineGun, 27}, std::pair{mortar, 6}, std::pair{antiTank, 4}})
            m_battalion->AddEquipment(ScenUnitEquipment(weapon, quantity));
        // Both targets stand at the same cell centre, so the two benchmarks fire over the same
        // distance.
        m_tanks = AddForce(40, kTargetHard, theirs, TerrainFixtureMap::CellCentre(8, 5));
        m_infantry = AddForce(120, kTargetSoft, theirs, TerrainFixtureMap::CellCentre(8, 5));
        m_infantry->SetCount(120);
        m_event = m_fixture.Add<FireMinute>();
        // The event is attached to a Fire task of the battalion, which must therefore exist by
        // now.
        m_event->AttachToForce(*m_fixture.AddTask(kTaskFire, m_battalion));
    }

    // One minute of the battalion's fire at the target, made up to strength first.
    void FireAt(ScenRealForce& target) {
        // Each minute starts with the same large stock, so firing in earlier minutes cannot leave
        // the battalion short. Its men and equipment are not set again here.
        m_battalion->SetAmmoValue(m_rounds, 1000000);
        m_battalion->SetAmmoValue(m_shells, 1000000);
        m_battalion->SetAmmoValue(m_bombs, 1000000);
        // The target is told apart by its address, and these numbers repeat those given to
        // AddForce, so both places must change together.
        target.SetCount(&target == m_tanks ? 40 : 120);
        target.SetEquipmentValue(m_tank, 10);
        target.SetEquipmentValue(m_rifle, 110);
        // The target and aim point must be set before Perform, which takes no arguments.
        m_event->SetTarget(&target);
        m_event->SetAimPoint(target.GetLocation());
        m_event->Perform();
    }

    ScenRealForce& GetTanks() { return *m_tanks; }
    ScenRealForce& GetInfantry() { return *m_infantry; }

private:
    // Gives every range step the same range, effect and penetration, and all three rates of fire
    // the same shots. The rifle, for instance, has range 600, raw effect 1229 and 4 shots
    // throughout. The effect is a raw fixed-point value, unlike the penetration and shots, which
    // are converted from whole numbers.
    EstabWeapon* AddWeapon(int32_t type, int32_t crew, int32_t mode, int32_t range, int32_t effect,
                           int32_t penetration, int32_t shots, EstabAmmo* ammo) {
        EstabWeapon* weapon = m_fixture.AddWeapon(type);
        // The figures and the fire entry are changed in local copies, so they take effect only
        // once they are set back on the weapon.
        EstabEquipment::Figures figures = weapon->GetFigures();
        figures.crew = crew;
        weapon->SetFigures(figures);
        EstabFireEntry entry = weapon->GetFireEntry(mode);
        entry.ammo = ammo;
        entry.ratesOfFire = {CKepFloat(shots), CKepFloat(shots), CKepFloat(shots)};
        for (EstabRangeStep& step : entry.steps)
            step = {range, CKepFloat::FromRaw(effect), CKepFloat(penetration)};
        weapon->SetFireEntry(mode, entry);
        return weapon;
    }

    ScenRealForce* AddForce(int32_t men, int32_t targetClass, ScenSide* side, const KSPoint<int32_t>& at) {
        EstabForce::Figures figures;
        figures.personnel = men;
        figures.targetClass = targetClass;
        ScenRealForce* force = m_fixture.AddForce(m_fixture.AddTemplate(figures), men);
        // The side is recorded on the force and the force on the side, so that each can be reached
        // from the other.
        force->SetSide(side);
        side->AddForce(force);
        force->SetLocation(at);
        // All three kinds start at zero; FireAt fills them for the battalion only.
        force->AddAmmo(ScenUnitAmmo(m_rounds, 0));
        force->AddAmmo(ScenUnitAmmo(m_shells, 0));
        force->AddAmmo(ScenUnitAmmo(m_bombs, 0));
        // A hard target gets 10 tanks and a soft one below 500 men gets 110 rifles, so the 120-man
        // company is armed here and the battalion is not.
        if (targetClass == kTargetHard)
            force->AddEquipment(ScenUnitEquipment(m_tank, 10));
        else if (men < 500)
            force->AddEquipment(ScenUnitEquipment(m_rifle, 110));
        return force;
    }

    ScenarioFixture m_fixture;
    TerrainFixtureMap m_terrain;
    // Built from the fixture's root and the terrain's map, so it must stay declared after both; it
    // is then also destroyed before them.
    ScopedScenarioMap m_inUse;
    EstabAmmo* m_rounds = nullptr;
    EstabAmmo* m_shells = nullptr;
    EstabAmmo* m_bombs = nullptr;
    EstabVehicle* m_tank = nullptr;
    EstabWeapon* m_rifle = nullptr;
    ScenRealForce* m_battalion = nullptr;
    ScenRealForce* m_tanks = nullptr;
    ScenRealForce* m_infantry = nullptr;
    FireMinute* m_event = nullptr;
};

// A battle of its own for each call keeps the state left by one run out of the next.
void BM_BattalionFiresAtTankCompany(benchmark::State& state) {
    FireBattle battle;
    for (auto _ : state)
        battle.FireAt(battle.GetTanks());
    // One item is one minute of fire, so the reported rate is battle minutes per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattalionFiresAtTankCompany);

// Differs from the tank benchmark only in the target, so the two times can be compared directly.
void BM_BattalionFiresAtInfantryCompany(benchmark::State& state) {
    FireBattle battle;
    for (auto _ : state)
        battle.FireAt(battle.GetInfantry());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattalionFiresAtInfantryCompany);
} // namespace

BENCHMARK_MAIN();
