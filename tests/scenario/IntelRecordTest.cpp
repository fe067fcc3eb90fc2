#include "data/estab/EstabCodes.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "foundation/KSRandom.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RecordingIcons.h"
#include "tests/fixtures/VersionedArchive.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IntelRecordTest : public ::testing::Test, public IntelFixture {
protected:
    IntelRecordTest() {
        KSRandom::Seed(7);
        m_enemy = AddSideForce(Enemy(), AddFiringTemplate(100), {3000, 3000});
        m_record = Add<ScenIntelEnemyForce>();
        m_record->SetRealForce(m_enemy);
        m_record->SetObservingSide(&Own());
        m_record->SetEstabForce(m_enemy->GetEstabForce());
    }

    // A first sighting of the quality, then a refresh some minutes later.
    void SightAndRefresh(CKepFloat quality, bool identified, int32_t minutesLater) {
        m_record->UpdateFromObservation(quality);
        m_record->SetIdentified(identified);
        SetNow(minutesLater);
        m_record->Refresh();
    }

    ScenRealForce* m_enemy;
    ScenIntelEnemyForce* m_record;
};

// With no current event the time-out is 120 minutes: fresh below it, stale below twice it, then
// forgotten. Only the game thread's question forgets; the interface's only looks.
TEST_F(IntelRecordTest, AgeStatesFollowTheTimeoutAndOnlyTheGameThreadForgets) {
    m_record->UpdateFromObservation(FixedRaw(3000));
    ASSERT_EQ(m_record->GetTimeout(), KSDuration(120));
    for (const auto& [minutes, state] :
         {std::pair{119, IntelAgeState::Fresh}, std::pair{120, IntelAgeState::Stale},
          std::pair{239, IntelAgeState::Stale}, std::pair{240, IntelAgeState::Expired}}) {
        SetNow(minutes);
        EXPECT_EQ(m_record->PeekAgeState(), state) << minutes;
    }
    EXPECT_EQ(m_record->GetQuality(), FixedRaw(3000));
    EXPECT_EQ(m_record->GetAgeState(), IntelAgeState::Expired);
    EXPECT_EQ(m_record->GetQuality(), CKepFloat());
    EXPECT_EQ(m_record->GetMapStatus(), kMapStatusInactive);
    EXPECT_EQ(m_record->GetTimeout(), KSDuration(0));
    EXPECT_EQ(m_record->GetAgeState(), IntelAgeState::Expired);
}

// 0.51 decays to 0.50 and loses the identification, 0.11 to 0.10 likewise, and 0.05 is raised to
// the floor of 0.10.
TEST_F(IntelRecordTest, DecayLowersTheQualityByOneHundredthDownToTheFloor) {
    SightAndRefresh(FixedRaw(2089), true, 2);
    EXPECT_EQ(m_record->GetQuality(), FixedRaw(2048));
    EXPECT_FALSE(m_record->IsIdentified());
    EXPECT_TRUE(m_record->IsOnMap());

    m_record->UpdateFromObservation(CKepFloat());
    SightAndRefresh(FixedRaw(451), true, 4);
    EXPECT_EQ(m_record->GetQuality(), FixedRaw(410));
    EXPECT_FALSE(m_record->IsIdentified());

    // A weak first sighting is forgotten at once; a second one keeps its time-out.
    m_record->UpdateFromObservation(CKepFloat());
    m_record->UpdateFromObservation(FixedRaw(205));
    EXPECT_EQ(m_record->GetTimeout(), KSDuration(0));
    SightAndRefresh(FixedRaw(205), false, 6);
    EXPECT_EQ(m_record->GetQuality(), FixedRaw(410));
    EXPECT_TRUE(m_record->IsOnMap());
}

TEST_F(IntelRecordTest, ARefreshWithinAMinuteOfTheSightingKeepsTheQuality) {
    SightAndRefresh(FixedRaw(2089), true, 1);
    EXPECT_EQ(m_record->GetQuality(), FixedRaw(2089));
    EXPECT_TRUE(m_record->IsIdentified());
}

// A weak sighting of a forgotten force keeps its quality but no time-out, so the next age test
// forgets it again.
TEST_F(IntelRecordTest, AWeakSightingOfAForgottenForceIsLost) {
    m_record->UpdateFromObservation(FixedRaw(82));
    EXPECT_EQ(m_record->GetQuality(), FixedRaw(82));
    EXPECT_EQ(m_record->GetTimeout(), KSDuration(0));
    EXPECT_EQ(m_record->GetMapStatus(), kMapStatusInactive);
    EXPECT_EQ(m_record->GetAgeState(), IntelAgeState::Expired);
    EXPECT_EQ(m_record->GetQuality(), CKepFloat());
}

// A sighting must beat the belief by more than 0.05 to change quality and error; position,
// time-out and the time of the sighting change anyway. 1.0 always takes and clears the error.
TEST_F(IntelRecordTest, OnlyASightingBetterByMoreThanAMarginChangesTheQuality) {
    m_record->UpdateFromObservation(FixedRaw(2376));
    const CKepFloat error = m_record->GetEstimateError();
    SetNow(3);
    m_enemy->SetLocation({3100, 3000});
    m_record->UpdateFromObservation(FixedRaw(2458));
    EXPECT_EQ(m_record->GetQuality(), FixedRaw(2376));
    EXPECT_EQ(m_record->GetEstimateError(), error);
    EXPECT_EQ(m_record->GetDestination(), (KSPoint<int32_t>{3100, 3000}));
    EXPECT_EQ(m_record->GetLastSeenTime(), AtMinute(3));
    m_record->UpdateFromObservation(CKepFloat(1));
    EXPECT_EQ(m_record->GetQuality(), CKepFloat(1));
    EXPECT_EQ(m_record->GetEstimateError(), CKepFloat());
}

// The record believes the force where its move goes, and heads as the force does: towards where
// it went, else towards where it fires, else as it faces.
TEST_F(IntelRecordTest, TheRecordLearnsWhereTheForceGoesAndWhereItFires) {
    const int32_t standing = m_enemy->GetHeadingDirection();
    m_record->UpdateFromObservation(FixedRaw(2376));
    auto* move = Add<ScenMoveEvent>();
    move->SetDestination({3300, 3000});
    m_enemy->SetCurrentEvent(move);
    m_record->UpdateFromObservation(FixedRaw(2376));
    EXPECT_EQ(m_record->GetMoveStart(), (KSPoint<int32_t>{3000, 3000}));
    EXPECT_EQ(m_record->GetMoveEnd(), (KSPoint<int32_t>{3300, 3000}));
    EXPECT_EQ(m_record->GetHeadingDirection(), m_enemy->GetHeadingDirection());

    auto* fire = Add<ScenFireEvent>();
    fire->SetAimPoint({1300, 3000});
    m_enemy->SetLocation({3300, 3000});
    m_enemy->SetCurrentEvent(fire);
    SetNow(1);
    m_record->Refresh();
    ASSERT_EQ(m_record->GetLocationPoint(), m_record->GetDestination());
    ASSERT_NE(m_enemy->GetHeadingDirection(), standing);
    EXPECT_EQ(m_record->GetHeadingDirection(), m_enemy->GetHeadingDirection());
}

// Each refresh shows the record's activity on its icon; a record back on the map has its icon
// updated from it.
TEST_F(IntelRecordTest, ARefreshTellsTheRecordsIcon) {
    IconStandIn standIn;
    m_record->SetAnimationObject(standIn.Get());
    RecordingIcons display;
    m_record->UpdateFromObservation(FixedRaw(2376));
    m_record->SetMapStatus(kMapStatusInactive);
    SetNow(1);
    m_record->Refresh();
    m_record->Refresh();
    m_record->SetAnimationObject(nullptr);
    EXPECT_EQ(display.NamesFor(standIn.Get()),
              (std::vector<std::string>{"SetDisplayState 2", "SyncAdvanceGuard", "UpdateFromForce",
                                        "SyncAdvanceGuard", "SetDisplayState 2", "SyncAdvanceGuard"}));
}

TEST_F(IntelRecordTest, EstimatesStayWithinTheirBounds) {
    for (int32_t sighting = 0; sighting < 300; ++sighting) {
        m_record->UpdateFromObservation(CKepFloat());
        m_record->UpdateFromObservation(FixedRaw(500));
        ASSERT_GE(m_record->GetEstimateError(), ScenIntelEnemyForce::kLeastError);
        ASSERT_LE(m_record->GetEstimateError(), ScenIntelEnemyForce::kMostError);
        ASSERT_GE(m_record->GetCount(), 1);
    }
}

// Within 1000 of the real force the believed force moves and shows Move; from 1000 on it jumps
// and a Defend stays Defend.
TEST_F(IntelRecordTest, ABelievedForceMovesNearAndJumpsFar) {
    m_record->CopyFromRealForce();
    m_enemy->SetLocation({3999, 3000});
    m_record->UpdateFromObservation(FixedRaw(3000));
    EXPECT_EQ(m_record->GetPreviousLocation(), (KSPoint<int32_t>{3000, 3000}));
    EXPECT_EQ(m_record->GetTaskType(), kTaskMove);
    EXPECT_EQ(m_record->GetActivity(), 0);
    m_record->Refresh();
    m_enemy->SetLocation({4999, 3000});
    m_record->UpdateFromObservation(FixedRaw(3000));
    EXPECT_EQ(m_record->GetPreviousLocation(), (KSPoint<int32_t>{4999, 3000}));
    EXPECT_EQ(m_record->GetTaskType(), kTaskDefend);
}

// A poor sighting shows the formation Unspecified and only the retreat and rout of the real force.
TEST_F(IntelRecordTest, APoorSightingShowsLittleOfTheForcesState) {
    for (const auto& [status, shown] :
         {std::pair{kRoutRetreatRecovery, kRoutNormal}, std::pair{kRoutHalted, kRoutNormal},
          std::pair{kRoutRoutRecovery, kRoutNormal}, std::pair{kRoutRouting, kRoutRouting},
          std::pair{kRoutRetreating, kRoutRetreating}}) {
        m_enemy->SetRoutStatus(status);
        m_record->UpdateFromObservation(FixedRaw(1500));
        EXPECT_EQ(m_record->GetRoutStatus(), shown) << status;
        EXPECT_EQ(m_record->GetFormation(), kFormationUnspecified);
    }
    m_enemy->SetRoutStatus(kRoutRetreatRecovery);
    m_record->UpdateFromObservation(CKepFloat(1));
    EXPECT_EQ(m_record->GetRoutStatus(), kRoutHalted);
}

// An Attack shows as Move to a good sighting; a vague one keeps the old belief unless the force
// moves or assaults.
TEST_F(IntelRecordTest, TheApparentTaskHidesWhatTheForceIsDoing) {
    m_enemy->SetCurrentTask(AddTask(kTaskAttack, m_enemy));
    m_record->UpdateFromObservation(FixedRaw(1229));
    EXPECT_EQ(m_record->GetTaskType(), kTaskDefend);
    m_record->UpdateFromObservation(CKepFloat(1));
    EXPECT_EQ(m_record->GetTaskType(), kTaskMove);
    m_record->UpdateFromObservation(CKepFloat());
    m_enemy->GetCurrentTask()->SetTaskType(kTaskAssault);
    m_record->UpdateFromObservation(FixedRaw(1229));
    EXPECT_EQ(m_record->GetTaskType(), kTaskMove);
}

TEST_F(IntelRecordTest, AgeAndQualityTexts) {
    m_record->UpdateFromObservation(FixedRaw(2048));
    for (const auto& [minutes, text] :
         {std::pair{5, "Current"}, std::pair{6, "Recent"}, std::pair{59, "Recent"}, std::pair{60, "1 Hour"},
          std::pair{119, "1 Hour"}, std::pair{120, "2 Hours"}}) {
        SetNow(minutes);
        EXPECT_EQ(m_record->GetAgeText(), text) << minutes;
    }
    EXPECT_EQ(m_record->GetQualityText(), "Poor");
    m_record->SetIdentified(true);
    EXPECT_EQ(m_record->GetQualityText(), "Excellent");
}

// Unidentified, the record has no name (an empty text, never null) and shows its template's unit
// type and echelon.
TEST_F(IntelRecordTest, AnUnidentifiedRecordShowsItsTemplateNotItsName) {
    m_enemy->SetName("2nd Grenadiers");
    m_record->UpdateFromObservation(FixedRaw(3000));
    EXPECT_EQ(m_record->GetName(), "");
    char buffer[8] = "xxxxxxx";
    EXPECT_STREQ(m_record->CopyName(buffer, sizeof(buffer)), "");
    EXPECT_EQ(m_record->GetFullName(), std::string(kUnitTypeNames[kUnitInfantry]) + " Battalion");
    EXPECT_EQ(m_record->GetSide(), &Enemy());
    m_record->SetIdentified(true);
    EXPECT_EQ(m_record->GetName(), "2nd Grenadiers");
}

// Estimates come from the template and the believed ratios; a radio is listed with nothing.
TEST_F(IntelRecordTest, HoldingsAreEstimatedFromTheTemplate) {
    EstabForce* estab = m_enemy->GetEstabForce();
    EstabVehicle* tank = AddVehicle(1);
    EstabWeapon* rifle = AddWeapon(0);
    auto* radio = AddEstab<EstabRadio>();
    estab->SetEquipmentQuantity(tank, 10);
    estab->SetEquipmentQuantity(radio, 2);
    estab->SetEquipmentQuantity(rifle, 90);
    m_record->SetAfvRatio(CKepFloat::FromRaw(2048));
    m_record->SetSmallArmsRatio(CKepFloat::FromRaw(1024));
    EXPECT_EQ(m_record->GetEquipmentQuantity(tank), 5);
    EXPECT_EQ(m_record->GetEquipmentQuantity(rifle), 22);
    EXPECT_EQ(m_record->GetEquipmentQuantity(radio), 0);
    std::vector<ScenUnitEquipment> lines;
    m_record->ListEquipment(lines);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].item.Get(), radio);
    EXPECT_EQ(lines[1].quantity, 0);
}

// Stored form: the base part, then the record's fields; values out of range are held in range on
// reading, an apparent task beyond Blank reads as Blank.
TEST_F(IntelRecordTest, TheStoredFormHoldsReadValuesInRange) {
    m_record->UpdateFromObservation(FixedRaw(3000));
    VersionedArchive out(48, &GetScenarioDatabase());
    m_record->Serialize(out);
    auto* copy = Add<ScenIntelEnemyForce>();
    VersionedArchive in(out.GetBytes(), 48, &GetScenarioDatabase());
    copy->Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(copy->GetRealForce(), m_enemy);
    EXPECT_EQ(copy->GetObservingSide(), &Own());
    EXPECT_EQ(copy->GetQuality(), FixedRaw(3000));
    EXPECT_EQ(copy->GetEstimateError(), m_record->GetEstimateError());
    EXPECT_EQ(copy->GetLastSeenTime(), m_record->GetLastSeenTime());
    EXPECT_EQ(copy->GetTimeout(), KSDuration(120));
    EXPECT_EQ(copy->GetPreviousLocation(), m_record->GetPreviousLocation());

    // The last 26 bytes are the record's own fields after the two references.
    std::string bytes = out.GetBytes();
    const size_t own = bytes.size() - 26;
    bytes[own + 1] = 40;
    const auto putLong = [&bytes](size_t at, int32_t value) {
        for (int32_t byte = 0; byte < 4; ++byte)
            bytes[at + static_cast<size_t>(byte)] = static_cast<char>((value >> (8 * byte)) & 0xff);
    };
    putLong(own + 2, 5000);
    putLong(own + 6, -3000);
    VersionedArchive damaged(bytes, 48, &GetScenarioDatabase());
    copy->Serialize(damaged);
    EXPECT_EQ(copy->GetTaskType(), kTaskBlank);
    EXPECT_EQ(copy->GetQuality(), CKepFloat(1));
    EXPECT_EQ(copy->GetEstimateError(), ScenIntelEnemyForce::kLeastError);
}
} // namespace
