/*
 * Checks how weapons, vehicles and radios answer questions about their figures, and how the class
 * registry knows the establishment classes. The weapon tests fill one fire entry through
 * SteppedWeapon and read it back by fire type, range or index; the vehicle and radio tests set a
 * figures record or take a new object as it is. An index outside a table is expected to give zero
 * or an empty entry. No database takes part: the objects are plain locals, and the registry tests
 * use the shared CKepClassRegistry instance.
 */
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "persistence/CKepClassRegistry.h"
#include "tools/sample/SampleObjects.h"

#include <gtest/gtest.h>

namespace {
// Step ranges 100, 200, 400, 800, 1600, 3200 with effects 1 to 6 and penetrations 10 to 60.
EstabWeapon SteppedWeapon() {
    EstabWeapon weapon;
    EstabFireEntry entry;
    for (int32_t step = 0; step < EstabFireEntry::kStepCount; ++step)
        entry.steps[static_cast<size_t>(step)] = {100 << step, CKepFloat(step + 1),
                                                  CKepFloat(10 * (step + 1))};
    entry.ratesOfFire = {Fixed(1.5), Fixed(3.0), Fixed(6.0)};
    entry.shellWeight = Fixed(14.75);
    // Only the armour entry is filled. The other four keep their defaults, so the tests can use
    // them as the empty case.
    weapon.SetFireEntry(kFireAntiArmour, entry);
    return weapon;
}
} // namespace

TEST(EstabWeapon, TheFirstStepThatReachesTheRangeCounts) {
    const EstabWeapon weapon = SteppedWeapon();
    // A step covers ranges up to and including its own: 100 still reads step 1, while 101 needs
    // the 200 metre step and gives effect 2 and penetration 20. Below zero the first step answers,
    // and beyond the last one step 6 goes on answering.
    const std::pair<int32_t, int32_t> cases[] = {{150, 2}, {0, 1},    {100, 1},  {101, 2},
                                                 {400, 3}, {3200, 6}, {5000, 6}, {-50, 1}};
    for (const auto& [range, step] : cases) {
        EXPECT_EQ(weapon.GetEffectAtRange(kFireAntiArmour, range), CKepFloat(step)) << range;
        EXPECT_EQ(weapon.GetPenetrationAtRange(kFireAntiArmour, range), CKepFloat(10 * step)) << range;
    }
    // At 5000 the lookup above still gives effect 6, so the effect alone does not tell whether a
    // target is in reach; the maximum range does.
    EXPECT_EQ(weapon.GetMaxRange(kFireAntiArmour), 3200);
}

TEST(EstabWeapon, MaxRangeIsTheLongestStepOrNothing) {
    EstabFireEntry entry;
    EXPECT_EQ(entry.GetMaxRange(), 0);
    // The maximum starts from zero, so a negative range in a step cannot pull it below.
    entry.steps[2].range = -40;
    EXPECT_EQ(entry.GetMaxRange(), 0);
    // The longest range sits in an earlier step than the shorter one, so the result must come from
    // comparing the steps and not from taking the last one filled.
    entry.steps[1].range = 900;
    entry.steps[4].range = 700;
    EXPECT_EQ(entry.GetMaxRange(), 900);
}

TEST(EstabWeapon, RatesOfFireAndShellWeight) {
    const EstabWeapon weapon = SteppedWeapon();
    EXPECT_EQ(weapon.GetRateOfFire(kFireAntiArmour, 0), Fixed(1.5));
    EXPECT_EQ(weapon.GetRateOfFire(kFireAntiArmour, 2), Fixed(6.0));
    // There are three rates, numbered 0 to 2; an index on either side of them gives zero.
    EXPECT_EQ(weapon.GetRateOfFire(kFireAntiArmour, 3), CKepFloat());
    EXPECT_EQ(weapon.GetRateOfFire(kFireAntiArmour, -1), CKepFloat());
    EXPECT_EQ(weapon.GetShellWeight(kFireAntiArmour), Fixed(14.75));
    EXPECT_EQ(weapon.GetShellWeight(kFireBombard), CKepFloat());
    // A fire type outside the five reads as an entry that fires nothing.
    EXPECT_EQ(weapon.GetMaxRange(7), 0);
    EXPECT_TRUE(weapon.GetFireEntry(-1).ammo.IsNull());
}

TEST(EstabWeapon, ANewWeaponIsAGunWithFiveEmptyEntries) {
    const EstabWeapon weapon;
    EXPECT_EQ(weapon.GetWeaponFigures().weaponType, kWeaponGun);
    EXPECT_TRUE(weapon.IsIndirectFireType());
    for (int32_t fireType = 0; fireType < EstabWeapon::kFireEntryCount; ++fireType) {
        // Each entry of a new weapon carries its own index as its fire type, so the entries differ
        // even before they are filled.
        EXPECT_EQ(weapon.GetFireEntry(fireType).fireType, fireType);
        EXPECT_TRUE(weapon.GetFireEntry(fireType).ammo.IsNull());
        EXPECT_EQ(weapon.GetFireEntry(fireType).steps[0].effect, CKepFloat(1));
    }
}

TEST(EstabWeapon, MortarsGunsAndRocketsFireIndirectly) {
    for (int32_t type = 0; type < kWeaponTypeNames.GetCount(); ++type) {
        EstabWeapon weapon;
        weapon.SetWeaponFigures({.weaponType = type});
        EXPECT_EQ(weapon.IsIndirectFireType(),
                  type == kWeaponMortar || type == kWeaponGun || type == kWeaponRocketLauncher)
            << kWeaponTypeNames[type];
    }
}

TEST(EstabVehicle, TypesOneToSixAreCombatVehicles) {
    EXPECT_TRUE(EstabVehicle().IsCombatVehicleType());
    for (int32_t type = 0; type < kVehicleTypeNames.GetCount(); ++type) {
        EstabVehicle vehicle;
        vehicle.SetVehicleFigures({.vehicleType = type});
        // The comparison takes the type numbers from tank to other as one unbroken run. A new type
        // placed inside that run would count as a combat vehicle too.
        EXPECT_EQ(vehicle.IsCombatVehicleType(), type >= kVehicleTank && type <= kVehicleOther)
            << kVehicleTypeNames[type];
    }
}

TEST(EstabVehicle, ArmourOfEachFace) {
    EstabVehicle vehicle;
    vehicle.SetVehicleFigures({.armour = {Fixed(60.0), Fixed(30.0), Fixed(20.0), Fixed(12.5)}});
    EXPECT_EQ(vehicle.GetArmour(0), Fixed(60.0));
    EXPECT_EQ(vehicle.GetArmour(3), Fixed(12.5));
    EXPECT_EQ(vehicle.GetArmour(4), CKepFloat());
    EXPECT_EQ(vehicle.GetArmour(-1), CKepFloat());
}

TEST(EstabEquipment, EachKindNamesItselfAndTheBaseIsNeverMade) {
    EXPECT_STREQ(EstabWeapon().GetKindName(), "Weapon");
    EXPECT_STREQ(EstabRadio().GetKindName(), "Radio");
    EXPECT_STREQ(EstabVehicle().GetKindName(), "Vehicle");
    const CKepClassRegistry& registry = *CKepClassRegistry::Instance();
    // Both base classes have a name in the registry, as the class table below shows, yet creating
    // them gives null. Code that creates by class ID has to allow for that result.
    EXPECT_EQ(registry.Create(EstabEquipment::kClassID), nullptr);
    EXPECT_EQ(registry.Create(Estab::kClassID), nullptr);
}

TEST(EstabEquipment, DefaultsOfNewItems) {
    const EstabRadio radio;
    EXPECT_EQ(radio.GetRadioFigures().netType, 1);
    EXPECT_EQ(radio.GetRadioFigures().radioFigure1, 5000);
    EXPECT_EQ(radio.GetRadioFigures().radioFigure2, CKepFloat(30));
    EXPECT_EQ(radio.GetFigures().size.width, CKepFloat(1));
    EXPECT_EQ(radio.GetFigures().reliability, CKepFloat(1));
    EXPECT_EQ(EstabVehicle().GetVehicleFigures().vehicleValue11, CKepFloat(1));
}

// The registry makes every class from its fixed ID, as a database does when it reads a file.
TEST(EstabClasses, EveryClassIsRegisteredUnderItsFixedID) {
    const CKepClassRegistry& registry = *CKepClassRegistry::Instance();
    const std::pair<int32_t, const char*> classes[] = {
        {45, "Estab"},       {47, "EstabEquipment"}, {48, "EstabForce"},   {49, "EstabFormationEffects"},
        {50, "EstabNation"}, {52, "EstabRadio"},     {54, "EstabService"}, {55, "EstabSide"},
        {56, "EstabAmmo"},   {57, "EstabVehicle"},   {58, "EstabWeapon"}};
    for (const auto& [classID, name] : classes)
        EXPECT_STREQ(registry.GetClassName(classID), name) << classID;
    // Kinship is followed upwards: a weapon counts as an Estab and a radio as EstabEquipment.
    // Formation effects stand outside Estab, and ammunition is not equipment.
    EXPECT_TRUE(registry.IsKindOf(EstabWeapon::kClassID, Estab::kClassID));
    EXPECT_TRUE(registry.IsKindOf(EstabRadio::kClassID, EstabEquipment::kClassID));
    EXPECT_FALSE(registry.IsKindOf(EstabFormationEffects::kClassID, Estab::kClassID));
    EXPECT_FALSE(registry.IsKindOf(EstabAmmo::kClassID, EstabEquipment::kClassID));
}
