/*
 * Checks how UpdateState brings a force's holdings back in line with its men, and how
 * InitFromEstab sets a force up from its template. Tests give a force more weapons, vehicles,
 * ammunition or supplies than its strength allows, run the balance once and read what is left.
 * Losses are looked up on the enemy's side, which is credited with them. AmmunitionCapTest adds a
 * mortar and its shell, whose cap depends on both the template and the weapons held.
 */
#include "tests/fixtures/CombatFixture.h"

namespace {
class ForceStateTest : public CombatFixture {};
} // namespace

TEST_F(ForceStateTest, PersonalWeaponsBeyondATenthMoreThanTheMenAreLost) {
    EstabWeapon* rifle = AddWeapon(kWeaponSmallArm, 1);
    ScenRealForce* force = AddForce(AddTemplate(120), 100);
    // 100 men may keep 100 x 1.1 = 110 rifles, so ten of the 120 go.
    Hold(*force, rifle, 120);
    force->UpdateState();
    EXPECT_EQ(force->GetEquipmentQuantity(rifle), 110);
}

TEST_F(ForceStateTest, VehiclesTheMenCannotCrewAreLostAndCreditedToTheEnemy) {
    EstabVehicle* tank = AddVehicle(kVehicleTank, 5);
    ScenRealForce* force = AddForce(AddTemplate(20), 10);
    // Four tanks of crew 5 need 20 men and there are ten, so two tanks stay and two are lost.
    Hold(*force, tank, 4);
    force->UpdateState();
    EXPECT_EQ(force->GetEquipmentQuantity(tank), 2);
    EXPECT_EQ(theirs->GetLossCount(ScenSide::kLossVehicles), 2);
    EXPECT_EQ(ours->GetLossCount(ScenSide::kLossVehicles), 0);
}

TEST_F(ForceStateTest, TanksAreCrewedBeforeGuns) {
    EstabVehicle* tank = AddVehicle(kVehicleTank, 5);
    EstabWeapon* gun = AddWeapon(kWeaponGun, 6);
    ScenRealForce* force = AddForce(AddTemplate(20), 10);
    // The two tanks use up all ten men, leaving none of the six the gun needs. Were the gun served
    // first, only four men would be left and no tank could be crewed.
    Hold(*force, tank, 2);
    Hold(*force, gun, 1);
    force->UpdateState();
    EXPECT_EQ(force->GetEquipmentQuantity(tank), 2);
    EXPECT_EQ(force->GetEquipmentQuantity(gun), 0);
    EXPECT_EQ(theirs->GetLossCount(ScenSide::kLossIndirectFire), 1);
}

// After the lines are cut in proportion, single items go from the largest holdings.
TEST_F(ForceStateTest, FurtherPassesTakeFromTheLargestHoldings) {
    EstabVehicle* truck = AddVehicle(kVehicleTruck, 2);
    EstabVehicle* car = AddVehicle(kVehicleCar, 1);
    ScenRealForce* force = AddForce(AddTemplate(20), 7);
    Hold(*force, truck, 3);
    Hold(*force, car, 3);
    force->UpdateState();
    // Need 9, men 7: f = 2/9 cuts nothing in proportion; one truck (holding 6) goes first.
    EXPECT_EQ(force->GetEquipmentQuantity(truck), 2);
    // Two trucks and three cars need 2 x 2 + 3 = 7 men, which is exactly the strength, so the
    // passes stop before touching the cars.
    EXPECT_EQ(force->GetEquipmentQuantity(car), 3);
}

class AmmunitionCapTest : public ForceStateTest {
protected:
    void SetUp() override {
        shell = fixture.AddEstab<EstabAmmo>();
        // A crew of 0 keeps the manning rules from removing mortars, so only the ammunition cap is
        // at work in these tests.
        mortar = AddWeapon(kWeaponMortar, 0);
        // The mortar is tied to the shell through its fire entry, which is read, changed and
        // written back whole.
        EstabFireEntry entry = mortar->GetFireEntry(kFireAntiPersonnel);
        entry.ammo = shell;
        entry.steps[0].range = 1000;
        mortar->SetFireEntry(kFireAntiPersonnel, entry);
        estab = AddTemplate(100);
        estab->SetEquipmentQuantity(mortar, 1);
    }

    // The template is shared by every force a test adds, so its shell quantity is set anew before
    // each one. With no mortars the force gets no mortar line at all, rather than a line of zero.
    ScenRealForce* AddHolding(int32_t mortars, int32_t templateShells, int32_t shells) {
        estab->SetAmmoQuantity(shell, templateShells);
        ScenRealForce* force = AddForce(estab, 100);
        if (mortars > 0)
            Hold(*force, mortar, mortars);
        Hold(*force, shell, shells);
        return force;
    }

    EstabAmmo* shell = nullptr;
    EstabWeapon* mortar = nullptr;
    EstabForce* estab = nullptr;
};

TEST_F(AmmunitionCapTest, AmmunitionIsCappedByTheWeaponsHeld) {
    struct Case {
        int32_t mortars;
        int32_t templateShells;
        int32_t shells;
        int32_t kept;
    };
    // Twice the template's weapons with its largest quantity: the cap of 4,400,000 needs 64 bits.
    for (const Case& c : {Case{1, 100, 500, 110}, Case{1, 100, 50, 50}, Case{0, 100, 50, 0},
                          Case{2, 2000000, 5000000, 4400000}, Case{2, 3000000, 5000000, 4400000}}) {
        ScenRealForce* force = AddHolding(c.mortars, c.templateShells, c.shells);
        force->UpdateState();
        EXPECT_EQ(force->GetAmmoQuantity(shell), c.kept) << c.mortars << " " << c.templateShells;
    }
}

TEST_F(AmmunitionCapTest, WeaponsOfAnAmmunitionTheTemplateGivesNoWeaponForKeepIt) {
    // With no mortar in the template there is no number of shells per weapon to cap by, so all 500
    // stay although two mortars are held.
    estab->SetEquipmentQuantity(mortar, 0);
    ScenRealForce* force = AddHolding(2, 100, 500);
    force->UpdateState();
    EXPECT_EQ(force->GetAmmoQuantity(shell), 500);
}

TEST_F(AmmunitionCapTest, AWeaponThatIsItsAmmunitionSetsItsLinesToItsNumber) {
    EstabWeapon::WeaponFigures figures = mortar->GetWeaponFigures();
    // With this code at 1 the shell line follows the number of weapons, upwards too: 5 becomes 12,
    // whatever the template's 1,000,000 would allow.
    figures.weaponCode2 = 1;
    mortar->SetWeaponFigures(figures);
    ScenRealForce* force = AddHolding(12, 1000000, 5);
    force->UpdateState();
    EXPECT_EQ(force->GetAmmoQuantity(shell), 12);
}

TEST_F(ForceStateTest, SuppliesAreCappedByStrength) {
    EstabForce::Figures figures;
    figures.personnel = 100;
    figures.basicsHolding = CKepFloat(100);
    figures.fuelHolding = CKepFloat(50);
    ScenRealForce* force = AddForce(fixture.AddTemplate(figures), 50);
    force->SetSupplyLevelA(CKepFloat(100));
    force->SetSupplyLevelB(CKepFloat(10));
    force->UpdateState();
    // Half the men carry 0.5 x 1.1 of the full basics; the fuel is below its cap.
    EXPECT_EQ(force->GetBasics(), (CKepFloat(100) * (Raw(2048) * Raw(4506))));
    // The fuel cap is about 50 x 0.55 = 27.5, so the 10 held are left alone, not filled up.
    EXPECT_EQ(force->GetFuel(), CKepFloat(10));
}

TEST_F(ForceStateTest, SetUpTakesTheStoredStrengthAndTheTemplateAndLeavesTheModeAtZero) {
    EstabWeapon* rifle = AddWeapon(kWeaponSmallArm, 1);
    EstabForce* estab = AddTemplate(801);
    estab->SetEquipmentQuantity(rifle, 900);
    // Half of a template of 800 is a stored ratio of exactly 0.5.
    ScenRealForce* force = AddForce(AddTemplate(800), 400);
    ASSERT_EQ(force->GetPersonnelStrength(), Raw(2048));
    force->SetEstabForce(estab);
    KSRandom::SetMode(0);
    force->InitFromEstab();
    // Half of 801 is 400.5, which rounds up to 401. Half of the 900 rifles would be 450, but 401
    // men may keep only 441, so the balance also runs during set-up.
    EXPECT_EQ(force->GetCount(), 401);
    EXPECT_EQ(force->GetEquipmentQuantity(rifle), 441);
    EXPECT_EQ(KSRandom::GetMode(), 0);
}

TEST_F(ForceStateTest, AForceWithoutATemplateIsStillBalanced) {
    EstabWeapon* rifle = AddWeapon(kWeaponSmallArm, 1);
    ScenRealForce* force = AddForce(nullptr, 10);
    Hold(*force, rifle, 20);
    force->UpdateState();
    // The limit on personal weapons depends on the men alone, so it holds without a template: ten
    // men keep 11.
    EXPECT_EQ(force->GetEquipmentQuantity(rifle), 11);
    // Set-up takes its holdings from the template, so without one the rifles are cleared.
    force->InitFromEstab();
    EXPECT_EQ(force->GetEquipmentQuantity(rifle), 0);
}

// Lines whose item no longer loads are passed over: the readable ones are balanced as ever.
TEST_F(ForceStateTest, LinesWhoseItemCannotBeLoadedArePassedOver) {
    EstabWeapon* rifle = AddWeapon(kWeaponSmallArm, 1);
    EstabVehicle* lostTank = AddVehicle(kVehicleTank, 5);
    auto* lostShell = fixture.AddEstab<EstabAmmo>();
    ScenRealForce* force = AddForce(AddTemplate(120), 100);
    // The tanks come first in the list, so the test also shows that an unreadable line does not
    // end the pass. If they still counted, their 20 men would matter to the balance.
    Hold(*force, lostTank, 4);
    Hold(*force, rifle, 120);
    Hold(*force, lostShell, 50);
    // The items are deleted only after the force holds them, which leaves lines in place whose
    // links lead nowhere.
    lostTank->DeleteFromDatabase();
    lostShell->DeleteFromDatabase();
    force->UpdateState();
    EXPECT_EQ(force->GetEquipmentQuantity(rifle), 110);
    EXPECT_EQ(force->GetCount(), 100);
}
