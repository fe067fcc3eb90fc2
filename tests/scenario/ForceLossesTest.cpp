/*
 * Covers what combat does to a force: casualties, incoming fire by direction and its decay,
 * stress, bombardment, exposure of men and vehicles, and surrender. Each test makes a force on the
 * side called theirs, applies one effect and reads back the force's state, in places also the
 * side's loss count or the enemy's record of the force. Clock and random draws are set by hand
 * where a result depends on them. Raw numbers count 4096 as 1.0.
 */
#include "scenario/core/ForceInArea.h"
#include "scenario/forces/DirectFireRecord.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "tests/fixtures/CombatFixture.h"

namespace {
class ForceLossesTest : public CombatFixture {
protected:
    // The establishment stays at 120 whatever the men present, so a company of 0 men still has a
    // full template.
    ScenRealForce* AddCompany(int32_t men = 120) { return AddForce(AddTemplate(120), men); }
};

std::array<int16_t, 8> Counters(std::initializer_list<int16_t> values) {
    // Directions that are not listed are 0. At most eight values may be given.
    std::array<int16_t, 8> counters{};
    std::copy(values.begin(), values.end(), counters.begin());
    return counters;
}
} // namespace

TEST_F(ForceLossesTest, CasualtiesBelowOneChangeNothingAndNeverExceedTheMen) {
    ScenRealForce* force = AddCompany();
    fixture.SetNow(10);
    for (int32_t men : {0, -5})
        force->ApplyCasualties(men);
    EXPECT_EQ(force->GetCount(), 120);
    EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastCasualties), KSDateTime::FromMinutes(0));
    // The loss is cut to the 120 men present before it is booked, so the side's count and the
    // recent casualties also show 120, not 500.
    force->ApplyCasualties(500);
    EXPECT_EQ(force->GetCount(), 0);
    EXPECT_EQ(theirs->GetLossCount(ScenSide::kLossPersonnel), 120);
    EXPECT_EQ(force->GetRecentCasualties(), CKepFloat(120));
    EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kLastCasualties), ScenarioFixture::AtMinute(10));
}

TEST_F(ForceLossesTest, FireSpillsAFifthIntoTheNeighbouringDirectionsAndStopsAt255) {
    ScenRealForce* force = AddCompany();
    force->AddIncomingFireByDirection(0, 100);
    // A fifth of 100 comes out as 19, because 0.2 is slightly less in fixed point and the fraction
    // is dropped. Directions form a ring, so 0 has the neighbours 1 and 7.
    EXPECT_EQ(force->GetIncomingFireA(), Counters({100, 19, 0, 0, 0, 0, 0, 19}));
    force->AddIncomingFireByDirection(0, 200);
    // The direction hit stops at 255, but the spill is taken from the full 200: 19 + 39 = 58.
    EXPECT_EQ(force->GetIncomingFireA(), Counters({255, 58, 0, 0, 0, 0, 0, 58}));
    force->AddIncomingFireByDirection2(7, 10);
    EXPECT_EQ(force->GetIncomingFireB(), Counters({1, 0, 0, 0, 0, 0, 1, 10}));
}

TEST_F(ForceLossesTest, CountersDecayByAFifth) {
    ScenRealForce* force = AddCompany();
    force->AddIncomingFireByDirection(2, 1);
    force->AddIncomingFireByDirection(5, 255);
    force->AddAirAttackCount(255);
    force->DecayFireCounters();
    // A single hit fades to 0 at once, so small counters do not linger. For direction 5, 255
    // becomes 204 and the spill of 50 becomes 40.
    EXPECT_EQ(force->GetIncomingFireA(), Counters({0, 0, 0, 0, 40, 204, 40, 0}));
    EXPECT_EQ(force->GetAirAttackCount(), 204);
}

TEST_F(ForceLossesTest, RecentCasualtiesDecayOrAreForgotten) {
    ScenRealForce* force = AddCompany();
    force->AddRecentCasualties(2);
    force->DecayRecentCasualties();
    EXPECT_EQ(force->GetRecentCasualties(), Raw(7782));
    // Once at most 0.25, the remainder v is forgotten when the draw is at most 1.0 - v.
    for (const bool forgotten : {true, false}) {
        ScenRealForce* small = AddCompany();
        small->AddRecentCasualties(1);
        while (small->GetRecentCasualties() > Raw(1024))
            small->DecayRecentCasualties();
        const CKepFloat v = small->GetRecentCasualties();
        // Sets the draw exactly on the limit, or one raw step above it. With v at 1000 raw, a draw
        // of 3096 forgets the remainder, while 3097 keeps it and only decays it. It is set after
        // the loop so that the next decay uses it.
        RandomDraws::SetNextDraw(CKepFloat::kOne - v.GetRaw() + (forgotten ? 0 : 1));
        small->DecayRecentCasualties();
        EXPECT_EQ(small->GetRecentCasualties(), forgotten ? CKepFloat() : v * Raw(3891));
    }
}

TEST_F(ForceLossesTest, TiedDirectionsGoToTheFacingElseToOnePickedByPlace) {
    struct Case {
        CKepFloat facing;
        int32_t x;
        int32_t direction;
    };
    // Facing octant 6 is west-south-west; octant 0 north-north-west, in neither tied direction.
    const CKepFloat west = kFixedPi / CKepFloat(2) + Raw(100);
    // Neither x is random: the same place gives the same pick each time, and one metre further
    // east changes it from 2 to 6.
    for (const Case& c : {Case{west, 5000, 6}, Case{Raw(100), 5000, 2}, Case{Raw(100), 5001, 6}}) {
        ScenRealForce* force = AddCompany();
        force->SetLocation({c.x, 5000});
        force->SetFacing(c.facing);
        force->AddIncomingFireByDirection(2, 50);
        force->AddIncomingFireByDirection(6, 50);
        EXPECT_EQ(force->GetMostPressedDirection(), c.direction) << c.x;
        EXPECT_EQ(force->GetMaxIncomingFire(), 50);
    }
}

TEST_F(ForceLossesTest, CombatStressWithoutLossesStillShakesAHeavilyHitForce) {
    ScenRealForce* force = AddCompany();
    force->SetMorale(Raw(2048));
    force->ApplyCombatStress(CKepFloat(), true, false);
    // Without losses the second argument still costs 40 raw of cohesion, from 4096 to 4056, and
    // leaves morale alone.
    EXPECT_EQ(force->GetCohesion(), CKepFloat(1) * (CKepFloat(1) - Raw(40)));
    EXPECT_EQ(force->GetMorale(), Raw(2048));
    // A loss of a fifth costs a tenth of cohesion and of morale.
    force->ApplyCombatStress(Raw(819), false, false);
    EXPECT_EQ(force->GetMorale(), Raw(2048) - Raw(409));
}

TEST_F(ForceLossesTest, ABombardmentWithoutExposedMenOnlyRaisesTheDamage) {
    ScenRealForce* force = AddCompany();
    ForceInArea record;
    record.hits = CKepFloat(300);
    // Men hit do not count while menOnFoot is 0; only the 300 hits do, held at 255.
    record.menHit = 5;
    force->ApplyBombardmentResult(record, 0);
    EXPECT_EQ(force->GetDamageCounter(), 255);
    EXPECT_EQ(force->GetSuppression(), CKepFloat());
    EXPECT_EQ(force->GetCohesion(), CKepFloat(1));
    // A demolition adds no damage; exposed men are shaken and suppressed.
    record.menOnFoot = 100;
    // A new force is needed, as the first already has damage. The record still has its 300 hits,
    // so the 0 below comes from the second argument.
    ScenRealForce* other = AddCompany();
    other->ApplyBombardmentResult(record, 1);
    EXPECT_EQ(other->GetDamageCounter(), 0);
    EXPECT_GT(other->GetSuppression(), CKepFloat());
    EXPECT_LT(other->GetCohesion(), CKepFloat(1));
}

TEST_F(ForceLossesTest, ExposureCountsCrewsAndPassengersByVehicle) {
    EstabVehicle* halfTrack = AddVehicle(kVehicleOther, 2, 10, true);
    EstabVehicle* tank = AddVehicle(kVehicleTank, 5);
    EstabVehicle* truck = AddVehicle(kVehicleTruck, 1);
    EstabForce::Figures figures;
    figures.movementClass = kMovementWheeled;
    ScenRealForce* force = AddForce(fixture.AddTemplate(figures), 100);
    Hold(*force, truck, 4);
    Hold(*force, halfTrack, 3);
    Hold(*force, tank, 2);
    DirectFireRecord record;
    force->FillDirectFireRecord(record);
    // Out of the fight the passengers ride exposed: 6 crew and 30 passengers.
    EXPECT_EQ(record.menInOpenTopVehicles, 36);
    EXPECT_EQ(record.menInClosedVehicles, 10);
    // 100 - 36 - 10 = 54. The four truck drivers are not taken off, so they count as men on foot,
    // and the trucks appear in neither vehicle count.
    EXPECT_EQ(record.menOnFoot, 54);
    EXPECT_EQ(record.openTopVehicles, 3);
    EXPECT_EQ(record.closedVehicles, 2);
    ForceInArea area;
    force->FillIndirectFireRecord(area);
    EXPECT_EQ(area.menOnFoot, 54);
    EXPECT_EQ(area.vehicleSize, CKepFloat(5));
}

TEST_F(ForceLossesTest, FootprintSpanTakesWidthInColumnOrLineElseDepth) {
    ScenRealForce* force = AddCompany();
    force->SetFrontage(400);
    std::array<int32_t, 3> range{};
    force->GetExposedExtent(kFormationLine, kFormationArrowhead, {5000, 4000}, 600, 200, range);
    EXPECT_EQ(range, (std::array<int32_t, 3>{1000 - 300, 1000, 1300}));
    force->GetExposedExtent(kFormationVee, kFormationRoadColumn, {5000, 4900}, 600, 200, range);
    // The middle is 100 away and the far end 450 beyond it; the near end would fall below zero and
    // is held at 0.
    EXPECT_EQ(range, (std::array<int32_t, 3>{0, 100, 550}));
}

TEST_F(ForceLossesTest, PressuresOfAForceWithoutMenAreTwenty) {
    ScenRealForce* force = AddCompany(0);
    // No fire gives 0 even without men; the fixed 20 applies only once there is fire, in place of
    // a division by zero.
    EXPECT_EQ(force->GetFirePressure(), CKepFloat());
    force->AddIncomingFireByDirection(1, 10);
    force->AddAirAttackCount(3);
    EXPECT_EQ(force->GetFirePressure(), CKepFloat(20));
    EXPECT_EQ(force->GetAirPressure(), CKepFloat(20));
    ScenRealForce* manned = AddCompany(100);
    manned->AddIncomingFireByDirection(1, 100);
    // 138 fire at 0.7, experience 0.5, 100 men.
    EXPECT_EQ(manned->GetFirePressure(),
              (((CKepFloat(138) * Raw(2867)) * CKepFloat(1)) * Raw(5120)) / CKepFloat(100));
}

TEST_F(ForceLossesTest, SurrenderOfPartIdentifiesTheForceAndOfAllDestroysIt) {
    ScenRealForce* force = AddCompany(120);
    // The link is set both ways, because the surrender of the force has to reach the enemy's
    // record of it.
    auto* record = fixture.Add<ScenIntelEnemyForce>();
    record->SetRealForce(force);
    force->SetIntelRecord(record);
    EXPECT_EQ(force->CheckSurrender(Raw(410)), ScenRealForce::kSurrenderedPart);
    EXPECT_TRUE(record->IsIdentified());
    EXPECT_EQ(record->GetQuality(), Raw(3686));
    // 410 raw is about a tenth, or 12 men of 120; the range leaves room for rounding.
    EXPECT_GE(force->GetCount(), 107);
    EXPECT_LE(force->GetCount(), 108);
    EXPECT_EQ(force->CheckSurrender(CKepFloat(1)), ScenRealForce::kSurrenderedWhole);
    EXPECT_EQ(force->GetMapStatus(), kMapStatusDestroyed);
    EXPECT_EQ(theirs->GetLossCount(ScenSide::kLossPersonnel), 120);
    EXPECT_EQ(record->GetQuality(), CKepFloat(1));
}
