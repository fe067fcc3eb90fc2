/*
 * Checks how a force's held equipment, ammunition, basics and fuel turn into counts, ratios
 * against its template, and consumption. The strength tests build a template, put a force on it,
 * add lines of holdings with Hold, call ComputeStrengths and then read the results. The line,
 * consumption and vehicle selector tests skip ComputeStrengths and question the force directly,
 * often with no template. Ratios are fixed-point with 4096 raw steps to 1, so raw 2048 is a half,
 * and they are compared exactly: an expected value has to round the way the game does.
 */
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabSide.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/FixedMath.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
class HoldingsTest : public ::testing::Test {
protected:
    // The four tallies are, in order, AFVs, other vehicles, guns and small arms. With {20, 10, 4,
    // 40}, 10 held AFVs give a ratio of 1/2 and 13 small arms give 13/40. fullStock is the total
    // that the held ammunition is measured against.
    EstabForce* AddTemplate(int32_t branch, std::array<int32_t, 4> fullTallies, int32_t fullStock = 0) {
        EstabForce::Figures figures;
        figures.branch = branch;
        figures.fullTallies = fullTallies;
        figures.fullStock = fullStock;
        return fixture.AddTemplate(figures);
    }

    // Each call adds a line of its own, even for an item already held: 5 trucks and then 7 give
    // two lines, not one of 12. The pointer's static type picks the overload, so a null item must
    // be cast.
    static void Hold(ScenRealForce& force, EstabEquipment* item, int32_t quantity) {
        force.AddEquipment(ScenUnitEquipment(item, quantity));
    }

    static void Hold(ScenRealForce& force, EstabAmmo* item, int32_t quantity) {
        force.AddAmmo(ScenUnitAmmo(item, quantity));
    }

    // A vehicle whose top speeds and hourly fuel use at "Max" and the other rates are given.
    EstabVehicle* AddFuelledVehicle(int32_t type, CKepFloat topMax, CKepFloat top, CKepFloat useMax,
                                    CKepFloat use) {
        EstabVehicle* vehicle = fixture.AddVehicle(type);
        // The figures are copied, changed and written back whole, so those not named here keep
        // what AddVehicle gave them.
        EstabVehicle::VehicleFigures figures = vehicle->GetVehicleFigures();
        // Index 0 is the "Max" rate and index 1 the normal one, here and in the fuel uses below.
        // The second argument of GetSupplyNeed picks between them in the same way.
        figures.speeds = {topMax, top, CKepFloat(), CKepFloat()};
        figures.vehicleValues3To4 = {useMax, use};
        vehicle->SetVehicleFigures(figures);
        return vehicle;
    }

    // An artillery force whose template holds four guns with 400 shells.
    ScenRealForce* AddBattery(int32_t guns, int32_t shells, int32_t templateShells = 400) {
        EstabForce* estab = AddTemplate(kBranchArtillery, {0, 0, 4, 0});
        estab->SetEquipmentQuantity(m_gun, 4);
        estab->SetAmmoQuantity(m_shell, templateShells);
        auto* battery = fixture.AddForce(estab, 40);
        Hold(*battery, m_gun, guns);
        Hold(*battery, m_shell, shells);
        // Counts and ratios are stored when ComputeStrengths runs, so it has to follow the last
        // Hold.
        battery->ComputeStrengths();
        return battery;
    }

    void SetUp() override {
        // The shell must exist before the gun that fires it, because AddWeapon takes the pointer.
        m_shell = fixture.AddEstab<EstabAmmo>();
        m_gun = fixture.AddWeapon(kWeaponGun, m_shell, 9000);
    }

    // The hourly fuel of vehicles burning a use at a share of their top speed, in the order the game
    // takes the products.
    static CKepFloat Burn(CKepFloat hourlyUse, CKepFloat speedShare, int32_t vehicles) {
        // The order matters because each fixed-point product is rounded. A use of 1230 raw at 1/40
        // speed is about 30.7 raw: rounding before multiplying by 3 vehicles gives a multiple of
        // three such as 90, rounding after it gives 91 or 92, and an exact comparison would fail.
        return (hourlyUse * speedShare) * CKepFloat(vehicles);
    }

    ScenarioFixture fixture;
    EstabAmmo* m_shell = nullptr;
    EstabWeapon* m_gun = nullptr;
};
} // namespace

TEST_F(HoldingsTest, VehiclesCountByKindAndCarriedWeaponsByCarrier) {
    EstabWeapon* machineGun = fixture.AddWeapon(kWeaponSmallArm);
    EstabVehicle* tank = fixture.AddVehicle(kVehicleTank);
    tank->SetSubEquipmentQuantity(m_gun, 1);
    tank->SetSubEquipmentQuantity(machineGun, 2);
    EstabVehicle* selfPropelled = fixture.AddVehicle(kVehicleSelfPropelledArtillery);
    selfPropelled->SetSubEquipmentQuantity(m_gun, 1);
    selfPropelled->SetSubEquipmentQuantity(machineGun, 1);
    EstabVehicle* truck = fixture.AddVehicle(kVehicleTruck);
    truck->SetSubEquipmentQuantity(machineGun, 2);

    auto* force = fixture.AddForce(AddTemplate(kBranchArmour, {20, 10, 4, 40}), 100);
    Hold(*force, tank, 10);
    Hold(*force, selfPropelled, 2);
    Hold(*force, truck, 5);
    // RPGs belong to none of the four tallies; the expected counts below leave these six out.
    Hold(*force, fixture.AddWeapon(kWeaponRPG), 6);
    Hold(*force, machineGun, 3);
    force->ComputeStrengths();
    // The tanks carry their own guns; the self-propelled guns are other vehicles with a gun each,
    // and their machine guns do not count.
    EXPECT_EQ(force->GetAfvCount(), 10);
    // Two self-propelled guns and five trucks.
    EXPECT_EQ(force->GetOtherVehicleCount(), 7);
    EXPECT_EQ(force->GetGunCount(), 2);
    // Three held directly and two on each of five trucks: 3 + 5 * 2 = 13. The 20 machine guns on
    // the tanks stay out.
    EXPECT_EQ(force->GetSmallArmsCount(), 13);
    EXPECT_EQ(force->GetAfvRatio(), CKepFloat::FromRaw(2048));
    EXPECT_EQ(force->GetOtherVehicleRatio(), FixedRatio(7, 10));
    EXPECT_EQ(force->GetGunRatio(), CKepFloat::FromRaw(2048));
    EXPECT_EQ(force->GetSmallArmsRatio(), FixedRatio(13, 40));
    // The sums of all four tallies: 10 + 7 + 2 + 13 = 32 held against 20 + 10 + 4 + 40 = 74 in the
    // template.
    EXPECT_EQ(force->GetEstabValue(), FixedRatioSaturated(32, 74));
    // Not artillery: no bombardment ratio.
    EXPECT_EQ(force->GetBombardAmmoRatio().GetRaw(), -4095);
}

TEST_F(HoldingsTest, BombardmentRatioComparesShellsPerGunWithTheTemplates) {
    // 200 / 4 is 50 shells a gun against the template's 400 / 4 = 100, so a half.
    EXPECT_EQ(AddBattery(4, 200)->GetBombardAmmoRatio(), CKepFloat::FromRaw(2048));
    // 150 shells a gun would be one and a half times the template's; the ratio stops at 1.
    EXPECT_EQ(AddBattery(4, 600)->GetBombardAmmoRatio(), CKepFloat(1));
    // A battery that holds none of its guns has nothing to fire.
    EXPECT_EQ(AddBattery(0, 200)->GetBombardAmmoRatio(), CKepFloat());
}

// The map shows a battery's shells as its strength; other branches show none.
TEST_F(HoldingsTest, TheDisplayStrengthIsABatterysShellRatio) {
    EXPECT_EQ(AddBattery(4, 200)->GetDisplayStrength(), CKepFloat::FromRaw(2048));
    auto* tanks = fixture.AddForce(AddTemplate(kBranchArmour, {20, 10, 4, 40}), 100);
    tanks->ComputeStrengths();
    // Raw -4095 marks "no ratio" and must stay distinct from 0, which is a battery with nothing to
    // fire.
    EXPECT_EQ(tanks->GetDisplayStrength().GetRaw(), -4095);
}

// A template without bombardment ammunition makes the ratio's divisor 0; the ratio is 0, not a
// crash or a wrapped value.
TEST_F(HoldingsTest, BombardmentRatioOfATemplateWithoutShellsIsZero) {
    EXPECT_EQ(AddBattery(4, 200, 0)->GetBombardAmmoRatio(), CKepFloat());
}

// No gun has a line of its own here. The held and the template's sums both have to look inside the
// carriers, where 4 vehicles with 2 guns each make 8.
TEST_F(HoldingsTest, CarriedGunsOfATowedOrMountedKindJoinTheBombardmentSums) {
    EstabVehicle* selfPropelled = fixture.AddVehicle(kVehicleSelfPropelledArtillery);
    selfPropelled->SetSubEquipmentQuantity(m_gun, 2);
    EstabForce* estab = AddTemplate(kBranchArtillery, {0, 4, 8, 0});
    estab->SetEquipmentQuantity(selfPropelled, 4);
    estab->SetAmmoQuantity(m_shell, 800);
    auto* battery = fixture.AddForce(estab, 40);
    Hold(*battery, selfPropelled, 4);
    Hold(*battery, m_shell, 200);
    battery->ComputeStrengths();
    // (200 / 8 guns) / (800 / 8 guns).
    EXPECT_EQ(battery->GetGunCount(), 8);
    EXPECT_EQ(battery->GetBombardAmmoRatio(), CKepFloat::FromRaw(1024));
}

TEST_F(HoldingsTest, AmmunitionRatioIsInWholePercent) {
    auto* force = fixture.AddForce(AddTemplate(kBranchInfantry, {0, 0, 0, 0}, 1000), 100);
    Hold(*force, m_shell, 300);
    Hold(*force, fixture.AddEstab<EstabAmmo>(), 33);
    force->ComputeStrengths();
    EXPECT_EQ(force->GetAmmoTotal(), 333);
    // 333 of 1000 is cut to 33 percent before it becomes a fraction: 33 * 4096 / 100 = 1351.68,
    // stored as 1351. Dividing directly would give about 1363.
    EXPECT_EQ(force->GetAmmoLevel().GetRaw(), 1351);
}

// Holdings of millions overflow a 32-bit percent product; the ratio stays right.
TEST_F(HoldingsTest, AmmunitionRatioOfLargeHoldingsDoesNotOverflow) {
    auto* force = fixture.AddForce(AddTemplate(kBranchInfantry, {0, 0, 0, 0}, 60000000), 100);
    // 30,000,000 * 100 is 3,000,000,000, above the signed 32-bit limit of 2,147,483,647. The true
    // answer is 50 percent, raw 2048.
    Hold(*force, m_shell, 30000000);
    force->ComputeStrengths();
    EXPECT_EQ(force->GetAmmoLevel().GetRaw(), 2048);
}

TEST_F(HoldingsTest, WithoutATemplateTheCountsAndRatiosAreZero) {
    auto* force = fixture.AddForce(nullptr, 100);
    Hold(*force, fixture.AddVehicle(kVehicleTank), 3);
    Hold(*force, m_shell, 10);
    // A ratio set beforehand shows that ComputeStrengths clears old values when there is no
    // template, rather than returning with them still in place.
    force->SetAfvRatio(CKepFloat(1));
    force->ComputeStrengths();
    EXPECT_EQ(force->GetAfvCount(), 0);
    EXPECT_EQ(force->GetAmmoTotal(), 0);
    EXPECT_EQ(force->GetAfvRatio(), CKepFloat());
    EXPECT_EQ(force->GetAmmoLevel(), CKepFloat());
    EXPECT_EQ(force->GetBombardAmmoRatio().GetRaw(), -4095);
}

TEST_F(HoldingsTest, LinesAnswerForTheFirstLineOfAnItem) {
    auto* force = fixture.AddForce(nullptr);
    EstabVehicle* truck = fixture.AddVehicle(kVehicleTruck);
    Hold(*force, truck, 5);
    Hold(*force, truck, 7);
    Hold(*force, static_cast<EstabEquipment*>(nullptr), 2);
    EXPECT_EQ(force->GetEquipmentQuantity(truck), 5);
    // A null item is stored and found like any other, so asking for nullptr returns that line's 2
    // and not 0.
    EXPECT_EQ(force->GetEquipmentQuantity(nullptr), 2);
    EXPECT_EQ(force->GetEquipmentQuantity(fixture.AddVehicle(kVehicleCar)), 0);
    force->SetEquipmentValue(truck, 4);
    EXPECT_EQ(force->GetEquipmentQuantity(truck), 4);
    std::vector<ScenUnitEquipment> lines;
    force->ListEquipment(lines);
    ASSERT_EQ(lines.size(), 3u);
    // Setting the truck to 4 changed its first line only; the second keeps its 7.
    EXPECT_EQ(lines[1].quantity, 7);
    force->ClearEquipment();
    EXPECT_TRUE(force->GetEquipment().empty());
}

// A save writes only objects whose change counter moved, so setting a line must count a change.
TEST_F(HoldingsTest, SettingALineIsCountedAsAChange) {
    auto* force = fixture.AddForce(nullptr);
    EstabVehicle* truck = fixture.AddVehicle(kVehicleTruck);
    Hold(*force, truck, 5);
    Hold(*force, m_shell, 50);
    // Read after the holdings are added, so that only the two setters below can move the counter.
    const int32_t before = force->GetChangeCounter();
    force->SetEquipmentValue(truck, 4);
    force->SetAmmoValue(m_shell, 20);
    EXPECT_EQ(force->GetChangeCounter(), before + 2);
    EXPECT_EQ(force->GetAmmoQuantity(m_shell), 20);
}

TEST_F(HoldingsTest, WeaponsUsingAnAmmunitionCountCarriersOncePerCarriedWeapon) {
    EstabWeapon* other = fixture.AddWeapon(kWeaponGun, fixture.AddEstab<EstabAmmo>(), 9000);
    EstabVehicle* carrier = fixture.AddVehicle(kVehicleTruck);
    carrier->SetSubEquipmentQuantity(m_gun, 3);
    auto* force = fixture.AddForce(nullptr);
    Hold(*force, m_gun, 4);
    Hold(*force, other, 5);
    Hold(*force, carrier, 2);
    // The 4 guns count one each, and the 2 carriers one each although each carries 3: 4 + 2 = 6,
    // not 10. The 5 other guns fire different ammunition.
    EXPECT_EQ(force->CountWeaponsUsingAmmo(m_shell), 6);
}

TEST_F(HoldingsTest, SupplySettersKeepLevelsAgainstTheTemplate) {
    EstabForce::Figures figures;
    figures.basicsHolding = CKepFloat(200);
    figures.fuelHolding = CKepFloat(400);
    figures.fullStock = 100;
    auto* force = fixture.AddForce(fixture.AddTemplate(figures), 100);
    // A negative supply is raised to 0, so neither the stock nor its level goes below zero.
    force->SetSupplyLevelA(CKepFloat(-5));
    EXPECT_EQ(force->GetBasics(), CKepFloat());
    EXPECT_EQ(force->GetBasicsLevel(), CKepFloat());
    force->SetSupplyLevelA(CKepFloat(50));
    // 50 of 200 is a quarter. The level is brought up to date by the setter itself, before any
    // ComputeStrengths.
    EXPECT_EQ(force->GetBasicsLevel(), CKepFloat::FromRaw(1024));
    force->SetSupplyLevelB(CKepFloat(100));
    EXPECT_EQ(force->GetFuelLevel(), CKepFloat::FromRaw(1024));
    Hold(*force, m_shell, 50);
    force->ComputeStrengths();
    // (100 + 50 + 50) of (400 + 200 + 100).
    EXPECT_EQ(force->GetEstabRating(), FixedRatioSaturated(200, 700));

    // Without a template there is nothing to measure against: the fuel is kept, but its level is
    // 0.
    auto* bare = fixture.AddForce(nullptr);
    bare->SetSupplyLevelB(CKepFloat(30));
    EXPECT_EQ(bare->GetFuel(), CKepFloat(30));
    EXPECT_EQ(bare->GetFuelLevel(), CKepFloat());
}

TEST_F(HoldingsTest, BasicsConsumptionIsPerManPerDayHalvedWhenLow) {
    EstabForce::Figures figures;
    figures.basicsHolding = CKepFloat(100);
    figures.storedFactor = CKepFloat(1);
    // 1440 men match the 1440 minutes of a day, so with both factors at 1 the full consumption is
    // exactly 1 a minute.
    auto* force = fixture.AddForce(fixture.AddTemplate(figures), 1440);
    // Nothing is consumed while the force has neither a side nor basics.
    EXPECT_EQ(force->GetBasicsConsumption(), CKepFloat());
    auto* side = fixture.Add<ScenSide>();
    auto* estabSide = fixture.AddEstab<EstabSide>();
    estabSide->SetFigures({.sideFactor = CKepFloat(1)});
    side->SetEstabSide(estabSide);
    force->SetSide(side);
    force->SetSupplyLevelA(CKepFloat(50));
    EXPECT_EQ(force->GetBasicsConsumption(), CKepFloat(1));
    // At 50 of 100 consumption was still full; at 25 of 100 it is halved. The two values only show
    // that the threshold lies between them, or at the upper one.
    force->SetSupplyLevelA(CKepFloat(25));
    EXPECT_EQ(force->GetBasicsConsumption(), CKepFloat::FromRaw(2048));
}

// Expected values are hourly sums divided by 60, the need for one minute. At the normal rate 3
// trucks burning 6 and 2 tanks burning 12 make 42 an hour.
TEST_F(HoldingsTest, FuelNeedScalesEachVehiclesHourlyUseBySpeed) {
    auto* force = fixture.AddForce(nullptr);
    EstabVehicle* truck =
        AddFuelledVehicle(kVehicleTruck, CKepFloat(60), CKepFloat(40), CKepFloat(9), CKepFloat(6));
    EstabVehicle* tank =
        AddFuelledVehicle(kVehicleTank, CKepFloat(40), CKepFloat(20), CKepFloat(18), CKepFloat(12));
    Hold(*force, truck, 3);
    Hold(*force, tank, 2);
    // Faster than any top speed: every vehicle at its full hourly use.
    EXPECT_EQ(force->GetSupplyNeed(ScenEvent::kTypeMove, 1, CKepFloat(100)),
              CKepFloat(3 * 6 + 2 * 12) / CKepFloat(60));
    EXPECT_EQ(force->GetSupplyNeed(ScenEvent::kTypeMove, 0, CKepFloat(100)),
              CKepFloat(3 * 9 + 2 * 18) / CKepFloat(60));
    // A sixth of the trucks' top speed and a quarter of the tanks' at "Max".
    EXPECT_EQ(force->GetSupplyNeed(ScenEvent::kTypeMove, 0, CKepFloat(10)),
              (Burn(CKepFloat(9), FixedRatio(1, 6), 3) + Burn(CKepFloat(18), FixedRatio(1, 4), 2)) /
                  CKepFloat(60));
    // Reorganising runs every vehicle at the normal rate.
    EXPECT_EQ(force->GetSupplyNeed(20, 0, CKepFloat(100)), CKepFloat(42) / CKepFloat(60));
    // Fighting burns a tenth of the combat vehicles' use and a twentieth of the others', at the
    // speed of the move rate's number.
    EXPECT_EQ(force->GetSupplyNeed(ScenEvent::kTypeFire, 1, CKepFloat(100)),
              (Burn(CKepFloat(12) * CKepFloat::FromRaw(410), FixedRatio(1, 20), 2) +
               Burn(CKepFloat(6) * CKepFloat::FromRaw(205), FixedRatio(1, 40), 3)) /
                  CKepFloat(60));
    for (const int32_t idle : {int32_t{ScenEvent::kTypeDefend}, 19, 27})
        EXPECT_EQ(force->GetSupplyNeed(idle, 1, CKepFloat(100)), CKepFloat()) << idle;
}

TEST_F(HoldingsTest, VehicleSelectorsPickKindsAndGroups) {
    auto* force = fixture.AddForce(nullptr);
    for (const int32_t kind : {kVehicleTank, kVehicleSelfPropelledArtillery, kVehicleOther, kVehicleTruck,
                               kVehicleMotorCycle, kVehicleConstruction, kVehicleDummy})
        Hold(*force, fixture.AddVehicle(kind), kind + 1);
    // A weapon line must not be collected, not even by kAllVehicles, which still expects 7.
    Hold(*force, m_gun, 4);
    // The sizes count entries, one for each vehicle line held here, not the vehicles in them. The
    // three groups add up to 8 from 7 kinds, so they overlap and cannot be summed to get all
    // vehicles.
    const std::pair<int32_t, size_t> cases[] = {{ScenRealForce::kCombatVehicles, 3},
                                                {ScenRealForce::kSoftVehicles, 3},
                                                {ScenRealForce::kLightVehicles, 2},
                                                {ScenRealForce::kAllVehicles, 7},
                                                {kVehicleTruck, 1},
                                                {kVehicleCar, 0}};
    for (const auto& [selector, count] : cases) {
        std::vector<ScenVehicleCount> vehicles;
        force->CollectVehicles(selector, vehicles);
        EXPECT_EQ(vehicles.size(), count) << selector;
    }
}
