#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "foundation/KSAnimationObjects.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenStrikeRequest.h"
#include "scenario/events/ScenBombardEvent.h"
#include "scenario/events/ScenStrikeEvent.h"
#include "scenario/events/StrikePattern.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/CombatFixture.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <vector>

TEST(BombardEvent, StoredFormEndsWithTheDuration) {
    ScenarioFixture fixture;
    auto* event = fixture.Add<ScenBombardEvent>();
    EXPECT_EQ(event->GetDuration().GetMinutes(), 5);
    event->SetDuration(KSDuration(12));
    const std::string bytes = StoreAtVersion(*event, 46, &fixture.GetScenarioDatabase());
    ScenBombardEvent loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 46, &fixture.GetScenarioDatabase()));
    EXPECT_EQ(loaded.GetDuration().GetMinutes(), 12);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x0c\0\0\0", 4));
}

// Guns outrank the light shells by calibre, rockets outrank everything; the count restarts with
// the weapon that raised the kind, and weapons that do not bombard count nothing.
TEST(BombardEvent, DisplayKindFollowsTheHeaviestWeapon) {
    struct Case {
        int32_t kindBefore;
        int32_t weapon;
        int32_t calibre;
        int32_t kind;
        int32_t count;
    };
    for (const Case& c : std::vector<Case>{{4, kWeaponMortar, 81, 4, 13},
                                           {4, kWeaponGun, 50, 5, 3},
                                           {4, kWeaponGun, 88, 6, 3},
                                           {4, kWeaponGun, 105, 7, 3},
                                           {5, kWeaponGun, 50, 5, 13},
                                           {5, kWeaponGun, 75, 6, 3},
                                           {6, kWeaponGun, 88, 6, 13},
                                           {6, kWeaponGun, 155, 7, 3},
                                           {7, kWeaponGun, 155, 7, 13},
                                           {7, kWeaponRocketLauncher, 0, 8, 3},
                                           {8, kWeaponRocketLauncher, 0, 8, 13},
                                           {4, kWeaponSmallArm, 0, 4, 10},
                                           {2, kWeaponGun, 105, 2, 13}}) {
        int32_t kind = c.kindBefore;
        int32_t count = 10;
        ScenBombardEvent::UpdateDisplayKind(c.weapon, CKepFloat(c.calibre), 3, kind, count);
        EXPECT_EQ(kind, c.kind) << c.kindBefore << " " << c.weapon << " " << c.calibre;
        EXPECT_EQ(count, c.count) << c.kindBefore << " " << c.weapon << " " << c.calibre;
    }
}

TEST(BombardEvent, ExplosionLevelsByKindAndCount) {
    struct Case {
        int32_t kind;
        int32_t medium;
        int32_t heavy;
    };
    for (const Case& c : std::vector<Case>{{4, 5, 10}, {5, 12, 24}, {6, 6, 12}, {7, 4, 8}, {8, 4, 8}}) {
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.medium - 1), 0) << c.kind;
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.medium), 1) << c.kind;
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.heavy - 1), 1) << c.kind;
        EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(c.kind, c.heavy), 2) << c.kind;
    }
    EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(9, 100), 0);
    EXPECT_EQ(ScenBombardEvent::GetExplosionLevel(3, 100), 0);
}

// The event part, the request and side references, the target, size and type as one byte each,
// the aircraft as four and the pass interval.
TEST(StrikeEvent, StoredFormAndDefaults) {
    ScenarioFixture fixture;
    auto* side = fixture.Add<ScenSide>();
    auto* request = fixture.Add<ScenStrikeRequest>();
    auto* event = fixture.Add<ScenStrikeEvent>();
    EXPECT_EQ(event->GetStrikeType(), 2);
    EXPECT_EQ(event->GetStrikeCount(), 1);
    EXPECT_EQ(event->GetTargetPoint(), (KSPoint<int32_t>{0, 0}));
    EXPECT_EQ(event->GetExertion(), CKepFloat(1));
    event->SetTime(ScenarioFixture::AtMinute(9));
    event->SetStrikeRequest(request);
    event->SetSide(side);
    event->SetTargetPoint({2500, 700});
    event->SetStrikeSize(1);
    event->SetStrikeType(3);
    event->SetStrikeCount(5);
    event->SetPassInterval(KSDuration(2));
    VersionedArchive expected(46, &fixture.GetScenarioDatabase());
    expected.Long(ScenarioFixture::AtMinute(9).GetMinutes())
        .Reference(ScenStrikeRequest::kClassID, request->GetObjectID())
        .Reference(ScenSide::kClassID, side->GetObjectID())
        .Point(2500, 700)
        .Byte(1)
        .Byte(3)
        .Long(5)
        .Long(2);
    const std::string bytes = StoreAtVersion(*event, 46, &fixture.GetScenarioDatabase());
    EXPECT_EQ(bytes, expected.GetBytes());
    ScenStrikeEvent loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, bytes, 46, &fixture.GetScenarioDatabase()));
    EXPECT_EQ(loaded.GetStrikeRequest(), request);
    EXPECT_EQ(loaded.GetSide(), side);
    EXPECT_EQ(loaded.GetTargetPoint(), (KSPoint<int32_t>{2500, 700}));
    EXPECT_EQ(loaded.GetStrikeSize(), 1);
    EXPECT_EQ(loaded.GetStrikeType(), 3);
    EXPECT_EQ(loaded.GetStrikeCount(), 5);
    EXPECT_EQ(loaded.GetPassInterval().GetMinutes(), 2);
}

namespace {
const KSPoint<int32_t> kAim{5000, 5000};

// The explosions the map is asked to show.
class RecordingDisplay : public KSAnimationObjects {
public:
    struct Explosion {
        KSPoint<int32_t> centre;
        int32_t size;
        int32_t kind;
    };
    void AddBombardment(const KSPoint<int32_t>& centre, int32_t size, int32_t kind) override {
        explosions.push_back({centre, size, kind});
    }
    void AddFiring(GameAnimForce*, const KSPoint<int32_t>&, int32_t, int32_t) override {}

    std::vector<Explosion> explosions;
};

// A battery of ours on a bombard task, the companies of theirs it may hit, at the best quality so
// that every gun fires its rate.
class BombardResolutionTest : public CombatFixture {
protected:
    BombardResolutionTest() {
        fixture.SetNow(120);
        battery = AddForce(AddTemplate(40), 40, ours, {1000, 1000});
        MakeVeteran(*battery);
        task = fixture.AddTask(kTaskBombard, battery);
        task->SetLocation(kAim);
        task->SetRateOfFire(kRateOfFireNormal);
        battery->SetCurrentTask(task);
    }

    static void MakeVeteran(ScenRealForce& force) {
        force.SetCohesion(CKepFloat(1));
        force.SetTraining(CKepFloat(1));
        force.SetExperience(CKepFloat(1));
    }

    // Guns of burst radius 20 m firing 2, 3 and 5 shells a minute at the slow, normal and rapid
    // rates, with shells of weight 10; the establishment holds 40 shells of their ammunition.
    EstabWeapon* AddGuns(int32_t guns, int32_t shellsHeld) {
        auto* ammo = fixture.AddEstab<EstabAmmo>();
        EstabWeapon* gun = fixture.AddWeapon(kWeaponGun, ammo, 8000);
        SetCrew(gun, 4);
        EstabFireEntry entry = gun->GetFireEntry(kFireBombard);
        entry.ratesOfFire = {CKepFloat(2), CKepFloat(3), CKepFloat(5)};
        entry.burstRadius = 20;
        entry.shellWeight = CKepFloat(10);
        gun->SetFireEntry(kFireBombard, entry);
        battery->GetEstabForce()->SetAmmoQuantity(ammo, 40);
        Hold(*battery, gun, guns);
        Hold(*battery, ammo, shellsHeld);
        return gun;
    }

    int32_t ShellsHeld(const EstabWeapon& gun) const {
        return battery->GetAmmoQuantity(gun.GetFireEntry(kFireBombard).ammo.Get());
    }

    void BombardOnce() {
        auto* event = fixture.Add<ScenBombardEvent>();
        event->AttachToForce(*task);
        event->SetTime(fixture.GetRoot().GetCurrentTime());
        event->Execute();
    }

    ScenRealForce* battery = nullptr;
    ScenTask* task = nullptr;
};
} // namespace

// A line short of shells (below a third of the establishment's 40) fires one rate slower, and so
// does every line after it in the minute; each line fires its shells at the task's location. A
// damaged holding below none fires nothing and keeps its value.
TEST_F(BombardResolutionTest, LowAmmunitionSlowsTheLineAndTheLinesAfterIt) {
    struct Case {
        int32_t firstHeld;
        int32_t firstFired;
        int32_t secondFired;
    };
    for (const Case& c : {Case{14, 3, 3}, Case{13, 2, 2}, Case{1, 1, 2}, Case{-5, 0, 2}}) {
        SCOPED_TRACE(c.firstHeld);
        battery->ClearEquipment();
        battery->ClearAmmo();
        const EstabWeapon* first = AddGuns(1, c.firstHeld);
        const EstabWeapon* second = AddGuns(1, 40);
        BombardOnce();
        EXPECT_EQ(ShellsHeld(*first), c.firstHeld - c.firstFired);
        EXPECT_EQ(ShellsHeld(*second), 40 - c.secondFired);
        EXPECT_TRUE(battery->IsUnderBombardment());
        EXPECT_EQ(battery->GetLastEngagedTime(), fixture.GetRoot().GetCurrentTime());
    }
}

// Without men to serve the guns nothing is fired: no pattern falls, nobody is hit, nothing is shown.
TEST_F(BombardResolutionTest, NoShellFiredLeavesNoTrace) {
    ScenRealForce* company = AddForce(AddTemplate(100), 100, theirs, kAim);
    AddGuns(4, 40);
    battery->SetCount(0);
    const KSDateTime never = company->GetLastBombardTime();
    RecordingDisplay display;
    BombardOnce();
    EXPECT_EQ(company->GetCount(), 100);
    EXPECT_EQ(company->GetLastBombardTime(), never);
    EXPECT_FALSE(battery->IsUnderBombardment());
    EXPECT_TRUE(display.explosions.empty());
}

// Four guns with enough shells hit the company standing at the aim point: its men fall, it knows
// it was bombarded, the enemy is credited, and every player sees the explosions of light guns.
TEST_F(BombardResolutionTest, GunsHitTheCompanyUnderTheirPattern) {
    ScenRealForce* company = AddForce(AddTemplate(100), 100, theirs, kAim);
    company->SetFrontage(100);
    AddGuns(4, 200);
    RecordingDisplay display;
    KSRandom::Seed(7);
    for (int32_t minute = 0; minute < 5; ++minute)
        BombardOnce();
    EXPECT_LT(company->GetCount(), 100);
    EXPECT_EQ(ours->GetLossCount(ScenSide::kLossPersonnel), 100 - company->GetCount());
    EXPECT_EQ(company->GetLastBombardTime(), fixture.GetRoot().GetCurrentTime());
    ASSERT_EQ(display.explosions.size(), 5U);
    EXPECT_EQ(display.explosions[0].centre, kAim);
    EXPECT_EQ(display.explosions[0].kind, 5);
    EXPECT_EQ(display.explosions[0].size, 1);
}

// 36 guns of 50 m lay a square 1062 m wide. A company wholly inside is covered whole; one touched
// on 0.5% of the square takes nothing from it, one touched on 1% does; all three are stamped as
// bombarded, unless a demolition lays the pattern.
TEST_F(BombardResolutionTest, PatternSharesOfTheForcesItTouches) {
    struct Case {
        KSPoint<int32_t> at;
        int32_t areaShare;
        int32_t cover;
    };
    const std::vector<Case> cases{{kAim, 326, 4096}, {{5662, 4700}, 0, 4096}, {{5641, 5300}, 43, 546}};
    for (const bool demolition : {false, true}) {
        SCOPED_TRACE(demolition);
        fixture.SetNow(demolition ? 200 : 150);
        std::vector<ScenRealForce*> companies;
        for (const Case& c : cases)
            companies.push_back(AddForce(AddTemplate(100), 100, theirs, c.at));
        const KSDateTime never = companies[0]->GetLastBombardTime();
        const BombardmentPattern pattern = MakeBombardmentPattern(36, CKepFloat(50));
        const KSRect<int32_t> square = PatternSquare(kAim, pattern.radius);
        EXPECT_EQ(PatternArea(square), 1062 * 1062);
        WeaponEffect load{AddGuns(36, 40),  36, CKepFloat(30), CKepFloat(50), pattern.radius,
                          pattern.GetArea()};
        std::vector<ForceInArea> found;
        fixture.GetRoot().FindForcesInArea(square, found);
        std::vector<ForceInArea> records;
        for (ScenRealForce* company : companies)
            for (const ForceInArea& record : found)
                if (record.force == company)
                    records.push_back(record);
        ASSERT_EQ(records.size(), cases.size());
        ScenBombardEvent::ApplyPattern(records, load, square, CKepFloat(100), demolition);
        for (size_t index = 0; index < cases.size(); ++index) {
            const ForceInArea& record = records[index];
            SCOPED_TRACE(index);
            EXPECT_EQ(record.areaShare.GetRaw(), cases[index].areaShare);
            EXPECT_EQ(record.hits, CKepFloat::FromRaw(cases[index].areaShare) * CKepFloat(100));
            if (cases[index].areaShare != 0) {
                EXPECT_EQ(record.footprintCover.GetRaw(), cases[index].cover);
            }
            EXPECT_EQ(companies[index]->GetCount(), 100 - record.menHit);
            EXPECT_EQ(companies[index]->GetLastBombardTime(),
                      demolition ? never : fixture.GetRoot().GetCurrentTime());
        }
        EXPECT_EQ(records[1].menOnFoot, 0);
        for (ScenRealForce* company : companies)
            company->SetMapStatus(kMapStatusInactive);
    }
}

namespace {
// A side's strike on our forces, with its request.
class StrikeResolutionTest : public CombatFixture {
protected:
    StrikeResolutionTest() { fixture.SetNow(300); }

    ScenStrikeEvent* AddStrike(int32_t size, int32_t type, int32_t aircraft) {
        request = fixture.Add<ScenStrikeRequest>();
        auto* strike = fixture.Add<ScenStrikeEvent>();
        strike->SetStrikeRequest(request);
        strike->SetSide(theirs);
        strike->SetTargetPoint(kAim);
        strike->SetStrikeSize(size);
        strike->SetStrikeType(type);
        strike->SetStrikeCount(aircraft);
        strike->SetTime(fixture.GetRoot().GetCurrentTime());
        return strike;
    }

    bool RequestExists() {
        return fixture.GetScenarioDatabase().Find(ScenStrikeRequest::kClassID, requestID, false).IsLive();
    }

    ScenStrikeRequest* request = nullptr;
    int32_t requestID = 0;
};
} // namespace

// Five aircraft of size 1 on a single pass come back after 40 minutes, three of size 0 on several
// passes after 12 / 8 = 1 minute; a set interval stands. The request is deleted after the strike;
// a damaged size strikes nothing, draws nothing, and still ends its request.
TEST_F(StrikeResolutionTest, PassIntervalAndTheRequestAfterTheStrike) {
    struct Case {
        int32_t size;
        int32_t type;
        int32_t aircraft;
        int32_t intervalBefore;
        int32_t interval;
        int32_t draws;
    };
    for (const Case& c :
         {Case{1, 2, 5, 0, 40, 2}, Case{0, 3, 3, 0, 1, 2}, Case{0, 3, 3, 4, 4, 2}, Case{3, 2, 1, 0, 0, 0}}) {
        SCOPED_TRACE(c.size);
        ScenStrikeEvent* strike = AddStrike(c.size, c.type, c.aircraft);
        strike->SetPassInterval(KSDuration(c.intervalBefore));
        requestID = request->GetObjectID();
        draws.ResetCount();
        strike->Execute();
        EXPECT_EQ(strike->GetPassInterval().GetMinutes(), c.interval);
        EXPECT_EQ(draws.GetCount(), c.draws);
        EXPECT_FALSE(RequestExists());
    }
}

// The second pass takes the men the bombs killed once more, so that a force loses up to twice its
// men hit; it is shaken and suppressed, and counts the air attack.
TEST_F(StrikeResolutionTest, SecondPassTakesTheMenHitAgain) {
    ScenRealForce* company = AddForce(AddTemplate(100), 90, ours, kAim);
    ForceInArea record;
    record.force = company;
    record.menOnFoot = 90;
    record.menHit = 10;
    record.hits = CKepFloat(40);
    const CKepFloat cohesion = company->GetCohesion();
    ScenStrikeEvent::ShakeStruckForce(record);
    EXPECT_EQ(company->GetCount(), 80);
    EXPECT_EQ(theirs->GetLossCount(ScenSide::kLossPersonnel), 10);
    EXPECT_EQ(company->GetAirAttackCount(), 40);
    EXPECT_LT(company->GetCohesion(), cohesion);
    EXPECT_GT(company->GetSuppression(), CKepFloat());

    // Under a real strike the force loses twice what the bombs killed.
    KSRandom::Seed(11);
    ScenRealForce* other = AddForce(AddTemplate(200), 200, ours, {kAim.GetX(), kAim.GetY() + 2000});
    other->SetFrontage(100);
    ScenStrikeEvent* strike = AddStrike(2, 3, 4);
    strike->SetTargetPoint(other->GetLocation());
    strike->Execute();
    const int32_t lost = 200 - other->GetCount();
    EXPECT_GT(lost, 0);
    EXPECT_EQ(lost % 2, 0);
    EXPECT_EQ(other->GetLastStrikeTime(), fixture.GetRoot().GetCurrentTime());
    EXPECT_GT(other->GetAirAttackCount(), 0);
}

// A force whose composition counts no men divides by nothing: it takes no stress and no suppression.
TEST_F(StrikeResolutionTest, ForceWithoutMenIsNeitherShakenNorSuppressed) {
    ScenRealForce* empty = AddForce(AddTemplate(100), 0, ours, kAim);
    empty->SetMapStatus(kMapStatusInactive);
    ForceInArea record;
    record.force = empty;
    record.hits = CKepFloat(40);
    const CKepFloat cohesion = empty->GetCohesion();
    ScenStrikeEvent::ShakeStruckForce(record);
    EXPECT_EQ(empty->GetCohesion(), cohesion);
    EXPECT_EQ(empty->GetSuppression(), CKepFloat());
    EXPECT_EQ(empty->GetAirAttackCount(), 40);
}

// A company whose last men the strike kills leaves the map with the air strike's report; a
// headquarters whose group still has men is reformed from them and reported so.
TEST_F(StrikeResolutionTest, AForceLeftWithoutMenIsReportedDestroyedOrReformed) {
    auto* command = fixture.Add<ScenCommand>();
    auto* player = fixture.Add<ScenHumanPlayer>();
    player->SetCommand(command);
    ReportLog told(*player);
    ScenRealForce* headquarters = AddForce(AddTemplate(100, kTargetSoft, kCombatHQ), 100, ours, kAim);
    headquarters->SetText2("II/14 Rifles");
    std::vector<ScenRealForce*> companies;
    for (const char* name : {"5th Company", "6th Company"}) {
        ScenRealForce* company = AddForce(AddTemplate(100), 100, ours, kAim);
        company->SetText2(name);
        headquarters->TransferSubUnit(company, true);
        company->SetSuperior(headquarters);
        companies.push_back(company);
    }
    auto* plan = fixture.Add<ScenOpPlan>();
    plan->SetForce(headquarters);
    plan->SetForceGroup(fixture.AddWholeGroup(headquarters));
    headquarters->SetOpPlan(plan);
    for (ScenRealForce* force : {headquarters, companies[0], companies[1]})
        force->SetCommand(command);

    for (ScenRealForce* struck : {companies[0], headquarters}) {
        ForceInArea record;
        record.force = struck;
        record.menOnFoot = struck->GetCount();
        record.menHit = struck->GetCount();
        ScenStrikeEvent::ShakeStruckForce(record);
    }
    EXPECT_EQ(companies[0]->GetMapStatus(), kMapStatusDestroyed);
    EXPECT_TRUE(headquarters->IsOnMap());
    EXPECT_GT(headquarters->GetCount(), 0);
    ASSERT_EQ(told.reports.size(), 2U);
    EXPECT_EQ(told.reports[0].text,
              "Sir, I regret to inform you that '5th Company' has been destroyed by an air strike");
    EXPECT_EQ(told.reports[1].text, "Sir, 'II/14 Rifles' was destroyed but has been reformed.");
}

// A tank without armour on a face dies of any hit there: under a pattern that covers it whole, the
// bombardment's two hits (sqrt of 4 shells) destroy it once and kill its crew of 3; the enemy counts
// the vehicle. A bomb breaks top armour below 1509.75 and nothing thicker; the bomb's dead count as
// men hit.
TEST_F(BombardResolutionTest, HitsDestroyTheVehiclesTheyPierceWithTheirCrews) {
    struct Case {
        bool strike;
        int32_t topArmour;
        int32_t lost;
    };
    for (const Case& c : {Case{false, 0, 1}, Case{true, 1509, 1}, Case{true, 1510, 0}}) {
        SCOPED_TRACE(c.topArmour);
        EstabVehicle* tank = AddVehicle(kVehicleTank, 3);
        EstabVehicle::VehicleFigures figures = tank->GetVehicleFigures();
        figures.armour = {CKepFloat(), CKepFloat(), CKepFloat(), CKepFloat(c.topArmour)};
        tank->SetVehicleFigures(figures);
        ScenRealForce* company = AddForce(AddTemplate(100), 13, theirs, kAim);
        Hold(*company, tank, 1);
        const int32_t vehiclesBefore = ours->GetLossCount(ScenSide::kLossVehicles);
        ForceInArea record;
        record.force = company;
        record.closedVehicles = 1;
        record.menInClosedVehicles = 3;
        record.menOnFoot = 10;
        record.vehicleSize = CKepFloat(5);
        WeaponEffect load;
        load.load = CKepFloat(4);
        load.baseRadius = CKepFloat(20);
        load.effectArea = CKepFloat(10);
        if (c.strike)
            ScenStrikeEvent::StrikeVehicles(record, load);
        else
            ScenBombardEvent::HitVehicles(record, load);
        EXPECT_EQ(company->GetEquipmentQuantity(tank), 1 - c.lost);
        EXPECT_EQ(ours->GetLossCount(ScenSide::kLossVehicles) - vehiclesBefore, c.lost);
        EXPECT_EQ(company->GetCount(), 13 - 3 * c.lost);
        EXPECT_EQ(record.menHit, c.strike ? 3 * c.lost : 0);
    }
}
