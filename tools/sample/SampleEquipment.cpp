/*
 * Builds both sides' equipment for the sample establishment: ammunition, weapons, vehicles and
 * radios are added to the given database and handed back as a SampleKit of pointers and ammunition
 * loads. Two constant tables hold what differs between the sides, and one builder holds the
 * figures they share, so both kits have the same pieces. Each piece goes through small helpers
 * that add it by name, set its general figures, then set those of its own kind. Ammunition comes
 * before the weapon that fires it, and weapons before the tank that mounts them, because later
 * steps take pointers from earlier ones.
 */
#include "tools/sample/SampleEquipment.h"

#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "tools/sample/SampleObjects.h"

#include <array>
#include <string>

namespace {
// The kit tables fill this by position, so the member order must stay: {"8mm Ball", 12, 1} is a 12
// gram round of type 1. Swapping the two numbers would still compile.
struct AmmoSpec {
    const char* name;
    // Grams per round.
    int32_t weight;
    // 1 small arms, 2 mortar bomb, 3 armour-piercing shot, 4 high-explosive shell, 5 smoke.
    int32_t typeCode;
};

// What sets one side's kit apart from the other's; the rest of a weapon's shape is common.
struct KitSpec {
    // Rifle and machine gun both fire this one.
    AmmoSpec ball;
    AmmoSpec mortarBomb;
    AmmoSpec smokeBomb;
    AmmoSpec antiTankShot;
    AmmoSpec antiTankShell;
    AmmoSpec fieldShell;
    AmmoSpec smokeShell;
    AmmoSpec tankShot;
    AmmoSpec tankShell;
    const char* rifle;
    const char* machineGun;
    const char* mortar;
    const char* antiTankGun;
    const char* fieldGun;
    const char* tankGun;
    const char* tank;
    const char* truck;
    const char* car;
    const char* fieldRadio;
    const char* commandRadio;
    // Longest range, which StepsUpTo divides evenly; mortarRange and fieldGunRange are used the
    // same way. The other weapons have their range steps written in the builder, alike for both
    // sides.
    int32_t rifleRange;
    int32_t mortarRange;
    // Penetration at the nearest range step. The builder sets the furthest step to 45 per cent of
    // it, and to 50 per cent for tankPenetration.
    double antiTankPenetration;
    int32_t fieldGunRange;
    // The weight of fieldShell again, in kilograms instead of grams: 14.8 goes with 14800 and 11.3
    // with 11300, so change the two together.
    double fieldShellWeight;
    double tankPenetration;
    // Goes through FixedArray, which takes exactly four values, so this compiles only while
    // kFaceCount is four.
    std::array<double, EstabVehicle::kFaceCount> tankArmour;
    // The first of the tank's four speeds; the other three are worked out as fractions of it in
    // BuildTank.
    double tankSpeed;
    int32_t truckCapacity;
};

// The named members must follow the order of their declaration in KitSpec. One left out would
// become zero, or a null name, without a compile error.
const KitSpec kAxisKit = {
    .ball = {"8mm Ball", 12, 1},
    .mortarBomb = {"81mm Mortar Bomb", 3300, 2},
    .smokeBomb = {"81mm Smoke Bomb", 3500, 5},
    .antiTankShot = {"45mm AP Shot", 1400, 3},
    .antiTankShell = {"45mm HE Shell", 1300, 4},
    .fieldShell = {"105mm HE Shell", 14800, 4},
    .smokeShell = {"105mm Smoke Shell", 14000, 5},
    .tankShot = {"60mm AP Shot", 2900, 3},
    .tankShell = {"60mm HE Shell", 2700, 4},
    .rifle = "Kessler M30 Rifle",
    .machineGun = "Kessler M33 Machine Gun",
    .mortar = "Orm 81mm Mortar",
    .antiTankGun = "Orm 45mm Anti-Tank Gun",
    .fieldGun = "Orm 105mm Field Gun",
    .tankGun = "Tarn 60mm Tank Gun",
    .tank = "Tarn IV Medium Tank",
    .truck = "Halde 3-ton Truck",
    .car = "Halde Staff Car",
    .fieldRadio = "Kessler R4 Field Radio",
    .commandRadio = "Kessler R9 Command Radio",
    .rifleRange = 800,
    .mortarRange = 2700,
    .antiTankPenetration = 58.0,
    .fieldGunRange = 10500,
    .fieldShellWeight = 14.8,
    .tankPenetration = 70.0,
    .tankArmour = {60.0, 30.0, 20.0, 12.0},
    .tankSpeed = 38.0,
    .truckCapacity = 16,
};

// Neither side leads in everything: this rifle reaches 900 against 800, but the mortar 2500
// against 2700.
const KitSpec kCoalitionKit = {
    .ball = {"7.7mm Ball", 11, 1},
    .mortarBomb = {"3-inch Mortar Bomb", 4500, 2},
    .smokeBomb = {"3-inch Smoke Bomb", 4600, 5},
    .antiTankShot = {"40mm AP Shot", 1100, 3},
    .antiTankShell = {"40mm HE Shell", 1000, 4},
    .fieldShell = {"95mm HE Shell", 11300, 4},
    .smokeShell = {"95mm Smoke Shell", 11000, 5},
    .tankShot = {"57mm AP Shot", 2800, 3},
    .tankShell = {"57mm HE Shell", 2700, 4},
    .rifle = "Pellam Mk II Rifle",
    .machineGun = "Pellam Light Machine Gun",
    .mortar = "Corbin 3-inch Mortar",
    .antiTankGun = "Corbin 40mm Anti-Tank Gun",
    .fieldGun = "Corbin 95mm Field Gun",
    .tankGun = "Warden 57mm Tank Gun",
    .tank = "Warden Mk III Cruiser Tank",
    .truck = "Dray 3-ton Lorry",
    .car = "Dray Light Car",
    .fieldRadio = "Corbin T7 Field Radio",
    .commandRadio = "Corbin T11 Command Radio",
    .rifleRange = 900,
    .mortarRange = 2500,
    .antiTankPenetration = 52.0,
    .fieldGunRange = 11500,
    .fieldShellWeight = 11.3,
    .tankPenetration = 75.0,
    .tankArmour = {50.0, 35.0, 25.0, 14.0},
    .tankSpeed = 45.0,
    .truckCapacity = 18,
};

// One kind of fire; effect and penetration fall in a straight line from the first step to the
// last.
struct FireSpec {
    // Also decides where the entry goes, since MakeWeapon passes it to SetFireEntry together with
    // the finished entry.
    int32_t fireType;
    // Several specs may point to one ammunition object, as three of the field gun's four do.
    EstabAmmo* ammo;
    std::array<double, EstabFireEntry::kRateCount> rates;
    std::array<int32_t, EstabFireEntry::kStepCount> ranges;
    double nearEffect;
    double farEffect;
    // From here on the members default to zero, so a spec names only those that apply: the rifle
    // gives no penetration, minimum range, burst radius or shell weight.
    double nearPenetration = 0.0;
    double farPenetration = 0.0;
    int32_t minimumRange = 0;
    int32_t burstRadius = 0;
    double shellWeight = 0.0;
};

struct EquipmentSpec {
    const char* name;
    const char* category;
    int32_t crew;
    // Weight, length, height and width.
    std::array<double, 4> size;
};

// Splits a longest range into equal steps, the last being exactly that range. Multiplying before
// dividing keeps the rounding loss below one unit at each step: with six steps, 800 gives 133,
// 266, 400, 533, 666 and 800, whereas dividing first would end at 798.
std::array<int32_t, EstabFireEntry::kStepCount> StepsUpTo(int32_t longest) {
    std::array<int32_t, EstabFireEntry::kStepCount> ranges{};
    for (size_t step = 0; step < ranges.size(); ++step)
        ranges[step] = longest * static_cast<int32_t>(step + 1) / static_cast<int32_t>(ranges.size());
    return ranges;
}

// Used by the anti-tank gun and the tank gun for both their kinds of fire. The spacing is uneven,
// closer at short range, which matters because MakeFireEntry grades its values by step number and
// not by distance.
constexpr std::array<int32_t, EstabFireEntry::kStepCount> kDirectFireSteps = {100, 250, 500, 750, 1000, 1500};

// The weight in grams is stored as ammoValue. Callers pass the returned pointer both to the fire
// entries and to AddLoad, so that a weapon's fire and its load name the same object.
EstabAmmo* MakeAmmo(CKepDatabase& database, const AmmoSpec& spec) {
    auto* ammo = AddSample<EstabAmmo>(database, spec.name);
    ammo->SetFigures({.ammoValue = spec.weight, .ammoTypeCode = spec.typeCode});
    return ammo;
}

EstabFireEntry MakeFireEntry(const FireSpec& spec) {
    EstabFireEntry entry;
    entry.fireType = spec.fireType;
    entry.ammo = spec.ammo;
    entry.minimumRange = spec.minimumRange;
    for (size_t rate = 0; rate < entry.ratesOfFire.size(); ++rate)
        entry.ratesOfFire[rate] = Fixed(spec.rates[rate]);
    entry.burstRadius = spec.burstRadius;
    entry.shellWeight = Fixed(spec.shellWeight);
    // The number of gaps, not of steps, so that the last step lands on the far values. There must
    // be at least two steps, as a single one would divide zero by zero.
    const double lastStep = static_cast<double>(entry.steps.size() - 1);
    for (size_t step = 0; step < entry.steps.size(); ++step) {
        // Runs from 0 at the first step to 1 at the last. With six steps, the Axis anti-tank gun's
        // penetration falls from 58 to 26.1 and its effect from 1.0 to 0.5, so the second step, at
        // range 250, has 0.2 here and gets 51.62 and 0.9.
        const double along = static_cast<double>(step) / lastStep;
        entry.steps[step] = {.range = spec.ranges[step],
                             .effect = Fixed(spec.nearEffect + (spec.farEffect - spec.nearEffect) * along),
                             .penetration = Fixed(spec.nearPenetration +
                                                  (spec.farPenetration - spec.nearPenetration) * along)};
    }
    return entry;
}

// The common first stage for weapons, vehicles and radios. T must accept the general equipment
// figures; the caller then sets the figures particular to its kind.
template <class T>
T* MakeEquipment(CKepDatabase& database, const EquipmentSpec& spec) {
    auto* equipment = AddSample<T>(database, spec.name);
    equipment->SetSecondText(spec.category);
    EstabEquipment::Figures figures;
    // The array is read as weight, length, height, width. Height comes before width, and a mix-up
    // would compile unnoticed.
    figures.size.weight = Fixed(spec.size[0]);
    figures.size.length = Fixed(spec.size[1]);
    figures.size.height = Fixed(spec.size[2]);
    figures.size.width = Fixed(spec.size[3]);
    figures.crew = spec.crew;
    // The same for every piece on both sides; a spec has no say in it.
    figures.reliability = Fixed(0.95);
    equipment->SetFigures(figures);
    return equipment;
}

EstabWeapon* MakeWeapon(CKepDatabase& database, const EquipmentSpec& spec, int32_t weaponType,
                        bool mustDeployToFire, const std::vector<FireSpec>& fire) {
    auto* weapon = MakeEquipment<EstabWeapon>(database, spec);
    weapon->SetWeaponFigures(
        {.weaponType = weaponType, .mustDeployToFire = mustDeployToFire ? uint8_t{1} : uint8_t{0}});
    // Entries are set by fire type, and each weapon built here lists a type no more than once.
    for (const FireSpec& kind : fire)
        weapon->SetFireEntry(kind.fireType, MakeFireEntry(kind));
    return weapon;
}

// Members the caller leaves out of the figures keep their defaults, as the tank does with
// troopCapacity and the truck with armour.
EstabVehicle* MakeVehicle(CKepDatabase& database, const EquipmentSpec& spec,
                          const EstabVehicle::VehicleFigures& figures) {
    auto* vehicle = MakeEquipment<EstabVehicle>(database, spec);
    vehicle->SetVehicleFigures(figures);
    return vehicle;
}

EstabRadio* MakeRadio(CKepDatabase& database, const EquipmentSpec& spec,
                      const EstabRadio::RadioFigures& figures) {
    auto* radio = MakeEquipment<EstabRadio>(database, spec);
    radio->SetRadioFigures(figures);
    return radio;
}

std::array<CKepFloat, 4> FixedArray(const std::array<double, 4>& values) {
    return {Fixed(values[0]), Fixed(values[1]), Fixed(values[2]), Fixed(values[3])};
}

// Fills one kit, step by step, in m_kit. It keeps references to both constructor arguments, so
// they must outlive it; the two kit tables last as long as the program.
class KitBuilder {
public:
    KitBuilder(CKepDatabase& database, const KitSpec& spec) : m_database(database), m_spec(spec) {}

    // The order matters: BuildVehicles mounts m_kit.machineGun on the tank, so BuildSmallArms must
    // have run. Call this once per builder, because a second call would go through every addition
    // again and append the loads twice.
    SampleKit Build() {
        BuildSmallArms();
        BuildSupportWeapons();
        BuildVehicles();
        BuildRadios();
        return m_kit;
    }

private:
    void BuildSmallArms() {
        EstabAmmo* ball = MakeAmmo(m_database, m_spec.ball);
        // With six steps the effect drops by 0.17 a step, so the Axis rifle goes from 1.0 at range
        // 133 to 0.15 at 800.
        m_kit.rifle =
            MakeWeapon(m_database, {m_spec.rifle, "Rifle", 1, {4.2, 1.1, 0.2, 0.1}}, kWeaponSmallArm, false,
                       {{.fireType = kFireAntiPersonnel,
                         .ammo = ball,
                         .rates = {2.0, 4.0, 6.0},
                         .ranges = StepsUpTo(m_spec.rifleRange),
                         .nearEffect = 1.0,
                         .farEffect = 0.15}});
        // The same ball and rates serve both kinds of fire, but the reach is 800 against aircraft
        // and 1400 against personnel.
        m_kit.machineGun = MakeWeapon(
            m_database, {m_spec.machineGun, "Machine gun", 2, {12.0, 1.2, 0.3, 0.2}}, kWeaponSmallArm, false,
            {{.fireType = kFireAntiAircraft,
              .ammo = ball,
              .rates = {20.0, 45.0, 90.0},
              .ranges = {100, 200, 300, 400, 600, 800},
              .nearEffect = 0.4,
              .farEffect = 0.05},
             {.fireType = kFireAntiPersonnel,
              .ammo = ball,
              .rates = {20.0, 45.0, 90.0},
              .ranges = {100, 250, 500, 800, 1100, 1400},
              .nearEffect = 1.0,
              .farEffect = 0.25}});
        AddLoad(m_kit.rifle, ball, 150);
        AddLoad(m_kit.machineGun, ball, 2500);
    }

    void BuildSupportWeapons() {
        BuildMortar();
        BuildAntiTankGun();
        BuildFieldGun();
    }

    void BuildMortar() {
        EstabAmmo* bomb = MakeAmmo(m_database, m_spec.mortarBomb);
        EstabAmmo* smoke = MakeAmmo(m_database, m_spec.smokeBomb);
        // Shared by bomb and smoke. For the Axis, 2700 in six steps gives 450, 900 and so on, so
        // even the first step lies beyond the minimum range of 100.
        const auto ranges = StepsUpTo(m_spec.mortarRange);
        m_kit.mortar =
            MakeWeapon(m_database, {m_spec.mortar, "Mortar", 3, {60.0, 1.2, 1.0, 0.5}}, kWeaponMortar, true,
                       {{.fireType = kFireBombard,
                         .ammo = bomb,
                         .rates = {2.0, 5.0, 10.0},
                         .ranges = ranges,
                         .nearEffect = 1.0,
                         .farEffect = 0.75,
                         .minimumRange = 100,
                         .burstRadius = 15,
                         .shellWeight = 3.5},
                        {.fireType = kFireSmoke,
                         .ammo = smoke,
                         .rates = {1.0, 3.0, 6.0},
                         .ranges = ranges,
                         .nearEffect = 0.8,
                         .farEffect = 0.6,
                         .minimumRange = 100,
                         .burstRadius = 25,
                         .shellWeight = 3.5}});
        AddLoad(m_kit.mortar, bomb, 60);
        AddLoad(m_kit.mortar, smoke, 12);
    }

    void BuildAntiTankGun() {
        EstabAmmo* shot = MakeAmmo(m_database, m_spec.antiTankShot);
        EstabAmmo* shell = MakeAmmo(m_database, m_spec.antiTankShell);
        const double penetration = m_spec.antiTankPenetration;
        m_kit.antiTankGun = MakeWeapon(
            m_database, {m_spec.antiTankGun, "Anti-tank gun", 4, {450.0, 3.2, 1.1, 1.6}}, kWeaponGun, true,
            {{.fireType = kFireAntiArmour,
              .ammo = shot,
              .rates = {4.0, 8.0, 12.0},
              .ranges = kDirectFireSteps,
              .nearEffect = 1.0,
              .farEffect = 0.5,
              .nearPenetration = penetration,
              .farPenetration = penetration * 0.45},
             {.fireType = kFireAntiPersonnel,
              .ammo = shell,
              .rates = {3.0, 6.0, 10.0},
              .ranges = kDirectFireSteps,
              .nearEffect = 0.5,
              .farEffect = 0.15,
              .burstRadius = 5,
              .shellWeight = 1.3}});
        AddLoad(m_kit.antiTankGun, shot, 40);
        AddLoad(m_kit.antiTankGun, shell, 20);
    }

    // One high-explosive shell serves anti-armour, anti-personnel and bombardment fire, and smoke
    // has its own, which is why four fire entries need only two loads.
    void BuildFieldGun() {
        EstabAmmo* shell = MakeAmmo(m_database, m_spec.fieldShell);
        EstabAmmo* smoke = MakeAmmo(m_database, m_spec.smokeShell);
        const double weight = m_spec.fieldShellWeight;
        // Bombardment and smoke reach as far as the side's own gun, while the direct steps below
        // stop at 3000 for both sides.
        const auto indirect = StepsUpTo(m_spec.fieldGunRange);
        const std::array<int32_t, EstabFireEntry::kStepCount> direct = {250, 500, 1000, 1500, 2000, 3000};
        m_kit.fieldGun = MakeWeapon(m_database, {m_spec.fieldGun, "Field gun", 6, {1900.0, 5.5, 1.8, 2.0}},
                                    kWeaponGun, true,
                                    {{.fireType = kFireAntiArmour,
                                      .ammo = shell,
                                      .rates = {2.0, 4.0, 6.0},
                                      .ranges = direct,
                                      .nearEffect = 0.7,
                                      .farEffect = 0.3,
                                      .nearPenetration = 45.0,
                                      .farPenetration = 20.0,
                                      .burstRadius = 30,
                                      .shellWeight = weight},
                                     {.fireType = kFireAntiPersonnel,
                                      .ammo = shell,
                                      .rates = {2.0, 4.0, 6.0},
                                      .ranges = direct,
                                      .nearEffect = 1.0,
                                      .farEffect = 0.5,
                                      .burstRadius = 30,
                                      .shellWeight = weight},
                                     {.fireType = kFireBombard,
                                      .ammo = shell,
                                      .rates = {1.0, 3.0, 6.0},
                                      .ranges = indirect,
                                      .nearEffect = 1.0,
                                      .farEffect = 0.8,
                                      .minimumRange = 500,
                                      .burstRadius = 35,
                                      .shellWeight = weight},
                                     {.fireType = kFireSmoke,
                                      .ammo = smoke,
                                      .rates = {1.0, 2.0, 4.0},
                                      .ranges = indirect,
                                      .nearEffect = 0.9,
                                      .farEffect = 0.7,
                                      .minimumRange = 500,
                                      .burstRadius = 50,
                                      .shellWeight = weight}});
        AddLoad(m_kit.fieldGun, shell, 150);
        AddLoad(m_kit.fieldGun, smoke, 20);
    }

    void BuildVehicles() {
        BuildTank();
        m_kit.truck = MakeVehicle(m_database, {m_spec.truck, "Truck", 1, {3500.0, 6.5, 2.7, 2.2}},
                                  {.vehicleType = kVehicleTruck,
                                   .speeds = FixedArray({60.0, 40.0, 30.0, 15.0}),
                                   .vehicleValues3To4 = {Fixed(9.0), Fixed(6.0)},
                                   .troopCapacity = m_spec.truckCapacity,
                                   .openTop = 1});
        m_kit.car = MakeVehicle(m_database, {m_spec.car, "Car", 1, {1400.0, 4.2, 1.6, 1.7}},
                                {.vehicleType = kVehicleCar,
                                 .speeds = FixedArray({80.0, 50.0, 40.0, 20.0}),
                                 .vehicleValues3To4 = {Fixed(5.0), Fixed(3.5)},
                                 .troopCapacity = 3,
                                 .openTop = 1});
    }

    // The gun is made before the tank, which takes it as sub-equipment.
    void BuildTank() {
        EstabAmmo* shot = MakeAmmo(m_database, m_spec.tankShot);
        EstabAmmo* shell = MakeAmmo(m_database, m_spec.tankShell);
        const double penetration = m_spec.tankPenetration;
        // The gun has a crew of 0, while the tank that mounts it has 5. Unlike the mortar and the
        // other two guns, it need not deploy to fire.
        m_kit.tankGun =
            MakeWeapon(m_database, {m_spec.tankGun, "Tank gun", 0, {400.0, 3.0, 0.6, 0.6}}, kWeaponGun, false,
                       {{.fireType = kFireAntiArmour,
                         .ammo = shot,
                         .rates = {3.0, 6.0, 9.0},
                         .ranges = kDirectFireSteps,
                         .nearEffect = 1.0,
                         .farEffect = 0.55,
                         .nearPenetration = penetration,
                         .farPenetration = penetration * 0.5},
                        {.fireType = kFireAntiPersonnel,
                         .ammo = shell,
                         .rates = {3.0, 5.0, 8.0},
                         .ranges = kDirectFireSteps,
                         .nearEffect = 0.6,
                         .farEffect = 0.2,
                         .burstRadius = 8,
                         .shellWeight = 2.7}});
        AddLoad(m_kit.tankGun, shot, 45);
        AddLoad(m_kit.tankGun, shell, 30);
        // For the Axis, 38 gives speeds of 38, 22.8, 19 and 11.4; for the Coalition, 45 gives 45,
        // 27, 22.5 and 13.5.
        const double speed = m_spec.tankSpeed;
        m_kit.tank = MakeVehicle(m_database, {m_spec.tank, "Tank", 5, {24000.0, 6.0, 2.6, 2.9}},
                                 {.vehicleType = kVehicleTank,
                                  .speeds = FixedArray({speed, speed * 0.6, speed * 0.5, speed * 0.3}),
                                  .vehicleValues3To4 = {Fixed(18.0), Fixed(12.0)},
                                  .hasTurret = 1,
                                  .armour = FixedArray(m_spec.tankArmour)});
        m_kit.tank->SetSubEquipmentQuantity(m_kit.tankGun, 1);
        // This is the same object as the kit's own machine gun, not a tank version, so a change to
        // that weapon changes the tank's armament too.
        m_kit.tank->SetSubEquipmentQuantity(m_kit.machineGun, 2);
    }

    // Only the names come from the side's table. radioFigure1 is given as a plain integer, while
    // radioFigure2 goes through Fixed.
    void BuildRadios() {
        m_kit.fieldRadio =
            MakeRadio(m_database, {m_spec.fieldRadio, "Field radio", 1, {15.0, 0.4, 0.3, 0.2}},
                      {.netType = 1, .frequencyType = 1, .radioFigure1 = 8000, .radioFigure2 = Fixed(20.0)});
        m_kit.commandRadio =
            MakeRadio(m_database, {m_spec.commandRadio, "Command radio", 2, {120.0, 1.0, 0.8, 0.6}},
                      {.netType = 2, .frequencyType = 2, .radioFigure1 = 40000, .radioFigure2 = Fixed(75.0)});
    }

    // Loads are listed by weapon, not by carrier, so the tank's 45 shot and 30 shells stand under
    // its gun.
    void AddLoad(const EstabEquipment* weapon, EstabAmmo* ammo, int32_t perWeapon) {
        m_kit.loads.push_back({weapon, ammo, perWeapon});
    }

    CKepDatabase& m_database;
    const KitSpec& m_spec;
    // Later build steps read pointers that earlier ones stored here, so it is complete only when
    // Build returns.
    SampleKit m_kit;
};
} // namespace

// The builder is a temporary, but Build returns the kit by value, so the result outlasts it.
SampleKit BuildAxisKit(CKepDatabase& database) {
    return KitBuilder(database, kAxisKit).Build();
}

// Runs the same steps as the Axis kit. A figure changed in KitBuilder therefore alters both sides;
// one meant for a single side has to go through KitSpec.
SampleKit BuildCoalitionKit(CKepDatabase& database) {
    return KitBuilder(database, kCoalitionKit).Build();
}
