#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenUnitHoldings.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
// The template of a company holds 100 basics, no fuel and 40 rounds, which a weapon whose count
// follows its rounds fires at personnel.
class SideSupplyTest : public testing::Test {
protected:
    SideSupplyTest() {
        EstabForce::Figures figures;
        figures.basicsHolding = CKepFloat(100);
        estab = fixture.AddTemplate(figures);
        rounds = fixture.AddEstab<EstabAmmo>();
        estab->SetAmmoQuantity(rounds, 40);
        weapon = fixture.AddWeapon(kWeaponGun);
        EstabWeapon::WeaponFigures weaponFigures = weapon->GetWeaponFigures();
        weaponFigures.weaponCode2 = 1;
        weapon->SetWeaponFigures(weaponFigures);
        weapon->SetAmmo(2, rounds);
    }

    // A company of the side at full strength holding 10 basics, 5 fuel, no rounds and three of the weapon.
    ScenRealForce* AddCompany(ScenSide& side) {
        ScenRealForce* force = fixture.AddSideForce(side, {1000, 1000});
        force->SetEstabForce(estab);
        force->SetCount(estab->GetFigures().personnel);
        force->SetSupplyLevelA(CKepFloat(10));
        force->SetSupplyLevelB(CKepFloat(5));
        force->AddAmmo(ScenUnitAmmo(rounds, 0));
        force->AddEquipment(ScenUnitEquipment(weapon, 3));
        return force;
    }

    SidesFixture fixture;
    EstabForce* estab = nullptr;
    EstabAmmo* rounds = nullptr;
    EstabWeapon* weapon = nullptr;
};

// The day's share of the full holding by supply level and side, at least one unit, never beyond
// full; a holding whose full amount is none becomes none. The weapon takes the count of its rounds.
TEST_F(SideSupplyTest, ADaysResupplyAddsTheSidesShareOfTheFullHolding) {
    struct Case {
        bool axis;
        int32_t level;
        int32_t basics;
        int32_t rounds;
    };
    for (const Case& c :
         {Case{true, ScenSide::kSupplyHistorical, 85, 30}, Case{false, ScenSide::kSupplyHistorical, 60, 20},
          Case{true, ScenSide::kSupplyMore, 100, 37}, Case{false, ScenSide::kSupplyLess, 45, 14},
          Case{true, 7, 11, 1}}) {
        SCOPED_TRACE(c.level);
        ScenSide& side = c.axis ? fixture.Axis() : fixture.Coalition();
        side.SetSupplyLevel(c.level);
        ScenRealForce* company = AddCompany(side);
        ScenRealForce* away = AddCompany(side);
        away->SetMapStatus(kMapStatusInactive);
        side.DailyResupply();
        EXPECT_EQ(company->GetBasics(), CKepFloat(c.basics));
        EXPECT_EQ(company->GetFuel(), CKepFloat());
        EXPECT_EQ(company->GetAmmoQuantity(rounds), c.rounds);
        EXPECT_EQ(company->GetEquipmentQuantity(weapon), c.rounds);
        EXPECT_EQ(away->GetBasics(), CKepFloat(10));
        side.RemoveForce(company);
        side.RemoveForce(away);
    }
}

// A flight waits its half hour and leaves in the first minute after it; the player's leaving
// unused is counted. Every minute tells that the lists may have changed.
TEST_F(SideSupplyTest, FlightsLeaveTheListsInTheMinuteAfterTheirHalfHour) {
    ScenSide& axis = fixture.Axis();
    ScenRealForce* top = fixture.GiveCommand(axis, 500);
    axis.SetTopForce(top);
    fixture.GetRoot().SetCurrentTime(SidesFixture::AtDate(1944, 6, 12, 9, 10));
    axis.OnCASArrival(nullptr);
    fixture.GiveHumanPlayer(*top, "Rommel")->SetStaffSupport(0);
    axis.OnCASArrival(nullptr);
    NotificationLog told(axis);
    for (const auto& [minute, left] : {std::pair{40, 1U}, std::pair{41, 0U}}) {
        fixture.GetRoot().SetCurrentTime(SidesFixture::AtDate(1944, 6, 12, 9, static_cast<int16_t>(minute)));
        axis.MinuteUpdate();
        EXPECT_EQ(axis.GetAvailableAirSupport().size(), left) << minute;
        EXPECT_EQ(axis.GetStaffAirSupport().size(), left) << minute;
    }
    EXPECT_EQ(fixture.GetDocument().GetEventCount(0), 1);
    EXPECT_EQ(told.Codes(),
              (std::vector<int32_t>{ScenSide::kAirSupportChanged, ScenSide::kAirSupportChanged}));
}
} // namespace
