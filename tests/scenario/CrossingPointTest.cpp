/*
 * Exercises crossing points through their whole life: the kind and what follows from it, the plans
 * listed with a crossing, the minute-by-minute demolition work, the attempt to blow it, and the
 * stored form. Adding a plan to a crossing queues a crossing event, which runs when the clock is
 * moved on and queues its successor while a plan remains. Tests drive that chain with RunMinute,
 * or call the work or the demolition directly to leave out the clock and the draws. Attempts use
 * the shared random generator, so tests that depend on the outcome choose its state just before
 * the minute runs.
 */
#include "data/estab/EstabCodes.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapMovementTable.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenCrossingEvent.h"
#include "scenario/events/StrikePattern.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/RouteFixture.h"
#include "tests/fixtures/VersionedArchive.h"
#include "tools/sample/MapSketch.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {
KSPoint<int32_t> Cell(int32_t column, int32_t row) {
    return TerrainFixtureMap::CellCentre(column, row);
}

// The fixture map's river with its "Med Bridge" in row 3 and its ferry in row 6, in a game whose
// document has the map open; two sides facing each other.
class CrossingPointTest : public ::testing::Test {
protected:
    CrossingPointTest() {
        std::tie(own, enemy) = fixture.AddFacingSides();
        foot = fixture.scenario.AddTemplate(
            {.engagementValue = 30, .movementClass = kMovementFoot, .personnel = 100});
        // Events fall due a minute later than this, which is where the expected minute 101 comes
        // from.
        fixture.scenario.SetNow(100);
    }

    ScenCrossingPoint* Bridge() const { return root.FindCrossingPointAt(Cell(4, 3)); }
    ScenCrossingPoint* Ferry() const { return root.FindCrossingPointAt(Cell(4, 6)); }

    ScenRealForce* AddForce(ScenSide* side, const KSPoint<int32_t>& at, EstabForce* estab = nullptr) {
        // Without a template of its own the force gets the foot template, whose 100 men match the
        // strength given here.
        ScenRealForce* force = fixture.scenario.AddForce(estab ? estab : foot, 100);
        force->SetLocation(at);
        force->SetSide(side);
        return force;
    }

    // A task of the side for the force, Current, filed in the side's task list.
    ScenTask* AddSideTask(ScenSide* side, ScenRealForce* force, int32_t type, const KSPoint<int32_t>& at) {
        ScenTask* task = fixture.scenario.AddTask(type, force);
        task->SetLocation(at);
        task->SetStatus(kTaskCurrent);
        side->AddTask(task);
        return task;
    }

    // A Current plan of the force, listed with the crossing.
    ScenMissionPlan* AddPlan(ScenRealForce* force, int32_t type) {
        ScenMissionPlan* plan = fixture.scenario.AddMissionPlan(type, type);
        plan->SetStatus(ScenMissionPlan::kCurrent);
        // Core and total group both cover the whole force. The plan is not yet tied to a crossing:
        // the caller adds it to one of the crossing's lists, and that choice decides whether it
        // denies, secures or constructs.
        plan->SetCoreForceGroup(fixture.scenario.AddWholeGroup(force));
        plan->SetTotalForceGroup(fixture.scenario.AddWholeGroup(force));
        return plan;
    }

    // The own side sees the force well this minute.
    void See(ScenRealForce* force) {
        auto* record = fixture.scenario.Add<ScenIntelEnemyForce>();
        record->SetRealForce(force);
        record->SetObservingSide(own);
        record->SetEstabForce(force->GetEstabForce());
        // The record takes the force's present location, so the force must be placed before it is
        // seen. Tests can later move the record alone, leaving the real force where it is.
        record->SetLocation(force->GetLocation());
        // Raw 3277 is about 0.8 of the full 4096.
        record->UpdateFromObservation(CKepFloat::FromRaw(3277));
        own->AddKnownEnemy(record);
    }

    void RunMinute() {
        // The clock has to move first, since an event queued for the next minute is not due before
        // then.
        root.SetCurrentTime(root.GetCurrentTime() + KSDuration(1));
        fixture.RunDueEvents();
    }

    RouteFixture fixture;
    // Members are initialised in the order they are declared, so the fixture must stay above the
    // document and the root, which both draw on it.
    ScenHeadlessDocument document{&fixture.scenario.GetEstablishment(), &fixture.terrain.GetDatabase()};
    ScenScenario& root = fixture.scenario.GetRoot();
    ScenSide* own = nullptr;
    ScenSide* enemy = nullptr;
    EstabForce* foot = nullptr;
};
} // namespace

TEST_F(CrossingPointTest, TheKindGivesTheWorkTheWeightAndWhetherTheCrossingIsReduced) {
    // The bridge is drawn as a medium bridge, the ferry as a ferry.
    const struct {
        int32_t kind;
        int32_t work;
        int32_t weight;
        bool bridgeReduced;
        bool ferryReduced;
    } cases[] = {{0, 0, 0, true, true},       {1, 1200, 10, true, false},  {2, 2400, 10, true, false},
                 {3, 4800, 10, false, false}, {4, 9600, 10, false, false}, {5, 9600, 10, false, false}};
    // Reduced is judged against the crossing as drawn, not by the kind alone: kinds 1 and 2 are a
    // reduction for the bridge but not for the ferry, while kind 0 reduces both.
    for (const auto& each : cases) {
        Bridge()->SetKind(each.kind);
        Ferry()->SetKind(each.kind);
        EXPECT_EQ(Bridge()->GetDemolitionWork(), each.work) << each.kind;
        EXPECT_EQ(Bridge()->GetKindWeight(), each.weight) << each.kind;
        EXPECT_EQ(Bridge()->IsReduced(), each.bridgeReduced) << each.kind;
        EXPECT_EQ(Ferry()->IsReduced(), each.ferryReduced) << each.kind;
    }
}

TEST_F(CrossingPointTest, CyclingStepsTheKindAndStartsTheDemolitionAgain) {
    ScenCrossingPoint* bridge = Bridge();
    bridge->SetKind(0);
    std::vector<int32_t> wrapped;
    for (int32_t step = 0; step < 5; ++step) {
        // Set anew before each step, so that the zero below can only come from the cycling.
        bridge->SetPreparation(700);
        bridge->CycleKind(true);
        wrapped.push_back(bridge->GetKind());
        EXPECT_EQ(bridge->GetPreparation(), 0);
    }
    // Kind 5 is left out of the round, as it is kept for rail bridges.
    EXPECT_EQ(wrapped, (std::vector<int32_t>{1, 2, 3, 4, 0}));
    // The last step wrapped to kind 0, so foot movement through the bridge's cell is now 0.
    EXPECT_EQ(root.GetMovementTable(kMovementFoot)->Get(4, 3), 0) << "the ground follows the kind";
    std::vector<int32_t> unwrapped;
    for (int32_t step = 0; step < 4; ++step) {
        bridge->CycleKind(false);
        unwrapped.push_back(bridge->GetKind());
    }
    // Without wrapping, the first step from 0 goes straight to 2, and a further step at 4 stays
    // there instead of returning to 0.
    EXPECT_EQ(unwrapped, (std::vector<int32_t>{2, 3, 4, 4}));
    EXPECT_NE(root.GetMovementTable(kMovementFoot)->Get(4, 3), 0);
}

TEST(CrossingRailBridgeTest, ARailBridgeCyclesThroughTheRailKind) {
    RouteFixture fixture([](MapSketch& sketch) {
        RouteFixture::DrawRiverWithBridge(sketch);
        // The rail line crosses the river in row 6, where the lookup below expects it; the drawn
        // river and road bridge stay as in the plain fixture.
        sketch.AddLine(MapLayerID::kRailBridge, {{350, 650}, {650, 650}});
    });
    ScenHeadlessDocument document{&fixture.scenario.GetEstablishment(), &fixture.terrain.GetDatabase()};
    ScenCrossingPoint* rail = fixture.scenario.GetRoot().FindCrossingPointAt(Cell(4, 6));
    ASSERT_EQ(rail->GetKind(), ScenCrossingPoint::kKindRailBridge);
    rail->SetKind(0);
    std::vector<int32_t> kinds;
    for (int32_t step = 0; step < 5; ++step) {
        rail->CycleKind(true);
        kinds.push_back(rail->GetKind());
    }
    // The rail round passes from 3 to 5, leaving out 4, the counterpart of the road bridge's
    // round.
    EXPECT_EQ(kinds, (std::vector<int32_t>{1, 2, 3, 5, 0}));
}

TEST(DemolitionBlastTest, TheChargeOfEachKindStrikesASquareOfTheCirclesArea) {
    const struct {
        int32_t kind;
        int32_t strength;
        int32_t charge;
        int32_t halfSide;
    } cases[] = {{0, 0, 0, 0},      {1, 2, 250, 44},   {2, 4, 500, 88},
                 {3, 4, 1000, 177}, {4, 8, 2000, 265}, {5, 8, 2000, 265}};
    // A square with the area of a circle of radius r has a half side of r x 0.886. The figures fit
    // radii of 50, 100, 200 and 300 with the fraction dropped: 200 gives 177.2, so 177.
    for (const auto& each : cases) {
        const DemolitionBlast blast = MakeDemolitionBlast(each.kind);
        EXPECT_EQ(blast.effect.load, CKepFloat(each.strength)) << each.kind;
        EXPECT_EQ(blast.effect.passes, 1) << each.kind;
        EXPECT_EQ(blast.effect.weapon, nullptr) << each.kind;
        EXPECT_EQ(blast.chargeValue, CKepFloat(each.charge)) << each.kind;
        EXPECT_EQ(blast.halfSide, each.halfSide) << each.kind;
    }
}

TEST_F(CrossingPointTest, TheFirstPlanStartsTheCrossingsEventsAndABlownCrossingTakesOnlyBuilders) {
    ScenCrossingPoint* bridge = Bridge();
    ScenRealForce* force = AddForce(own, Cell(3, 2));
    ScenMissionPlan* first = AddPlan(force, kTaskDenyBridge);
    ScenMissionPlan* second = AddPlan(force, kTaskDenyBridge);
    bridge->AddMissionPlan1(first);
    ScenEvent* event = bridge->GetCrossingEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetEventType(), ScenEvent::kTypeCrossing);
    EXPECT_EQ(event->GetTime(), ScenarioFixture::AtMinute(101));
    // The second plan goes into another list, yet the crossing keeps a single event for all its
    // lists; a second one would do each minute's work twice.
    bridge->AddMissionPlan2(second);
    EXPECT_EQ(bridge->GetCrossingEvent(), event) << "one pending event";

    // Removing the pending event lets the next plan start a chain again.
    event->Remove();
    EXPECT_EQ(bridge->GetCrossingEvent(), nullptr);
    // Both plans leave the lists, so what follows starts from an empty crossing.
    bridge->DetachMissionPlan1(first);
    bridge->DetachMissionPlan2(second);

    bridge->SetKind(0);
    // A blown crossing leaves nothing to deny: the plan is refused and no event is queued. The
    // same plan is accepted in the third list, that of the builders, and starts the chain.
    bridge->AddMissionPlan1(first);
    EXPECT_FALSE(bridge->HasDenyPlan(first));
    EXPECT_EQ(bridge->GetCrossingEvent(), nullptr);
    bridge->AddMissionPlan3(first);
    EXPECT_TRUE(bridge->HasConstructPlan(first));
    EXPECT_NE(bridge->GetCrossingEvent(), nullptr);
}

TEST_F(CrossingPointTest, ShufflingOneDenyPlanChangesNothingAndSeveralFollowTheDraws) {
    ScenCrossingPoint* bridge = Bridge();
    ScenRealForce* force = AddForce(own, Cell(3, 2));
    std::vector<ScenMissionPlan*> plans;
    for (int32_t index = 0; index < 3; ++index)
        plans.push_back(AddPlan(force, kTaskDenyBridge));
    bridge->AddMissionPlan1(plans[0]);
    RandomDraws draws;
    const int32_t counter = bridge->GetChangeCounter();
    bridge->ShuffleDenyPlans();
    // With a single plan there is no order to change, so neither the change counter nor the random
    // generator may move.
    EXPECT_EQ(bridge->GetChangeCounter(), counter);
    EXPECT_EQ(draws.GetCount(), 0);

    bridge->AddMissionPlan1(plans[1]);
    bridge->AddMissionPlan1(plans[2]);
    KSRandom::Seed(5);
    std::vector<int32_t> offsets;
    // The draws are taken in the order the shuffle takes them: an offset up to the number of plans
    // still to the right. The last can only be 0 but still uses up a draw, hence the count of 3
    // below.
    for (int32_t remaining : {2, 1, 0})
        offsets.push_back(RandomInt(remaining));
    std::vector<ScenMissionPlan*> expected = plans;
    // Offsets 1, 1, 0 turn A B C into B A C, then into B C A.
    for (size_t index = 0; index < offsets.size(); ++index)
        std::swap(expected[index], expected[index + static_cast<size_t>(offsets[index])]);
    // Working out the expected order used up the draws, so the same seed is set again and the
    // count cleared before the real shuffle.
    KSRandom::Seed(5);
    draws.ResetCount();
    bridge->ShuffleDenyPlans();
    EXPECT_EQ(draws.GetCount(), 3);
    std::vector<ScenMissionPlan*> shuffled;
    for (const CKepIDPtr<ScenMissionPlan>& entry : bridge->GetMissionPlans(ScenCrossingPoint::kDenyPlans))
        shuffled.push_back(entry.Get());
    EXPECT_EQ(shuffled, expected);
}

// A company holding the west end of the prepared bridge for its Deny Bridge plan, an enemy company
// seen at the east end; a headquarters heads the side's command, and another company of it routs
// from the east bank towards a fallback point across the river.
class BridgeDemolitionTest : public CrossingPointTest {
protected:
    BridgeDemolitionTest() {
        hq = AddForce(own, Cell(1, 1));
        // Defender and fleeing company are both under the headquarters, so its whole group, given
        // to the command task below, takes them in.
        defender = fixture.scenario.AddForceUnder(hq, foot);
        defender->SetSide(own);
        defender->SetLocation(Cell(3, 2));
        fleeing = fixture.scenario.AddForceUnder(hq, foot);
        fleeing->SetSide(own);
        fleeing->SetLocation(Cell(7, 2));
        fleeing->SetRoutStatus(kRoutRouting);
        fleeing->SetFallbackPoint(Cell(1, 2));
        command = AddSideTask(own, hq, kTaskHold, Cell(1, 1));
        command->SetForceGroup(fixture.scenario.AddWholeGroup(hq));
        denial = AddSideTask(own, defender, kTaskDenyBridge, Bridge()->GetMidPoint());
        plan = AddPlan(defender, kTaskDenyBridge);
        // Full preparation lets an attempt be made in the very first minute. Adding the plan then
        // queues the event that makes it.
        Bridge()->SetPreparation(Bridge()->GetDemolitionWork());
        Bridge()->AddMissionPlan1(plan);
        attacker = AddForce(enemy, Cell(6, 3));
        // The attempt depends on an enemy the side knows of, so placing the attacker is not
        // enough.
        See(attacker);
    }

    // The next two draws: the sign of the commander's luck, then the attempt.
    void NextAttemptDraws(bool succeeds) {
        // The first draw is left open, so the second is asked to lie near an end of its range,
        // below 400 or above 3900. Call this directly before the minute runs, as any draw in
        // between would shift the pair. A failed ASSERT ends only this helper, not the test that
        // called it.
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(2, [succeeds](const std::vector<int32_t>& raw) {
            return succeeds ? raw[1] < 400 : raw[1] > 3900;
        }));
    }

    RandomDraws draws;
    ScenRealForce* hq = nullptr;
    ScenRealForce* defender = nullptr;
    ScenRealForce* fleeing = nullptr;
    ScenRealForce* attacker = nullptr;
    ScenTask* command = nullptr;
    ScenTask* denial = nullptr;
    ScenMissionPlan* plan = nullptr;
};

TEST_F(BridgeDemolitionTest, ABlownBridgeCutsTheRiverAndItsRoutesAndItsTasksAreGivenUp) {
    ScenTask* crossingOver = AddSideTask(own, defender, kTaskMove, Cell(7, 3));
    // A task that has not begun must lose its route too, not just the one being carried out.
    crossingOver->SetStatus(kTaskFuture);
    crossingOver->GetRoute().SetPath(
        RouteFixture::MakePath({Cell(3, 3), Cell(4, 3), Cell(5, 3), Cell(7, 3)}));
    // This path runs from column 3 to column 1 and stays on the west bank, so the blown bridge
    // must leave it alone.
    ScenTask* staysWest = AddSideTask(own, defender, kTaskMove, Cell(1, 3));
    staysWest->GetRoute().SetPath(RouteFixture::MakePath({Cell(3, 3), Cell(1, 3)}));
    ASSERT_NE(root.GetMovementTable(kMovementFoot)->Get(4, 3), 0);
    NextAttemptDraws(true);
    RunMinute();

    ScenCrossingPoint* bridge = Bridge();
    EXPECT_EQ(kCrossingKindNames[bridge->GetKind()], std::string("Crossing Point"));
    EXPECT_EQ(bridge->GetPreparation(), 0);
    EXPECT_TRUE(bridge->IsReduced());
    EXPECT_TRUE(bridge->GetMissionPlans(ScenCrossingPoint::kDenyPlans).empty());
    EXPECT_EQ(bridge->GetCrossingEvent(), nullptr) << "no plan left: the chain ends";
    EXPECT_EQ(root.GetMovementTable(kMovementFoot)->Get(4, 3), 0);
    EXPECT_EQ(root.GetMovementTable(kMovementFoot)->Get(5, 3), 0);
    EXPECT_FALSE(crossingOver->HasRoute());
    EXPECT_TRUE(staysWest->HasRoute());
    // The fallback point was in column 1, across the river; it has to move to the east side, where
    // the routing force stands in column 7.
    EXPECT_GE(fleeing->GetFallbackPoint().GetX(), 600) << "held to its own bank";
    EXPECT_EQ(denial->GetStatus(), kTaskAbandoned);
    EXPECT_EQ(denial->GetChangeState(), ScenTask::kChangeOrder);
    EXPECT_EQ(denial->GetChangeTime(), root.GetCurrentTime());
    // Only the task to deny the bridge is given up; the side's other task goes on unchanged.
    EXPECT_EQ(command->GetStatus(), kTaskCurrent);
    EXPECT_EQ(command->GetTaskType(), kTaskHold);
}

TEST_F(BridgeDemolitionTest, AFailedAttemptStartsThePreparationAgain) {
    NextAttemptDraws(false);
    RunMinute();
    ScenCrossingPoint* bridge = Bridge();
    EXPECT_EQ(bridge->GetKind(), ScenCrossingPoint::kKindMediumRoadBridge);
    // The attempt comes before the work within a minute: the full preparation drops to 0 and the
    // defenders then add 10.
    EXPECT_EQ(bridge->GetPreparation(), 10) << "set to nothing, then a minute's work";
    EXPECT_EQ(denial->GetStatus(), kTaskCurrent);
    ASSERT_NE(bridge->GetCrossingEvent(), nullptr) << "the plan stays: the chain goes on";
    EXPECT_EQ(bridge->GetCrossingEvent()->GetTime(), root.GetCurrentTime() + KSDuration(1));
}

TEST_F(BridgeDemolitionTest, NoAttemptWithoutASeenEnemyOrBelowHalfThePreparation) {
    // Only the side's record moves away; the attacker still stands near the bridge. The attempt
    // must go by what the side has seen.
    own->GetKnownEnemies().front()->SetLocation(Cell(9, 0));
    draws.ResetCount();
    RunMinute();
    EXPECT_EQ(draws.GetCount(), 0);
    // The defenders work this minute as well, but the preparation does not rise above the work
    // needed.
    EXPECT_EQ(Bridge()->GetPreparation(), Bridge()->GetDemolitionWork());

    own->GetKnownEnemies().front()->SetLocation(attacker->GetLocation());
    // Just under half: for work of 4800 this is 2399. The work of the coming minute does not help,
    // since the attempt is judged before it is added.
    Bridge()->SetPreparation(Bridge()->GetDemolitionWork() / 2 - 1);
    RunMinute();
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(Bridge()->GetKind(), ScenCrossingPoint::kKindMediumRoadBridge);
}

TEST_F(BridgeDemolitionTest, ASideWithOneTaskSecuresTheBlownBridgeInstead) {
    command->SetStatus(kTaskCompleted);
    ScenTask* only = denial;
    // Both tasks are taken out and the denial alone is put back, leaving the side exactly one
    // task, now for the headquarters' whole group. Giving up that task would leave the side with
    // nothing to do, so it is turned into securing the crossing.
    own->RemoveTask(command);
    own->RemoveTask(denial);
    own->AddTask(only);
    only->SetForceGroup(fixture.scenario.AddWholeGroup(hq));
    // Called directly, so no draw decides whether the demolition succeeds.
    Bridge()->ResolveDemolition();
    EXPECT_EQ(only->GetTaskType(), kTaskSecure);
    EXPECT_EQ(only->GetStatus(), kTaskCurrent);
    EXPECT_EQ(only->GetChangeState(), ScenTask::kChangeOrder);
}

// Defenders with engagement value 30 in full visibility add at most the weight of 10 a minute;
// those securing the crossing set it back only when they bring no fighting power there.
TEST_F(CrossingPointTest, TheDefendersPrepareAndTheSecurersSetTheWorkBack) {
    root.GetMap()->SetVisibilityFactor(0, CKepFloat(1));
    ScenCrossingPoint* ferry = Ferry();
    ScenRealForce* defender = AddForce(own, Cell(3, 6));
    ferry->AddMissionPlan1(AddPlan(defender, kTaskDenyBridge));
    // Each call stands for one minute's work, without moving the clock or making an attempt.
    ScenCrossingEvent::WorkOnCrossing(*ferry);
    EXPECT_EQ(ferry->GetPreparation(), 10);

    EstabForce* noFight =
        fixture.scenario.AddTemplate({.engagementValue = 0, .movementClass = kMovementFoot, .personnel = 72});
    ScenRealForce* fighters = AddForce(enemy, Cell(6, 6));
    ScenMissionPlan* fighting = AddPlan(fighters, kTaskSecureBridge);
    ferry->AddMissionPlan2(fighting);
    ScenCrossingEvent::WorkOnCrossing(*ferry);
    EXPECT_EQ(ferry->GetPreparation(), 20) << "fighters near the crossing pull no charges";

    // The fighters' plan has to go, so that the sappers are the only ones securing the ferry.
    ferry->DetachMissionPlan2(fighting);
    ScenRealForce* sappers = fixture.scenario.AddForce(noFight, 720);
    sappers->SetLocation(Cell(6, 6));
    sappers->SetSide(enemy);
    // Every quality is set to full and fatigue to none, so that nothing scales down the 720 men in
    // the sum below.
    for (auto set : {&ScenBaseForce::SetCohesion, &ScenBaseForce::SetMorale, &ScenBaseForce::SetExperience,
                     &ScenBaseForce::SetTraining})
        (sappers->*set)(CKepFloat(1));
    sappers->SetFatigue(CKepFloat());
    ASSERT_EQ(sappers->GetStrengthRatio(), CKepFloat(1));
    ferry->AddMissionPlan2(AddPlan(sappers, kTaskSecureBridge));
    // Starting at 100 leaves room for a loss: 100 + 10 - 20 = 90. From a value near 0 the full
    // setback could not be seen.
    ferry->SetPreparation(100);
    ScenCrossingEvent::WorkOnCrossing(*ferry);
    // 720 men / 36 = 20 interference against 10 work.
    EXPECT_EQ(ferry->GetPreparation(), 90);
}

TEST_F(CrossingPointTest, ABlownCrossingNeedsNoWorkAndIsNeverTried) {
    ScenCrossingPoint* ferry = Ferry();
    ScenRealForce* defender = AddForce(own, Cell(3, 6));
    ferry->AddMissionPlan1(AddPlan(defender, kTaskDenyBridge));
    // The plan is added while the ferry still stands, because a crossing of kind 0 refuses plans
    // in this list.
    ferry->SetKind(0);
    ferry->SetPreparation(0);
    RandomDraws draws;
    RunMinute();
    EXPECT_EQ(ferry->GetPreparation(), 0);
    // Work needed and preparation are both 0 here, so comparing the two would not hold an attempt
    // back; the absence of draws shows that none is made.
    EXPECT_EQ(draws.GetCount(), 0);
}

// A kind the game does not know reads as a blown crossing, and the stored event finds its crossing.
TEST_F(CrossingPointTest, ACrossingPointReadsAnUnknownKindAsBlown) {
    VersionedArchive stored(48, nullptr);
    // The first byte is the kind, and 9 lies beyond the highest kind used here, 5. Loading must
    // still succeed and fall back to kind 0.
    stored.Byte(9).Long(0).Long(0).Reference(MapLine::kClassID, 9999);
    stored.Long(0).Long(0).Long(0).NoReference();
    auto* loaded = fixture.scenario.Add<ScenCrossingPoint>();
    ASSERT_TRUE(LoadAtVersion(*loaded, stored.GetBytes(), 48, &fixture.scenario.GetScenarioDatabase()));
    EXPECT_EQ(loaded->GetKind(), ScenCrossingPoint::kKindCrossingPoint);
    loaded->Delete();

    ScenCrossingPoint* ferry = Ferry();
    ferry->AddMissionPlan1(AddPlan(AddForce(own, Cell(3, 6)), kTaskDenyBridge));
    auto* event = dynamic_cast<ScenCrossingEvent*>(ferry->GetCrossingEvent());
    ASSERT_NE(event, nullptr);
    ScenCrossingEvent copy;
    ASSERT_TRUE(LoadAtVersion(copy, StoreAtVersion(*event, 48, &fixture.scenario.GetScenarioDatabase()), 48,
                              &fixture.scenario.GetScenarioDatabase()));
    // The event is loaded against the same scenario database, so its stored reference must lead to
    // the very same ferry object.
    EXPECT_EQ(copy.GetCrossingPoint(), ferry);
    EXPECT_EQ(copy.GetTime(), event->GetTime());
}
