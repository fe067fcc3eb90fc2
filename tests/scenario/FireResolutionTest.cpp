/*
 * Exercises one minute of fire between two forces, partly through FireResolution alone and partly
 * through the ScenFireEvent that runs it. Weapons, crews and targets get round figures so that
 * shots, men and delays can be worked out by hand. A FireResolution is made from a firer, an
 * optional target and orders; it takes aim, then fires, after which its record and the forces'
 * holdings are read. Random draws are shared state, so tests that depend on them fix the next
 * draw, the seed or a run of draws beforehand. Raw values are in 4096ths.
 */
#include "scenario/events/FireResolution.h"
#include "data/estab/EstabFormationEffects.h"
#include "persistence/CKepStreamArchive.h"
#include "scenario/events/ScenChangeFacingEvent.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/CombatFixture.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Supplies the predictable parts of a fire test: a weapon whose effect does not change with range,
// and a firer whose quality does not cut its shots.
class FireResolutionTest : public CombatFixture {
protected:
    // A weapon firing in a mode (1 vehicles, 2 men) up to the range with the effect, penetration and
    // shots a minute at every rate, with its ammunition.
    EstabWeapon* AddGun(int32_t type, int32_t crew, int32_t mode, int32_t range, CKepFloat effect,
                        CKepFloat penetration, CKepFloat shots, EstabAmmo* ammo) {
        EstabWeapon* weapon = AddWeapon(type, crew);
        EstabFireEntry entry = weapon->GetFireEntry(mode);
        entry.ammo = ammo;
        entry.ratesOfFire = {shots, shots, shots};
        // Giving every range step the same values makes the effect flat out to the range, so a
        // test need not care which step its distance falls in.
        for (EstabRangeStep& step : entry.steps)
            step = {range, effect, penetration};
        weapon->SetFireEntry(mode, entry);
        return weapon;
    }

    // A force of the best quality, which fires all it has.
    ScenRealForce* AddVeteran(EstabForce* estab, int32_t men, ScenSide* side, KSPoint<int32_t> at) {
        ScenRealForce* force = AddForce(estab, men, side, at);
        force->SetExperience(CKepFloat(1));
        force->SetTraining(CKepFloat(1));
        return force;
    }

    // The whole minute as the fire event runs it, without its reaction: whether anything fired.
    static bool FireMinute(FireResolution& fire) {
        fire.TakeAim();
        return fire.Fire();
    }

    static FireResolution::Orders At(const ScenRealForce& target) {
        FireResolution::Orders orders;
        orders.aimPoint = target.GetLocation();
        return orders;
    }
};
} // namespace

TEST_F(FireResolutionTest, HitAspectRows) {
    struct Case {
        int32_t side;
        int32_t range;
        int32_t draw;
        int32_t aspect;
    };
    // Each row holds side, range, raw draw and expected aspect, with draws set close around the
    // cuts. For side 0 at range 24, 3073 gives aspect 0 and 3072 gives 1, so the cut is at 0.75;
    // at range 25 it drops to 1024, or 0.25. Sides 1 and 2 together probe 3482, about 0.85. Side 3
    // runs the other way, its low draws giving aspect 0, and side 5 gives 0 even for a draw of 0.
    for (const Case& c :
         {Case{0, 24, 3073, 0}, Case{0, 24, 3072, 1}, Case{0, 24, 1024, 2}, Case{0, 25, 1025, 0},
          Case{0, 25, 1024, 1}, Case{0, 25, 41, 2}, Case{1, 300, 3483, 0}, Case{2, 300, 3482, 1},
          Case{2, 300, 614, 2}, Case{3, 300, 410, 0}, Case{3, 300, 1024, 1}, Case{3, 300, 1025, 2},
          Case{5, 300, 0, 0}}) {
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(FireResolution::ChooseHitAspect(c.side, c.range), c.aspect)
            << c.side << " " << c.range << " " << c.draw;
    }
}

TEST_F(FireResolutionTest, SizeAndDensityFactors) {
    // The size factor steps down at 2000: 1999 still gives about 0.67, while 2000 gives 2048/4096
    // = 0.5. At 199 nothing is taken off.
    EXPECT_EQ(FireResolution::GetSizeFactor(2000), Raw(2048));
    EXPECT_EQ(FireResolution::GetSizeFactor(199), CKepFloat(1));
    EXPECT_NEAR(FireResolution::GetSizeFactor(1999).ToDouble(), 0.67, 0.001);
    EXPECT_EQ(FireResolution::GetDensityFactor(30), CKepFloat(1));
    EXPECT_EQ(FireResolution::GetDensityFactor(120), Raw(1792));
}

// With 3 firing men left and 4 needed, the weapon fires with a share of 0.75: 3 of its 4 shots.
TEST_F(FireResolutionTest, AWeaponShortOfMenFiresWithTheirShare) {
    auto* shell = fixture.AddEstab<EstabAmmo>();
    EstabWeapon* gun =
        AddGun(kWeaponGun, 4, kFireAntiArmour, 1000, CKepFloat(), CKepFloat(), CKepFloat(4), shell);
    ScenRealForce* crew = AddVeteran(AddTemplate(3), 3, ours, {5000, 5000});
    Hold(*crew, gun, 1);
    Hold(*crew, shell, 100);
    EstabVehicle* tank = AddVehicle(kVehicleTank, 4);
    ScenRealForce* tanks = AddForce(AddTemplate(40, kTargetHard), 40, theirs, {5000, 4500});
    Hold(*tanks, tank, 10);
    FireResolution fire(*crew, tanks, At(*tanks));
    FireMinute(fire);
    EXPECT_EQ(crew->GetAmmoQuantity(shell), 97);
    // The gun asked for four men and took all three there were, so none is left for a further
    // weapon.
    EXPECT_EQ(fire.GetFiringMen(), 0);
    EXPECT_TRUE(fire.GetRecord().firedAtVehicles);
}

TEST_F(FireResolutionTest, FireAtAPointSpendsAmmunitionAndHurtsNoOne) {
    auto* round = fixture.AddEstab<EstabAmmo>();
    EstabWeapon* rifle =
        AddGun(kWeaponSmallArm, 1, kFireAntiPersonnel, 500, CKepFloat(1), CKepFloat(), CKepFloat(5), round);
    ScenRealForce* company = AddVeteran(AddTemplate(100), 100, ours, {5000, 5000});
    Hold(*company, rifle, 100);
    Hold(*company, round, 10000);
    // The bystander stands on the aim point, 200 m off and well within the rifles' 500 m, so only
    // the missing target can account for its being spared.
    ScenRealForce* bystander = AddForce(AddTemplate(100), 100, theirs, {5000, 4800});
    FireResolution::Orders orders;
    orders.aimPoint = bystander->GetLocation();
    FireResolution fire(*company, nullptr, orders);
    FireMinute(fire);
    EXPECT_LT(company->GetAmmoQuantity(round), 10000);
    EXPECT_TRUE(fire.GetRecord().firedAtPersonnel);
    EXPECT_EQ(bystander->GetCount(), 100);
    EXPECT_EQ(bystander->GetSuppression(), CKepFloat());
}

TEST_F(FireResolutionTest, AFirerWithoutWeaponsIsIdle) {
    ScenRealForce* unarmed = AddForce(AddTemplate(100), 100, ours, {5000, 5000});
    ScenRealForce* target = AddForce(AddTemplate(100), 100, theirs, {5000, 4800});
    FireResolution fire(*unarmed, target, At(*target));
    EXPECT_FALSE(FireMinute(fire));
    EXPECT_EQ(target->GetCount(), 100);
    // An idle minute still stamps the firer as engaged at the current time, so this stamp does not
    // prove that shots were fired.
    EXPECT_EQ(unarmed->GetLastEngagedTime(), fixture.GetRoot().GetCurrentTime());
}

// Lines whose item no longer loads are passed over on both sides; a firer without template, side
// or commander and a target without template still fight the minute out.
TEST_F(FireResolutionTest, UnreadableLinesAndMissingRecordsAreSkipped) {
    auto* round = fixture.AddEstab<EstabAmmo>();
    EstabWeapon* rifle =
        AddGun(kWeaponSmallArm, 1, kFireAntiPersonnel, 500, CKepFloat(1), CKepFloat(), CKepFloat(5), round);
    EstabWeapon* lostGun = AddGun(kWeaponGun, 2, kFireAntiArmour, 500, CKepFloat(1), CKepFloat(100),
                                  CKepFloat(4), fixture.AddEstab<EstabAmmo>());
    EstabVehicle* lostTank = AddVehicle(kVehicleTank, 4);
    ScenRealForce* firer = fixture.AddForce(nullptr, 50);
    firer->SetLocation({5000, 5000});
    Hold(*firer, lostGun, 2);
    Hold(*firer, rifle, 50);
    Hold(*firer, round, 10000);
    ScenRealForce* target = AddForce(nullptr, 100, theirs, {5000, 4800});
    Hold(*target, lostTank, 3);
    // The items are deleted only after the holdings are set up, so the lines remain but refer to
    // objects that no longer load.
    lostGun->DeleteFromDatabase();
    lostTank->DeleteFromDatabase();
    ScenTask* task = fixture.AddTask(kTaskMove, firer);
    auto* event = fixture.Add<ScenFireEvent>();
    event->AttachToForce(*task);
    event->SetTarget(target);
    event->SetAimPoint(target->GetLocation());
    // Going through the event rather than FireResolution alone brings in the reaction too, which
    // must also cope with a firer that has no template.
    event->Execute();
    EXPECT_LT(firer->GetAmmoQuantity(round), 10000);
    EXPECT_EQ(firer->GetEquipmentQuantity(rifle), 50);
    // Losses hang on draws that this test does not fix, so only the upper bound of 100 is certain.
    target->UpdateState();
    EXPECT_LE(target->GetCount(), 100);
}

// A target in a formation that hides its vehicles: none is exposed, so no line fires at vehicles
// and no vehicle is picked, but the men on foot are still fired at.
TEST_F(FireResolutionTest, NoExposedVehicleMeansNoFireAtVehiclesButMenAreStillFiredAt) {
    auto* hidden = fixture.AddEstab<EstabFormationEffects>();
    EstabFormationEffects::Figures figures;
    figures.formationType = kFormationLine;
    // The four factors of 1 let the line fire at full strength to each side. The other figures
    // stay at their defaults, and those leave no vehicle exposed.
    figures.firstFactors = {CKepFloat(1), CKepFloat(1), CKepFloat(1), CKepFloat(1)};
    hidden->SetFigures(figures);
    // The scenario picks the effects up from the establishment here, so the figures have to be set
    // before this call.
    fixture.GetRoot().TakeFormationEffects(fixture.GetEstablishment());
    auto* shell = fixture.AddEstab<EstabAmmo>();
    auto* round = fixture.AddEstab<EstabAmmo>();
    EstabWeapon* gun =
        AddGun(kWeaponGun, 2, kFireAntiArmour, 1000, CKepFloat(1), CKepFloat(100), CKepFloat(4), shell);
    EstabWeapon* rifle =
        AddGun(kWeaponSmallArm, 1, kFireAntiPersonnel, 1000, CKepFloat(1), CKepFloat(), CKepFloat(5), round);
    ScenRealForce* firer = AddVeteran(AddTemplate(100), 100, ours, {5000, 5000});
    firer->SetFormation(kFormationLine);
    Hold(*firer, gun, 2);
    Hold(*firer, rifle, 50);
    Hold(*firer, shell, 100);
    Hold(*firer, round, 5000);
    ScenRealForce* target = AddForce(AddTemplate(100), 100, theirs, {5000, 4700});
    target->SetFormation(kFormationLine);
    Hold(*target, AddVehicle(kVehicleTank, 4), 2);
    FireResolution fire(*firer, target, At(*target));
    FireMinute(fire);
    EXPECT_FALSE(fire.GetRecord().firedAtVehicles);
    // The target is 300 m away, inside the gun's 1000 m, and 2 guns of 2 men plus 50 riflemen need
    // only 54 of the 100 men. Neither range nor crew can explain the unspent shells.
    EXPECT_EQ(firer->GetAmmoQuantity(shell), 100);
    EXPECT_TRUE(fire.GetRecord().firedAtPersonnel);
    EXPECT_LT(firer->GetAmmoQuantity(round), 5000);
}

namespace {
// A rifle company and a tank company 700 m apart exchange fire minute by minute.
class FireExchangeTest : public FireResolutionTest {
protected:
    // At the 700 m used by Exchange the rifles, with 600 m, cannot reach; the machine guns (1000),
    // anti-tank guns (800) and main guns (1500) can. The anti-tank penetration of 80 is below the
    // first armour value of 100 but above the other three. Rifles and machine guns share one
    // ammunition and both guns the other, so two quantities per force cover all that is spent.
    void SetUp() override {
        shells = fixture.AddEstab<EstabAmmo>();
        rounds = fixture.AddEstab<EstabAmmo>();
        rifle =
            AddGun(kWeaponSmallArm, 1, kFireAntiPersonnel, 600, Raw(1229), CKepFloat(), CKepFloat(4), rounds);
        machineGun = AddGun(kWeaponSmallArm, 2, kFireAntiPersonnel, 1000, Raw(2458), CKepFloat(),
                            CKepFloat(20), rounds);
        antiTank =
            AddGun(kWeaponGun, 4, kFireAntiArmour, 800, Raw(2048), CKepFloat(80), CKepFloat(3), shells);
        // The main gun asks for no men of its own, since it is carried only as part of the tank,
        // which has a crew of 4.
        mainGun =
            AddGun(kWeaponGun, 0, kFireAntiArmour, 1500, Raw(2458), CKepFloat(120), CKepFloat(3), shells);
        tank = AddVehicle(kVehicleTank, 4);
        tank->SetSubEquipmentQuantity(mainGun, 1);
        tank->SetSubEquipmentQuantity(machineGun, 1);
        EstabVehicle::VehicleFigures figures = tank->GetVehicleFigures();
        figures.armour = {CKepFloat(100), CKepFloat(60), CKepFloat(40), CKepFloat(20)};
        tank->SetVehicleFigures(figures);
        riflesTemplate = AddTemplate(120);
        tanksTemplate = AddTemplate(40, kTargetHard);
    }

    // The men, holdings, counters, stamps and condition of both forces after each minute, until one
    // is destroyed or the minutes run out.
    std::vector<std::string> Exchange(int32_t seed, int32_t minutes, bool& oneDestroyed) {
        ScenRealForce* rifles = AddForce(riflesTemplate, 120, ours, {5000, 5000});
        Hold(*rifles, rifle, 100);
        Hold(*rifles, machineGun, 6);
        Hold(*rifles, antiTank, 2);
        Hold(*rifles, rounds, 20000);
        Hold(*rifles, shells, 60);
        ScenTask* riflesTask = fixture.AddTask(kTaskFire, rifles);
        ScenRealForce* tanks = AddForce(tanksTemplate, 40, theirs, {5000, 4300});
        ScenTask* tanksTask = fixture.AddTask(kTaskFire, tanks);
        tanks->SetFacing(kFixedPi);
        Hold(*tanks, tank, 10);
        Hold(*tanks, rounds, 200000);
        Hold(*tanks, shells, 400);
        // Seeded after both forces are built and just before the first minute, so that any draws
        // made while building them cannot shift the battle's sequence.
        KSRandom::Seed(seed);
        std::vector<std::string> trace;
        oneDestroyed = false;
        for (int32_t minute = 1; minute <= minutes && !oneDestroyed; ++minute) {
            fixture.SetNow(minute);
            ScheduleFire(*riflesTask, *tanks)->Execute();
            // The rifles fire first in each minute, and the tanks answer only if that fire left
            // them on the map. Swapping the two would change every trace.
            if (tanks->IsOnMap())
                ScheduleFire(*tanksTask, *rifles)->Execute();
            // Recorded before the end of the loop is decided, so the last entry shows the state
            // that ended the battle.
            trace.push_back(Describe(*rifles) + " | " + Describe(*tanks));
            oneDestroyed = !rifles->IsOnMap() || !tanks->IsOnMap();
        }
        return trace;
    }

    // A fire event of the task at the target by the creation contract.
    ScenFireEvent* ScheduleFire(ScenTask& task, ScenRealForce& target) {
        auto* event = fixture.Add<ScenFireEvent>();
        event->AttachToForce(task);
        event->SetTarget(&target);
        event->SetAimPoint(target.GetLocation());
        event->SetFireFactor(CKepFloat(1));
        fixture.GetRoot().ScheduleEvent(event);
        return event;
    }

    std::string Describe(const ScenRealForce& force) const {
        std::ostringstream text;
        text << force.GetCount() << " " << force.GetMapStatus();
        // The casts give the initializer list a single element type. The main gun is left out
        // because the forces hold it only inside the tank.
        for (EstabEquipment* item :
             {static_cast<EstabEquipment*>(rifle), static_cast<EstabEquipment*>(machineGun),
              static_cast<EstabEquipment*>(antiTank), static_cast<EstabEquipment*>(tank)})
            text << " " << force.GetEquipmentQuantity(item);
        text << " " << force.GetAmmoQuantity(rounds) << " " << force.GetAmmoQuantity(shells);
        for (int16_t counter : force.GetIncomingFireA())
            text << " " << counter;
        for (int16_t counter : force.GetIncomingFireB())
            text << " " << counter;
        for (int32_t stamp = 0; stamp < ScenRealForce::kTimeStampCount; ++stamp)
            text << " " << force.GetTimeStamp(static_cast<ScenRealForce::TimeStamp>(stamp)).GetMinutes();
        text << " " << force.GetSuppression().GetRaw() << " " << force.GetCohesion().GetRaw() << " "
             << force.GetMorale().GetRaw() << " " << force.GetRecentCasualties().GetRaw();
        return text.str();
    }

    EstabAmmo* shells = nullptr;
    EstabAmmo* rounds = nullptr;
    EstabWeapon* rifle = nullptr;
    EstabWeapon* machineGun = nullptr;
    EstabWeapon* antiTank = nullptr;
    EstabWeapon* mainGun = nullptr;
    EstabVehicle* tank = nullptr;
    EstabForce* riflesTemplate = nullptr;
    EstabForce* tanksTemplate = nullptr;
};
} // namespace

TEST_F(FireExchangeTest, TheSameSeedGivesTheSameBattleMinuteByMinuteAndAnotherSeedAnother) {
    bool destroyed = false;
    const std::vector<std::string> first = Exchange(12345, 30, destroyed);
    // The repeat uses new forces beside those of the first battle, so equal traces also show that
    // neither object IDs nor leftovers affect the outcome.
    const std::vector<std::string> again = Exchange(12345, 30, destroyed);
    const std::vector<std::string> other = Exchange(54321, 30, destroyed);
    // Thirty entries mean that neither force was destroyed before the last minute; the check also
    // guards front and back below against an empty trace.
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_NE(first.front(), first.back());
}

TEST_F(FireExchangeTest, TheExchangeEndsWithOneForceDestroyed) {
    bool destroyed = false;
    const std::vector<std::string> trace = Exchange(777, 600, destroyed);
    EXPECT_TRUE(destroyed) << trace.back();
}

TEST_F(FireResolutionTest, AFirerThatCannotFireTowardsItsTargetTurnsToFaceIt) {
    ScenRealForce* firer = AddForce(AddTemplate(40), 40, ours, {5000, 5000});
    firer->SetFormation(kFormationRoadColumn);
    ScenRealForce* target = AddForce(AddTemplate(100), 100, theirs, {6000, 5000});
    FireResolution::Orders orders = At(*target);
    orders.taskType = kTaskFire;
    // Neither TakeAim nor Fire is called: the choice of a reaction works from the forces and the
    // orders alone.
    const FireResolution fire(*firer, target, orders);
    const std::optional<FireResolution::Reaction> reaction = fire.ChooseReaction(1);
    ASSERT_TRUE(reaction);
    EXPECT_FALSE(reaction->changeFormation);
    EXPECT_EQ(reaction->facing, firer->GetLocation().BearingTo(target->GetLocation()));
    // Three minutes for 40 men, training 0.5 and full cohesion: 3 x 1.0 x 0.75.
    EXPECT_EQ(reaction->delay.GetMinutes(), 2);
    // On a Move task the formation would change, but the doctrine keeps the one the force has.
    orders.taskType = kTaskMove;
    EXPECT_FALSE(FireResolution(*firer, target, orders).ChooseReaction(1));
    // A change already pending is left to come.
    firer->AddPendingEvent(fixture.AddEvent(ScenEvent::kTypeChangeFacing));
    // Back on the task that gave a turn above, so that only the pending event can explain the
    // empty answer.
    orders.taskType = kTaskFire;
    EXPECT_FALSE(FireResolution(*firer, target, orders).ChooseReaction(1));
}

// A column can fire only ahead; its target stands on its flank. The turn's chance, at suppression
// 0.125, is 1.0 - 4 x 0.125 = 0.5, and its draw is the first of the minute: the fire that follows
// draws after it.
TEST_F(FireResolutionTest, TheFireEventQueuesTheFirersTurnTowardsItsTargetBeforeItFires) {
    auto* column = fixture.AddEstab<EstabFormationEffects>();
    EstabFormationEffects::Figures figures;
    figures.formationType = kFormationRoadColumn;
    figures.firstFactors = {CKepFloat(1), Raw(1024), Raw(1024), Raw(1024)};
    column->SetFigures(figures);
    fixture.GetRoot().TakeFormationEffects(fixture.GetEstablishment());
    auto* round = fixture.AddEstab<EstabAmmo>();
    EstabWeapon* rifle =
        AddGun(kWeaponSmallArm, 1, kFireAntiPersonnel, 1500, CKepFloat(1), CKepFloat(), CKepFloat(5), round);
    constexpr int32_t kChance = 2048;
    for (const bool turns : {true, false}) {
        ScenRealForce* firer = AddForce(AddTemplate(40), 40, ours, {5000, 5000});
        firer->SetFormation(kFormationRoadColumn);
        // 512/4096 is the suppression of 0.125 that lowers the chance from 1.0 to kChance.
        firer->SetCombatState(Raw(512));
        Hold(*firer, rifle, 40);
        Hold(*firer, round, 1000);
        ScenRealForce* target = AddForce(AddTemplate(100), 100, theirs, {5000, 6000});
        auto* event = fixture.Add<ScenFireEvent>();
        event->AttachToForce(*fixture.AddTask(kTaskFire, firer));
        event->SetTarget(target);
        event->SetAimPoint(target->GetLocation());
        // The first draw decides, and every later draw of the minute would decide otherwise.
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(16, [turns](const std::vector<int32_t>& next) {
            // For a turn the first draw must be at most 2048 and the other 15 above it; for no
            // turn, the reverse. If the decision used one of those later draws, the outcome would
            // flip and the test would fail. Draws fall on either side about equally often, so a
            // pattern of 16 turns up roughly once in 65536 states, and each further draw would
            // double the search.
            return (next[0] <= kChance) == turns &&
                   std::all_of(next.begin() + 1, next.end(),
                               [turns](int32_t raw) { return (raw <= kChance) != turns; });
        }));
        event->Execute();
        EXPECT_LT(firer->GetAmmoQuantity(round), 1000) << turns;
        auto* turn = dynamic_cast<ScenChangeFacingEvent*>(firer->FindChangeFacingEvent().Get());
        ASSERT_EQ(turn != nullptr, turns) << turns;
        if (!turn)
            continue;
        EXPECT_EQ(turn->GetForce(), firer);
        // The delay in the next check works out to 3 x 0.75 x 1.25 = 2.8125 minutes, yet the turn
        // is due after 2: the fraction is dropped, not rounded.
        EXPECT_EQ(turn->GetFacing(), firer->GetLocation().BearingTo(target->GetLocation()));
        // Three minutes for 40 men x 1.0 for training 0.5 x 0.75 for full cohesion x 1.25.
        EXPECT_EQ(turn->GetTime().GetMinutes(), fixture.GetRoot().GetCurrentTime().GetMinutes() + 2);
        // Removing the event has to clear it from the force's pending events too, or the lookup
        // that follows would still find it.
        turn->Remove();
        EXPECT_FALSE(firer->FindChangeFacingEvent());
    }
}

// The pending events are formation, facing, facing. The search goes by event type in the order of
// adding, so the formation change ahead is passed over and the earlier of the two turns is
// returned.
TEST_F(FireResolutionTest, TheFirstPendingChangeIsFound) {
    ScenRealForce* force = AddForce(AddTemplate(40), 40);
    FixtureEvent* first = fixture.AddEvent(ScenEvent::kTypeChangeFacing);
    force->AddPendingEvent(fixture.AddEvent(ScenEvent::kTypeChangeFormation));
    force->AddPendingEvent(first);
    force->AddPendingEvent(fixture.AddEvent(ScenEvent::kTypeChangeFacing));
    EXPECT_EQ(force->FindChangeFacingEvent().Get(), first);
    EXPECT_EQ(force->FindChangeFormationEvent()->GetEventType(), ScenEvent::kTypeChangeFormation);
}

TEST_F(FireResolutionTest, TheFireEventsStoredFormReadsBack) {
    ScenRealForce* firer = AddForce(AddTemplate(100), 100, ours, {1000, 1000});
    ScenRealForce* target = AddForce(AddTemplate(100), 100, theirs, {1000, 2000});
    ScenTask* task = fixture.AddTask(kTaskFire, firer);
    auto* event = fixture.Add<ScenFireEvent>();
    EXPECT_EQ(event->GetFireFactor(), CKepFloat(1));
    event->AttachToForce(*task);
    event->SetTarget(target);
    event->SetAimPoint({123, 456});
    event->SetFireFactor(Raw(5000));
    std::ostringstream out(std::ios::binary);
    CKepStreamWriteArchive writer(out);
    event->Serialize(writer);
    const std::string bytes = out.str();
    // Nine words: time 1, task 2, order key 1, target 2, aim point 2 and fire factor 1, a
    // reference being a class ID and an object ID. Another size must stop the test here, since
    // memcpy copies that many bytes into a vector of nine.
    ASSERT_EQ(bytes.size(), 9 * sizeof(int32_t));
    std::vector<int32_t> words(9);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    EXPECT_EQ(words, (std::vector<int32_t>{event->GetTime().GetMinutes(), ScenTask::kClassID,
                                           task->GetObjectID(), event->GetOrderKey().GetRaw(),
                                           ScenRealForce::kClassID, target->GetObjectID(), 123, 456, 5000}));

    ScenFireEvent loaded;
    std::istringstream in(bytes, std::ios::binary);
    CKepStreamReadArchive reader(in);
    // The same Serialize reads when it is given a reading archive. Only plain values are compared
    // afterwards, not the task and target references.
    loaded.Serialize(reader);
    EXPECT_EQ(loaded.GetAimPoint(), (KSPoint<int32_t>{123, 456}));
    EXPECT_EQ(loaded.GetFireFactor(), Raw(5000));
}
