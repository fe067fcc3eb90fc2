/*
 * Adds up a group of forces one member at a time and checks the totals: men, fire, equipment,
 * readiness ratings and bombardment reach. The fixture holds one record, plus a scenario that
 * makes templates and forces. A test either feeds members in and finishes the record before
 * reading ratios and means, or writes fields straight into the record and asks a query. Many
 * expected figures are raw fixed-point numbers, in which 4096 is 1.0.
 */
#include "scenario/forces/ForceGroupValues.h"
#include "data/estab/EstabVehicle.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class ForceGroupValuesTest : public ::testing::Test {
protected:
    // A template of the class with 100 men, the figures changed as the caller says.
    template <class Change>
    EstabForce* AddTemplate(int32_t combatClass, const Change& change) {
        // The caller's change runs last, so it can override even the class and the 100 men.
        EstabForce::Figures figures;
        figures.combatClass = combatClass;
        figures.personnel = 100;
        change(figures);
        return fixture.AddTemplate(figures);
    }

    EstabForce* AddTemplate(int32_t combatClass = kCombatLine) {
        return AddTemplate(combatClass, [](EstabForce::Figures&) {});
    }

    static void Allow(EstabForce* estab, int32_t taskType) {
        // Changes a copy and stores it back, so the other fields of the capability keep their
        // values. The template must return a capability for this type, as the pointer is read at
        // once.
        EstabCapability capability = *estab->GetCapability(taskType);
        capability.allowed = 1;
        estab->SetCapability(taskType, capability);
    }

    // Adds the members below the subject and finishes the record.
    void Value(std::initializer_list<ScenRealForce*> members, bool staticSubject = false) {
        // The first member goes in with 0 and each later one with 1, whatever their real chain of
        // command, so the order of the list is part of a test's set-up.
        int32_t depth = 0;
        for (ScenRealForce* member : members)
            values.AddMember(*member, depth++ == 0 ? 0 : 1, staticSubject);
        // Has to follow the last member, since means and ratios rest on complete sums.
        values.Finish();
    }

    ScenarioFixture fixture;
    ForceGroupValues values;
};
} // namespace

TEST_F(ForceGroupValuesTest, AResetRecordIsEmptyButForItsSlowestRatesAndArtilleryFlag) {
    // The record is dirtied first so that Reset is tested and not construction. A slowest rate
    // found by taking minimums has to start high, here 40955904 raw or 9999.0, and a flag that
    // must hold for all members has to start true.
    values.personnel = 7;
    values.allArtillery = false;
    values.stamp = ScenarioFixture::AtMinute(5);
    values.Reset();
    EXPECT_EQ(values.personnel, 0);
    EXPECT_EQ(values.stamp.GetMinutes(), 0);
    EXPECT_EQ(values.lastFiredAt.GetMinutes(), 0);
    EXPECT_TRUE(values.allArtillery);
    EXPECT_EQ(values.slowestMoveRate[0].GetRaw(), 40955904);
    EXPECT_EQ(values.slowestMoveRate[1].GetRaw(), 40955904);
    EXPECT_FALSE(values.canBombard);
}

// Half strength gives half the template's fire; routing halves it again.
TEST_F(ForceGroupValuesTest, ARoutingUnitFiresAtHalf) {
    EstabForce* infantry = AddTemplate();
    EstabFireValueRow row;
    // Two halvings leave a quarter and the fraction is dropped: 30 gives 7, 21 gives 5, 10 gives
    // 2.
    row.soft = {40, 30, 21, 10, 5, 0, 0, 0};
    row.hard = {8, 6, 0, 0, 0, 0, 0, 0};
    infantry->SetFireValues(0, row);
    row.soft = {80, 60, 42, 20, 10, 4, 0, 0};
    infantry->SetFireValues(1, row);
    ScenRealForce* unit = fixture.AddForce(infantry, 50);
    unit->SetRoutStatus(kRoutRouting);
    Value({unit});
    EXPECT_EQ(values.antiPersonnel[0], (std::array<int32_t, 8>{10, 7, 5, 2, 1, 0, 0, 0}));
    EXPECT_EQ(values.antiPersonnel[1], (std::array<int32_t, 8>{20, 15, 10, 5, 2, 1, 0, 0}));
    EXPECT_EQ(values.antiArmour[0], (std::array<int32_t, 8>{2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(values.personnel, 50);
    EXPECT_EQ(values.personnelRatio, CKepFloat::FromRaw(2048));
    EXPECT_EQ(values.unitCount, 1);
}

TEST_F(ForceGroupValuesTest, AStaticMemberCountsOnlyInAStaticGroup) {
    ScenRealForce* bunker = fixture.AddForce(AddTemplate(kCombatStatic), 20);
    // The refused call must leave no trace, or the count after the second call would be 2.
    values.AddMember(*bunker, 1, false);
    EXPECT_EQ(values.unitCount, 0);
    EXPECT_EQ(values.personnel, 0);
    EXPECT_EQ(values.estabPersonnel, 0);
    values.AddMember(*bunker, 1, true);
    EXPECT_EQ(values.unitCount, 1);
    EXPECT_EQ(values.personnel, 20);
}

TEST_F(ForceGroupValuesTest, WithoutMenEveryRatingIsZeroAndEffectivenessAFifth) {
    // Effectiveness is the mean of five parts, with fatigue counted as 1.0 minus itself. With all
    // ratings 0 that leaves (0 + 4096 + 0 + 0 + 0) / 5 = 819 raw.
    Value({fixture.AddForce(AddTemplate(), 0)});
    for (const CKepFloat rating : values.ratings)
        EXPECT_EQ(rating, CKepFloat());
    EXPECT_EQ(values.effectiveness.GetRaw(), 819);
}

// Members without a template count their men and holdings but leave the template sums alone.
TEST_F(ForceGroupValuesTest, MembersWithoutATemplateStillCount) {
    ScenRealForce* unknown = fixture.AddForce(nullptr, 30);
    // One force passed twice counts twice, so 30 men become 60; duplicates are not filtered out.
    Value({unknown, unknown});
    EXPECT_EQ(values.unitCount, 2);
    EXPECT_EQ(values.personnel, 60);
    EXPECT_EQ(values.estabPersonnel, 0);
    EXPECT_EQ(values.personnelRatio, CKepFloat());
    EXPECT_EQ(values.slowestMoveRate[0], ForceGroupValues::kNoSlowerRate);
    EXPECT_TRUE(values.allArtillery);
}

// The personnel-weighted ratings of the members, and the effectiveness of them.
TEST_F(ForceGroupValuesTest, RatingsAreWeightedByPersonnel) {
    ScenRealForce* fresh = fixture.AddForce(AddTemplate(), 300);
    ScenRealForce* tired = fixture.AddForce(AddTemplate(), 100);
    fresh->SetCohesion(kFixedOne);
    fresh->SetMorale(kFixedOne);
    tired->SetCohesion(CKepFloat());
    tired->SetMorale(CKepFloat::FromRaw(2048));
    tired->SetFatigue(CKepFloat::FromRaw(2048));
    Value({fresh, tired});
    EXPECT_EQ(values.ratings[ForceGroupValues::kCohesion].GetRaw(), 3072);
    EXPECT_EQ(values.ratings[ForceGroupValues::kMorale].GetRaw(), 3584);
    // Read back from the force, so the test does not depend on what the setter stores. The tired
    // unit has 100 of the 400 men, hence the quarter.
    const int32_t fatigue = tired->GetFatigue().GetRaw() / 4;
    EXPECT_EQ(values.ratings[ForceGroupValues::kFatigue].GetRaw(), fatigue);
    // The default experience and training are 0.5.
    EXPECT_EQ(values.effectiveness.GetRaw(), (3072 + 4096 - fatigue + 3584 + 2048 + 2048) / 5);
}

// 600,000 men of full cohesion: the sums run far beyond 20.12, the mean is still 1.0.
TEST_F(ForceGroupValuesTest, RatingsOfAGreatArmyDoNotOverflow) {
    // One entry of 300,000 men at 4096 raw makes 1,228,800,000; two make 2,457,600,000, past the
    // signed 32-bit limit of 2,147,483,647. The weighted sums therefore need a wider type.
    ScenRealForce* army = fixture.AddForce(AddTemplate(), 300000);
    army->SetCohesion(kFixedOne);
    Value({army, army});
    EXPECT_EQ(values.personnel, 600000);
    EXPECT_EQ(values.ratings[ForceGroupValues::kCohesion], kFixedOne);
}

TEST_F(ForceGroupValuesTest, TheFourCountsAreHeldAt32767) {
    values.personnel = 30000;
    values.afvHeld = 10;
    values.otherVehicleHeld = 20;
    values.gunHeld = 30;
    EXPECT_EQ(values.SumFourCounts(), 30060);
    values.personnel = 40000;
    EXPECT_EQ(values.SumFourCounts(), 32767);
}

// Ratios of held to establishment, saturating; the means take only the kinds the templates have.
TEST_F(ForceGroupValuesTest, RatiosAndTheirMeansFollowTheEstablishment) {
    // Only kinds with a tally above 0 enter the mean. Three tanks of 4 give 3072 raw and the other
    // kind has 0 of 2, so the mean is 3072 / 2 = 1536; a third kind would pull it down to 1024.
    EstabForce* estab = AddTemplate(kCombatLine, [](EstabForce::Figures& figures) {
        figures.fullTallies = {4, 0, 2, 0};
        figures.fullStock = 1000;
        figures.fuelHolding = CKepFloat(100);
    });
    ScenRealForce* member = fixture.AddForce(estab, 75);
    member->AddEquipment(ScenUnitEquipment(fixture.AddVehicle(kVehicleTank), 3));
    member->ComputeStrengths();
    member->SetSupplyLevelB(CKepFloat(25));
    Value({member});
    EXPECT_EQ(values.afvRatio.GetRaw(), 3072);
    EXPECT_EQ(values.gunRatio, CKepFloat());
    EXPECT_EQ(values.otherVehicleRatio, CKepFloat());
    EXPECT_EQ(values.equipmentRatio.GetRaw(), 1536);
    // Fuel is 25 of 100, or 1024 raw, and no stock is held, so the supply mean is (0 + 1024) / 2 =
    // 512.
    EXPECT_EQ(values.fuelRatio.GetRaw(), 1024);
    EXPECT_EQ(values.supplyRatio.GetRaw(), 512);
    EXPECT_EQ(values.personnelRatio.GetRaw(), 3072);
}

TEST_F(ForceGroupValuesTest, TemplateFlagsCountsAndBombardmentReach) {
    const auto artillery = [this](int32_t range) {
        EstabForce* estab = AddTemplate(kCombatSupport, [](EstabForce::Figures& figures) {
            figures.branch = kBranchArtillery;
            figures.targetClass = kTargetHard;
            figures.deploymentTimes[0] = KSDuration(40);
        });
        EstabFireValueRow row;
        row.bombardRange = range;
        estab->SetFireValues(1, row);
        Allow(estab, kTaskBombard);
        return estab;
    };
    ScenRealForce* headquarters = fixture.AddForce(AddTemplate(kCombatHQ), 20);
    ScenRealForce* battery = fixture.AddForce(artillery(8000), 60);
    ScenRealForce* mortars = fixture.AddForce(artillery(0), 30);
    ScenRealForce* heavy = fixture.AddForce(artillery(12000), 30);
    ScenRealForce* staff = fixture.AddForce(AddTemplate(kCombatHQ), 10);
    mortars->SetDeployment(kDeploymentDugIn);
    Value({headquarters, battery, mortars, heavy, staff});
    EXPECT_TRUE(values.canBombard);
    // The range of 0 is passed over, or the minimum would be 0. The mean still divides by all five
    // members: 20000 / 5 = 4000.
    EXPECT_EQ(values.minBombardRange, 8000);
    EXPECT_EQ(values.maxBombardRange, 12000);
    EXPECT_EQ(values.sumBombardRange, 20000);
    EXPECT_EQ(values.meanBombardRange, 4000);
    EXPECT_EQ(values.hardCount, 3);
    EXPECT_EQ(values.softCount, 2);
    // Two members have the headquarters class but one is counted; the first was added with 0, the
    // other with 1.
    EXPECT_EQ(values.hqCount, 1);
    EXPECT_EQ(values.lineCount, 0);
    EXPECT_TRUE(values.hasLineOrHq);
    EXPECT_FALSE(values.allArtillery);
    EXPECT_FALSE(values.canAssault);
    EXPECT_EQ(values.longestDelay, KSDuration(40));
    // Deployed 2, 2, 3, 2, 2: 11 / 5 = 2.2, to the nearest 2.
    EXPECT_EQ(values.meanDeployment, 2);
}

TEST_F(ForceGroupValuesTest, AllArtilleryNeedsEveryTemplateToBombard) {
    EstabForce* guns =
        AddTemplate(kCombatSupport, [](EstabForce::Figures& figures) { figures.branch = kBranchArtillery; });
    ScenRealForce* battery = fixture.AddForce(guns, 40);
    values.AddMember(*battery, 0, false);
    EXPECT_FALSE(values.allArtillery);
    // Puts the flag back to true after the first pass cleared it. The same force then shows the
    // changed template, and the member without a template leaves the flag alone.
    values.Reset();
    Allow(guns, kTaskBombard);
    values.AddMember(*battery, 0, false);
    values.AddMember(*fixture.AddForce(nullptr, 10), 1, false);
    EXPECT_TRUE(values.allArtillery);
}

TEST_F(ForceGroupValuesTest, RangeValuesEndAt3000Metres) {
    values.antiPersonnel[1] = {50, 40, 30, 20, 10, 8, 6, 4};
    values.antiArmour[0] = {9, 9, 9, 9, 9, 9, 9, 7};
    EXPECT_EQ(values.GetRangeValueA(1, 3000), 4);
    EXPECT_EQ(values.GetRangeValueA(1, 3001), 0);
    EXPECT_EQ(values.GetRangeValueA(1, 0), 50);
    EXPECT_EQ(values.GetRangeValueB(0, 2500), 7);
    EXPECT_EQ(values.GetRangeValueB(0, 3001), 0);
}

TEST_F(ForceGroupValuesTest, TheMaximumRangeIsTheBandBeforeTheFirstWithoutFire) {
    auto& bands = values.antiPersonnel[0];
    // The search stops at the first band without fire and ignores what lies beyond: a gap in the
    // first band gives 0, one in the fifth gives 500, the end of the fourth.
    bands = {0, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(values.GetMaxRange(0), 0);
    bands = {5, 5, 5, 5, 5, 5, 5, 5};
    EXPECT_EQ(values.GetMaxRange(0), 3000);
    bands = {5, 5, 5, 5, 0, 5, 5, 5};
    EXPECT_EQ(values.GetMaxRange(0), 500);
}

// With a peak of 30 at half, the armour threshold is 15; a peak of 8 still uses 10. The personnel
// threshold is at most 5, and a fraction of 1.0 or more means a quarter.
TEST_F(ForceGroupValuesTest, EffectiveRangesUseAThresholdOfThePeak) {
    const CKepFloat half = CKepFloat::FromRaw(2048);
    // The result is the end of the last band that reaches the threshold, equality included: the
    // fifth band's 15 passes, the sixth's 14 does not.
    values.antiArmour[1] = {30, 28, 20, 16, 15, 14, 9, 2};
    EXPECT_EQ(values.ComputeFactorB(half), 1000);
    values.antiArmour[1] = {8, 8, 8, 8, 8, 8, 8, 8};
    EXPECT_EQ(values.ComputeFactorB(half), 0);
    values.antiArmour[1] = {12, 12, 11, 10, 10, 10, 10, 10};
    EXPECT_EQ(values.ComputeFactorB(half), 3000);
    values.antiPersonnel[1] = {100, 90, 60, 6, 5, 4, 1, 0};
    EXPECT_EQ(values.ComputeFactorA(half), 1000);
    values.antiPersonnel[1] = {100, 90, 30, 24, 20, 4, 1, 0};
    EXPECT_EQ(values.ComputeFactorA(kFixedOne), 1000);
    // 100 raw is about 0.024, so the threshold drops to about 2 and the sixth band's 4 now counts,
    // while the 1 after it does not.
    EXPECT_EQ(values.ComputeFactorA(CKepFloat::FromRaw(100)), 1500);
}

// About one armoured vehicle for every 60 men makes class 1: six per man must reach 410 raw.
TEST_F(ForceGroupValuesTest, TheRatioClassCountsArmourPerMan) {
    EXPECT_EQ(values.GetRatioClass(), 2);
    // 6 x 4096 / 60 is 409 raw, just short of 410; with 59 men it is 416.
    values.afvHeld = 1;
    values.personnel = 60;
    EXPECT_EQ(values.GetRatioClass(), 2);
    values.personnel = 59;
    EXPECT_EQ(values.GetRatioClass(), 1);
}

TEST_F(ForceGroupValuesTest, ThePressureDirectionIsTheFirstOfTheMost) {
    EXPECT_EQ(values.GetPressureDirection(), 0);
    EXPECT_EQ(values.GetMaxPressure(), 0);
    values.pressure = {3, 1, 7, 2, 7, 0, 0, 0};
    EXPECT_EQ(values.GetPressureDirection(), 2);
    EXPECT_EQ(values.GetMaxPressure(), 7);
    // The greatest value is -1, first found at index 1, so the search for the direction must not
    // begin with 0 as its best. The pressure itself is held at 0 from below.
    values.pressure = {-4, -1, -1, -9, -2, -3, -8, -5};
    EXPECT_EQ(values.GetPressureDirection(), 1);
    EXPECT_EQ(values.GetMaxPressure(), 0);
}
