#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabLoops.h"
#include "foundation/GridLoc.h"
#include "foundation/KSException.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenDailySupplyEvent.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/events/ScenReinforcementEvent.h"
#include "scenario/events/ScenTaskEvent.h"
#include "scenario/events/ScenWeatherEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {
// A side on the standard fixture map: a top force on the map with its op plan, the side's first
// task for its forces.
class GameStartTest : public ::testing::Test {
protected:
    GameStartTest() : side(fixture.Add<ScenSide>()), top(AddForce(nullptr)) {
        root.AddSide(side);
        side->SetTopForce(top);
        side->AddTask(fixture.AddTask(kTaskHold, top));
    }

    // A force of the side on the map under the parent, with an op plan of its own.
    ScenRealForce* AddForce(ScenRealForce* parent, int32_t combatClass = kCombatLine) {
        EstabForce::Figures figures;
        figures.combatClass = combatClass;
        ScenRealForce* force = fixture.AddForce(fixture.AddTemplate(figures), 100);
        force->SetSide(side);
        side->AddForce(force);
        force->SetLocation(TerrainFixtureMap::CellCentre(1, 4));
        auto* plan = fixture.Add<ScenOpPlan>();
        plan->SetForce(force);
        plan->SetForceGroup(fixture.Add<ScenForceGroup>());
        force->SetOpPlan(plan);
        if (parent) {
            parent->TransferSubUnit(force, true);
            force->SetSuperior(parent);
        }
        return force;
    }

    ScenReinforcement* AddReinforcement(ScenRealForce* force, int32_t kind, int32_t fromMinute,
                                        int32_t untilMinute) {
        if (!side->GetCurrentReinforcementSchedule()) {
            auto* schedule = fixture.Add<ScenReinforcementSchedule>();
            side->AddReinforcementSchedule(schedule);
            side->SetCurrentReinforcementSchedule(schedule);
        }
        auto* reinforcement = fixture.Add<ScenReinforcement>();
        reinforcement->SetForce(force);
        reinforcement->SetKind(kind);
        reinforcement->SetArrivalLocation(TerrainFixtureMap::CellCentre(8, 1));
        reinforcement->SetArrivalWindow(ScenarioFixture::AtMinute(fromMinute),
                                        ScenarioFixture::AtMinute(untilMinute));
        side->GetCurrentReinforcementSchedule()->AddReinforcement(reinforcement);
        return reinforcement;
    }

    // The minutes after the start (minus one, the clock during the start) of the force's pending
    // reassessment.
    static int32_t ReassessmentDelay(const ScenRealForce& force) {
        const CPtr<ScenEvent> event = force.FindReassessTaskEvent();
        return event ? (event->GetTime() - ScenarioFixture::AtMinute(-1)).GetMinutes() : -1;
    }

    bool IsQueued(const ScenEvent* event) const {
        const auto& queue = root.GetEventQueue();
        return std::any_of(queue.begin(), queue.end(),
                           [event](const ScenQueuedEvent& entry) { return entry.Get() == event; });
    }

    ScenarioFixture fixture;
    ScenScenario& root = fixture.GetRoot();
    TerrainFixtureMap terrain;
    ScopedScenarioMap inUse{root, terrain.GetMap()};
    ScenSide* side;
    ScenRealForce* top;
};

// At the start each sub-unit stands In-Situ under its standing Hold. A head force moving off to its
// side's order keeps its formation until it arrives, unless its order is of a kind its headquarters
// cannot do: then it takes one of the Move formations (Mob, Road Column) by chance, Road Column
// with the seed below once the staff has judged its mission feasible. A force that defends off its
// task's location forms a column to march there.
int32_t ExpectedFormation(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    const bool marches = task->GetTaskType() == kTaskAttack || force.GetLocation() != task->GetLocation();
    return marches ? kFormationRoadColumn : kFormationInSitu;
}
} // namespace

// The minute ending at the end time is played; the clock passing it ends the game.
TEST(GameMinute, TheGameEndsWhenTheClockPassesTheEndTime) {
    ScenarioFixture fixture;
    ScenScenario& root = fixture.GetRoot();
    root.SetEndTime(ScenarioFixture::AtDate(1950, 6, 14, 12, 0));
    root.SetCurrentTime(ScenarioFixture::AtDate(1950, 6, 14, 11, 59));
    const int32_t counter = root.GetChangeCounter();
    root.AdvanceMinute();
    EXPECT_EQ(root.GetCurrentTime(), ScenarioFixture::AtDate(1950, 6, 14, 12, 0));
    EXPECT_FALSE(root.IsEnded());
    EXPECT_EQ(root.GetChangeCounter(), counter + 1);
    root.AdvanceMinute();
    EXPECT_EQ(root.GetCurrentTime(), ScenarioFixture::AtDate(1950, 6, 14, 12, 1));
    EXPECT_TRUE(root.IsEnded());
    root.AdvanceMinute();
    EXPECT_EQ(root.GetCurrentTime(), ScenarioFixture::AtDate(1950, 6, 14, 12, 1));
}

TEST(GameStartWithoutAMap, RefusesWithAClearMessage) {
    ScenarioFixture fixture;
    fixture.GetRoot().SetName("Ridgeline");
    try {
        fixture.GetRoot().StartGame();
        FAIL() << "started without a map";
    } catch (const KSException& error) {
        EXPECT_STREQ(error.what(), "The scenario \"Ridgeline\" has no map, so its game cannot start.");
    }
    EXPECT_TRUE(fixture.GetRoot().GetEventQueue().empty());
}

// A placeholder formation hands its sub-units to its parent and goes, unless its parent is on its
// way to the map.
TEST_F(GameStartTest, InactiveFormationsDissolveIntoTheirParents) {
    ScenRealForce* arriving = AddForce(top);
    arriving->SetMapStatus(kMapStatusReinforcement);
    ScenRealForce* waiting = AddForce(arriving);
    waiting->SetMapStatus(kMapStatusInactive);
    ScenRealForce* placeholder = AddForce(top);
    placeholder->SetMapStatus(kMapStatusInactive);
    ScenRealForce* first = AddForce(placeholder);
    ScenRealForce* second = AddForce(placeholder);
    const int32_t placeholderID = placeholder->GetObjectID();
    ASSERT_TRUE(root.StartGame());
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenRealForce::kClassID, placeholderID), nullptr);
    for (ScenRealForce* moved : {first, second}) {
        EXPECT_EQ(moved->GetParentForce(), top);
        EXPECT_EQ(moved->GetCurrentSuperior(), top);
    }
    EXPECT_EQ(top->GetSubUnits().size(), 3U);
    EXPECT_EQ(waiting->GetParentForce(), arriving);
}

// A reinforcement due at the start itself is placed before the first minute; one that never arrives
// keeps its event and stays off the map, and a later one waits in the queue.
TEST_F(GameStartTest, ReinforcementsDueAtTheStartArriveAtOnce) {
    ScenRealForce* atStart = AddForce(top);
    atStart->SetMapStatus(kMapStatusReinforcement);
    ScenRealForce* never = AddForce(top);
    never->SetMapStatus(kMapStatusReinforcement);
    ScenRealForce* later = AddForce(top);
    later->SetMapStatus(kMapStatusReinforcement);
    ScenReinforcement* placed = AddReinforcement(atStart, 0, 0, 0);
    ScenReinforcement* kept = AddReinforcement(never, ScenReinforcement::kKindNoArrival, 0, 0);
    ScenReinforcement* waiting = AddReinforcement(later, 0, 30, 30);
    ASSERT_TRUE(root.StartGame());
    EXPECT_TRUE(atStart->IsOnMap());
    const KSSize<int32_t> shaken = atStart->GetLocation() - TerrainFixtureMap::CellCentre(8, 1);
    EXPECT_LE(std::abs(shaken.GetCX()), 50);
    EXPECT_LE(std::abs(shaken.GetCY()), 50);
    EXPECT_EQ(placed->GetEvent(), nullptr);
    EXPECT_FALSE(never->IsOnMap());
    ASSERT_NE(kept->GetEvent(), nullptr);
    EXPECT_TRUE(IsQueued(kept->GetEvent()));
    ASSERT_NE(waiting->GetEvent(), nullptr);
    EXPECT_EQ(waiting->GetEvent()->GetTime(), ScenarioFixture::AtMinute(30));
    EXPECT_TRUE(IsQueued(waiting->GetEvent()));
    EXPECT_EQ(later->GetMapStatus(), kMapStatusReinforcement);
}

TEST_F(GameStartTest, AWindowThatEndsBeforeItStartsArrivesAtItsStart) {
    ScenRealForce* late = AddForce(top);
    late->SetMapStatus(kMapStatusReinforcement);
    ScenReinforcement* backwards = AddReinforcement(late, 0, 40, 30);
    ASSERT_TRUE(root.StartGame());
    ASSERT_NE(backwards->GetEvent(), nullptr);
    EXPECT_EQ(backwards->GetEvent()->GetTime(), ScenarioFixture::AtMinute(40));
}

// The delay is 15 minutes plus up to 45 scaled from 0.33 for the best commander to 1.67 for the
// worst, from the minute before the start.
TEST_F(GameStartTest, FirstReassessmentsComeSoonerUnderBetterCommanders) {
    std::vector<ScenRealForce*> best;
    std::vector<ScenRealForce*> worst;
    for (int32_t count = 0; count < 40; ++count) {
        for (auto* list : {&best, &worst}) {
            ScenRealForce* force = AddForce(top);
            auto* commander = fixture.Add<ScenCommander>();
            commander->SetRating5(CKepFloat(list == &best ? 1 : 0));
            force->SetCommander(commander);
            // A force given orders at the start has its reassessment moved by the orders' pass;
            // these hold a mission already.
            force->GetOpPlan()->AddMissionPlan(fixture.Add<ScenMissionPlan>());
            list->push_back(force);
        }
    }
    KSRandom::Seed(1);
    ASSERT_TRUE(root.StartGame());
    std::vector<int32_t> bestDelays;
    std::vector<int32_t> worstDelays;
    for (const ScenRealForce* force : best)
        bestDelays.push_back(ReassessmentDelay(*force));
    for (const ScenRealForce* force : worst)
        worstDelays.push_back(ReassessmentDelay(*force));
    EXPECT_GE(*std::min_element(bestDelays.begin(), bestDelays.end()), 15);
    EXPECT_EQ(*std::max_element(bestDelays.begin(), bestDelays.end()), 29);
    EXPECT_GE(*std::min_element(worstDelays.begin(), worstDelays.end()), 15);
    EXPECT_LE(*std::max_element(worstDelays.begin(), worstDelays.end()), 90);
    EXPECT_GE(*std::max_element(worstDelays.begin(), worstDelays.end()), 80);
    // Seeded 1, the generator's draws go to the forces in database order, the top force first (118,
    // 1612), each force first looking out for the enemy, then scheduling its reassessment. The best
    // commander's second draw, 3692, gives 45.0 x 0.33 (60840) x 3692 / 4096 = 13.4: 28 minutes;
    // the worst's, 3808, gives 45.0 x 1.67 (307800) x 3808 / 4096 = 69.9: 84 minutes.
    EXPECT_EQ(std::vector<int32_t>(bestDelays.begin(), bestDelays.begin() + 4),
              (std::vector<int32_t>{28, 22, 17, 16}));
    EXPECT_EQ(std::vector<int32_t>(worstDelays.begin(), worstDelays.begin() + 4),
              (std::vector<int32_t>{84, 85, 31, 23}));
}

// The forces already holding a pending reassessment get no second one; static forces none at all.
TEST_F(GameStartTest, AForceGetsOneFirstReassessmentAtMost) {
    ScenRealForce* pending = AddForce(top);
    auto* reassessment = fixture.Add<ScenReassessTaskEvent>();
    reassessment->SetTime(ScenarioFixture::AtMinute(300));
    reassessment->SetForce(pending);
    ScenRealForce* fixed = AddForce(top, kCombatStatic);
    ASSERT_TRUE(root.StartGame());
    EXPECT_EQ(pending->FindReassessTaskEvent().Get(), reassessment);
    EXPECT_EQ(pending->GetPendingEvents().size(), 1U);
    EXPECT_EQ(ReassessmentDelay(*fixed), -1);
}

TEST_F(GameStartTest, TheForcesPendingReassessmentIsTheLaterOfTwo) {
    ScenRealForce* force = AddForce(top);
    auto* first = fixture.Add<ScenReassessTaskEvent>();
    auto* second = fixture.Add<ScenReassessTaskEvent>();
    first->SetForce(force);
    force->AddPendingEvent(fixture.AddEvent(ScenEvent::kTypeChangeFacing));
    second->SetForce(force);
    force->AddPendingEvent(fixture.AddEvent(ScenEvent::kTypeChangeFormation));
    EXPECT_EQ(force->FindReassessTaskEvent().Get(), second);
    second->SetForce(top);
    EXPECT_EQ(force->FindReassessTaskEvent().Get(), first);
    EXPECT_EQ(top->FindReassessTaskEvent().Get(), second);
    first->Remove();
    EXPECT_EQ(force->FindReassessTaskEvent().Get(), nullptr);
}

// A static force holds where it stands whatever its op plan holds; a mobile one only when its op
// plan holds no mission.
TEST_F(GameStartTest, StaticForcesAlwaysGetTheInitialHold) {
    ScenRealForce* mobileFree = AddForce(top);
    ScenRealForce* mobileBusy = AddForce(top);
    ScenRealForce* staticBusy = AddForce(top, kCombatStatic);
    for (ScenRealForce* busy : {mobileBusy, staticBusy})
        busy->GetOpPlan()->AddMissionPlan(fixture.Add<ScenMissionPlan>());
    ASSERT_TRUE(root.StartGame());
    auto standingHolds = [](const ScenRealForce* force) {
        int32_t holds = 0;
        for (const CKepIDPtr<ScenMissionPlan>& entry : force->GetOpPlan()->GetMissionPlans())
            if (const ScenTask* objective = entry.Get() ? entry.Get()->GetObjectiveTask() : nullptr)
                holds += objective->GetTaskType() == kTaskHold ? 1 : 0;
        return holds;
    };
    EXPECT_EQ(standingHolds(mobileFree), 1);
    EXPECT_EQ(standingHolds(mobileBusy), 0);
    EXPECT_EQ(standingHolds(staticBusy), 1);
    // Each mobile force's op plan commands the force alone.
    EXPECT_EQ(mobileBusy->GetOpPlan()->GetForceGroup()->GetSubject(), mobileBusy);
    EXPECT_TRUE(mobileBusy->GetOpPlan()->GetForceGroup()->GetDirectSubUnits().empty());
}

// Off-map superiors are passed over up to one on the map, else the side's top force serves.
TEST_F(GameStartTest, ForcesServeTheirNearestSuperiorOnTheMap) {
    ScenRealForce* brigade = AddForce(top);
    ScenRealForce* battalion = AddForce(brigade);
    battalion->SetMapStatus(kMapStatusInactive);
    battalion->SetSuperior(brigade);
    ScenRealForce* company = AddForce(battalion);
    ScenRealForce* lonely = AddForce(nullptr);
    ScenRealForce* cut = AddForce(nullptr);
    ScenRealForce* offMap = AddForce(nullptr);
    offMap->SetMapStatus(kMapStatusInactive);
    cut->SetSuperior(offMap);
    // A damaged file: superiors that serve each other.
    ScenRealForce* looped = AddForce(nullptr);
    ScenRealForce* a = AddForce(nullptr);
    ScenRealForce* b = AddForce(nullptr);
    a->SetMapStatus(kMapStatusInactive);
    b->SetMapStatus(kMapStatusInactive);
    a->SetSuperior(b);
    b->SetSuperior(a);
    looped->SetSuperior(a);
    ASSERT_TRUE(root.StartGame());
    EXPECT_EQ(company->GetCurrentSuperior(), brigade);
    EXPECT_EQ(lonely->GetCurrentSuperior(), top);
    EXPECT_EQ(cut->GetCurrentSuperior(), top);
    EXPECT_EQ(looped->GetCurrentSuperior(), top);
    EXPECT_EQ(top->GetCurrentSuperior(), nullptr);
}

// A damaged file can make the parents a cycle: the placeholder's walk up gives up and it dissolves.
TEST_F(GameStartTest, ACycleOfParentsEndsTheDissolution) {
    ScenRealForce* a = AddForce(nullptr);
    ScenRealForce* b = AddForce(a);
    a->SetMapStatus(kMapStatusInactive);
    b->SetMapStatus(kMapStatusInactive);
    b->TransferSubUnit(a, false);
    EXPECT_TRUE(root.StartGame());
}

TEST_F(GameStartTest, TheLocalPlayersGamePlanIsPrunedToHisForces) {
    auto* command = fixture.Add<ScenCommand>();
    auto* player = fixture.Add<ScenHumanPlayer>();
    player->SetCommand(command);
    auto* plan = fixture.Add<ScenPlayerPlan>();
    plan->SetForceGroup(fixture.Add<ScenForceGroup>());
    player->SetPlayerPlan(plan);
    top->SetCommand(command);
    LocalPlayerDocument document(player);
    ASSERT_TRUE(root.RestorePlayerPlans());
    EXPECT_EQ(document.prunedTo, std::vector<ScenForceGroup*>{plan->GetForceGroup()});
    ASSERT_TRUE(root.StartGame());
    EXPECT_EQ(document.prunedTo.size(), 2U);
}

// The fixture battle opened, started and played past its end, without the events that the game
// thread runs.
TEST(FixtureBattle, StartsAndRunsPastItsEnd) {
    SampleBattleFixture battle;
    battle.Open();
    ScenScenario& root = battle.GetRoot();
    const KSDateTime start = root.GetStartTime();
    ASSERT_GT(root.GetFireValueScale(), CKepFloat());
    KSRandom::Seed(7);
    ASSERT_TRUE(root.StartGame());
    EXPECT_EQ(root.GetCurrentTime(), start);

    std::map<int32_t, std::vector<KSDateTime>> queued;
    for (const ScenQueuedEvent& event : root.GetEventQueue())
        queued[event->GetEventType()].push_back(event->GetTime());
    ASSERT_EQ(queued.size(), 6U);
    // Each side's head force takes its side's orders and sends them on to its three sub-units.
    EXPECT_EQ(queued[ScenEvent::kTypeReceiveOrders], std::vector<KSDateTime>(6, start));
    EXPECT_EQ(queued[ScenEvent::kTypeWeather], std::vector<KSDateTime>{start + KSDuration(59)});
    // 06:00 on the first day: the first supply comes at 03:00 the next morning.
    EXPECT_EQ(queued[ScenEvent::kTypeDailySupply], std::vector<KSDateTime>{start + KSDuration(21 * 60)});
    ASSERT_EQ(queued[ScenEvent::kTypeReassessTask].size(), 8U);
    for (const KSDateTime& time : queued[ScenEvent::kTypeReassessTask]) {
        EXPECT_GE(time, start + KSDuration(14));
        EXPECT_LE(time, start + KSDuration(89));
    }
    // Every force defends from the first minute on (the clock stands a minute before the start
    // while the game starts), the attacking head force at its fire base first, but the one Defend
    // force that stands off its task's location, which marches there.
    EXPECT_EQ(queued[ScenEvent::kTypeDefend], std::vector<KSDateTime>(7, start));
    EXPECT_EQ(queued[ScenEvent::kTypeMove], std::vector<KSDateTime>(1, start));
    std::multiset<int32_t> moving;
    for (const ScenQueuedEvent& event : root.GetEventQueue())
        if (const auto* move = dynamic_cast<const ScenTaskEvent*>(event.Get());
            move && move->GetEventType() == ScenEvent::kTypeMove && move->GetTask())
            moving.insert(move->GetTask()->GetTaskType());
    EXPECT_EQ(moving, (std::multiset<int32_t>{kTaskDefend}));

    for (const CKepIDPtr<ScenSide>& side : root.GetSides()) {
        ScenRealForce* top = side->GetTopForceOfFirstCommand();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top, side->GetTopForce());
        EXPECT_EQ(side->GetFirstCommandForce()->GetDirectSubUnits().size(), 3U);
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces()) {
            EXPECT_EQ(force->GetCurrentSuperior(), force.Get() == top ? nullptr : top);
            EXPECT_EQ(force->GetFormation(), ExpectedFormation(*force.Get()))
                << force->GetCurrentTask()->GetTaskType();
            EXPECT_EQ(force->GetTimeStamp(ScenRealForce::kArrival), start);
            EXPECT_EQ(root.GetCellDigInLevel(GridLoc(force->GetLocation())), kDeploymentDeployed);
            EXPECT_EQ(force->GetOpPlan()->GetForceGroup()->GetSubject(), force.Get());
        }
    }

    const size_t events = root.GetEventQueue().size();
    while (!root.IsEnded())
        root.AdvanceMinute();
    EXPECT_EQ(root.GetCurrentTime(), root.GetEndTime() + KSDuration(1));
    EXPECT_EQ(root.GetCurrentTime(), start + KSDuration(36 * 60 + 1));
    EXPECT_EQ(root.GetEventQueue().size(), events);
}

// The supply comes at 03:00 of the next calendar day, and not at or after the end.
TEST(DailySupply, TheNextSupplyIsAtThreeOClockTomorrowBeforeTheEnd) {
    ScenarioFixture fixture;
    ScenScenario& root = fixture.GetRoot();
    root.SetCurrentTime(ScenarioFixture::AtDate(1950, 6, 12, 10, 0));
    root.SetEndTime(ScenarioFixture::AtDate(1950, 6, 13, 3, 1));
    ScheduleNextDailySupply();
    ASSERT_EQ(root.GetEventQueue().size(), 1U);
    EXPECT_EQ(root.GetEventQueue().begin()->Get()->GetTime(), ScenarioFixture::AtDate(1950, 6, 13, 3, 0));
    EXPECT_EQ(root.GetEventQueue().begin()->Get()->GetEventType(), ScenEvent::kTypeDailySupply);
    root.SetEndTime(ScenarioFixture::AtDate(1950, 6, 13, 3, 0));
    root.SetCurrentTime(ScenarioFixture::AtDate(1950, 6, 12, 23, 59));
    ScheduleNextDailySupply();
    EXPECT_EQ(root.GetEventQueue().size(), 1U);
}
