#include "foundation/KSSystem.h"
#include "foundation/ToolSelectable.h"
#include "game/DatabaseObjects.h"
#include "game/GameEventThread.h"
#include "game/GamePlan.h"
#include "game/GameSpeedManager.h"
#include "game/GameStartupException.h"
#include "game/GameTask.h"
#include "game/ScenarioDocument.h"
#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "interface/ToolSelections.h"
#include "interface/ToolView.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "mapview/WindowFactory.h"
#include "network/actions/GNPlayerAction.h"
#include "network/game/GNSinglePlayerNetwork.h"
#include "network/messages/NetArchive.h"
#include "persistence/CKepObjectCursor.h"
#include "platform/window/User.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/AlertCapture.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/FreeToAnotherThread.h"
#include "tests/fixtures/GameDataFolder.h"
#include "tests/fixtures/LockHeldElsewhere.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/RecordingPalette.h"
#include "tests/fixtures/SinglePlayerGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the game at full speed until the scenario clock is the given minutes on, or ten seconds pass;
// then pauses it so the scenario may be read.
void RunGameMinutes(Win32GameDocument& document, int32_t minutes) {
    const KSDateTime start = document.GetScenario()->GetCurrentTime();
    document.SetGameSpeed(4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (document.GetScenario()->GetCurrentTime() - start < KSDuration(minutes) &&
           std::chrono::steady_clock::now() < deadline) {
        KSObserver::DrainQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    document.TogglePause();
    KSObserver::DrainQueue();
}

// The first of the local side's forces on the map; with lone, the first that leads no sub-units (a
// formation's head waits for its sub-units before it moves).
ScenRealForce* FirstLocalForceOnMap(Win32GameDocument& document, bool lone = false) {
    for (ScenRealForce* candidate : ObjectsOf<ScenRealForce>(document.GetScenarioDatabase())) {
        if (candidate->IsOnMap() && candidate->GetSide() == document.GetLocalSide() &&
            (!lone || candidate->GetSubUnits().empty()))
            return candidate;
    }
    return nullptr;
}

class GameDocumentPlayTest : public ::testing::Test {
protected:
    Win32GameDocument& Document() const { return m_game.Document(); }
    // The local player bound, with his plan, and the scene built; a three-point move of one of his
    // forces on the map, and its running copy in his plan.
    GameTask* BindWithRunningMove(ScenTask*& running) {
        Win32GameDocument& document = Document();
        ScenHumanPlayer& player = m_game.Player();
        document.BindLocalPlayer(&player);
        document.BuildAnimations();
        ScenRealForce* force = FirstLocalForceOnMap(document);
        EXPECT_NE(force, nullptr);
        GameTask* task = document.GetGamePlan().NewTask(kTaskMove, {1000, 1000});
        task->GetForceGroup().SetForceAlone(force);
        task->InsertWayPoint({2000, 1000}, 0);
        task->InsertWayPoint({3000, 1000}, 1);
        GamePlan sent;
        document.GetGamePlan().CopyChangesTo(sent);
        player.GetPlayerPlan()->ApplyGamePlan(sent);
        running = player.GetPlayerPlan()->FindTaskByGameTaskId(task->GetTaskId());
        document.GetGameTaskHandler()->UpdateTasks();
        return task;
    }

    SinglePlayerGame m_game;
};

TEST_F(GameDocumentPlayTest, TheGameRunsMinuteByMinuteAndGathersItsStatistics) {
    Win32GameDocument& document = Document();
    NotificationLog log(document);
    document.GetGamePlan().NewTask(kTaskMove, {1000, 1000});
    const int32_t moveMinutes = TestFile::Instance().GetCounter(1);
    document.StartSinglePlayer(false);
    ASSERT_TRUE(document.IsRunning());
    ASSERT_NE(document.GetLocalPlayer(), nullptr);
    EXPECT_NE(document.GetLocalSide(), nullptr);
    CKepObjectCursor commands(&document.GetScenarioDatabase());
    for (commands.First(ScenCommand::kClassID); !commands.IsAtEnd(); commands.Next()) {
        const auto* command = dynamic_cast<ScenCommand*>(
            document.GetScenarioDatabase().LoadByID(ScenCommand::kClassID, commands.GetObjectID()));
        EXPECT_NE(command->GetPlayer(), nullptr);
    }

    RunGameMinutes(document, 3);
    EXPECT_EQ(document.GetGameSpeed(), 0);
    EXPECT_TRUE(document.IsPaused());
    const auto codes = log.Codes();
    const auto minutes = std::count(codes.begin(), codes.end(), GameEventThread::kAfterMinute);
    EXPECT_GE(minutes, 3);
    EXPECT_EQ(TestFile::Instance().GetCounter(1) - moveMinutes, minutes);
    EXPECT_NE(std::find(codes.begin(), codes.end(), 9007), codes.end());

    document.TogglePause();
    EXPECT_EQ(document.GetGameSpeed(), 4);
    EXPECT_TRUE(document.StopGame());
    EXPECT_FALSE(document.IsRunning());
}

// Plays the game at the speed for the game minutes (or ten seconds), handling the notifications as
// the interface thread's idle processing does; the messages that woke this thread per minute
// played. Each wake is a hand-over: the game thread waits until the queue it filled is drained.
double WakesPerGameMinute(Win32GameDocument& document, int32_t speed, int32_t minutes) {
    const auto now = [&document] {
        ThreadResourceLock lock(document.GetStepLock());
        return document.GetScenario()->GetCurrentTime();
    };
    const KSDateTime start = now();
    int32_t wakes = 0;
    document.SetGameSpeed(speed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (now() - start < KSDuration(minutes) && std::chrono::steady_clock::now() < deadline) {
        MSG message;
        while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            ++wakes;
        KSSystem::OnIdle();
    }
    document.SetGameSpeed(0);
    KSObserver::DrainQueue();
    const KSDuration played = now() - start;
    return played.GetMinutes() > 0 ? static_cast<double>(wakes) / played.GetMinutes() : 0;
}

// The animations follow every sub-step, so while they listen the game thread hands over after each
// one, except at the fastest speed, where the sub-steps are told together at the minute's end or the
// refresh tick; without the animations (a run with nothing to show) only the minute's end and the
// refresh ticks are waited for at any speed, although the local side's icons still listen to the
// document. A refresh tick also comes after half a second whatever the steps, so a slow build or a
// loaded machine sees a few more of them in a game minute: the bound leaves room for them, far below
// a hand-over each sub-step. A wake-up message waiting is not posted again, so a drain that comes
// before this thread has looked at its messages may take a hand-over's notifications without a wake
// of its own: the bound of a hand-over each sub-step leaves room for that too.
TEST_F(GameDocumentPlayTest, TheClockHandsOverEverySubStepOnlyBelowTheFastestSpeedWhileTheAnimationsListen) {
    m_game.Start();
    Win32GameDocument& document = Document();
    ASSERT_NE(document.GetLocalSide()->GetForceAnimHandler(), nullptr);
    const int32_t stepsPerMinute = document.GetEventThread()->GetStepsPerMinute();
    EXPECT_GE(WakesPerGameMinute(document, 3, 3), stepsPerMinute / 2.0);
    EXPECT_LT(WakesPerGameMinute(document, GameSpeedManager::kFastest, 3), stepsPerMinute / 4.0);
    document.Detach(&GameAnimManager::Instance());
    EXPECT_LT(WakesPerGameMinute(document, 3, 3), stepsPerMinute / 4.0);
}

TEST_F(GameDocumentPlayTest, ANetworkErrorEndsTheGameOnce) {
    Win32GameDocument& document = Document();
    NotificationLog log(document);
    AlertCapture warnings(KSAlertImp::kWarning);
    document.EndGameOnNetworkError("The connection was lost.");
    document.EndGameOnNetworkError("The connection was lost again.");
    EXPECT_EQ(warnings.texts, std::vector<std::string>{"The connection was lost."});
    EXPECT_EQ(log.Codes(), std::vector<int32_t>{GameDocument::kGameStopped});
    EXPECT_FALSE(document.CanGiveOrders());
}

// A player who leaves his whole command to his staff gives no orders of his own.
TEST_F(GameDocumentPlayTest, OrdersNeedAPlayerWhoCommandsHimself) {
    Win32GameDocument& document = Document();
    ScenHumanPlayer* player = &m_game.Player();
    document.BindLocalPlayer(player);
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    EXPECT_TRUE(document.CanGiveOrders());
    player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    EXPECT_FALSE(document.CanGiveOrders());
}

TEST_F(GameDocumentPlayTest, TheEndOfTheGameIsToldUntilItsWindowIsShown) {
    Win32GameDocument& document = Document();
    NotificationLog log(document);
    AlertCapture alerts(KSAlertImp::kAlert);
    document.EndGame("Axis surrenders.");
    document.EndGame("Axis surrenders.");
    EXPECT_EQ(log.Codes(), (std::vector<int32_t>{GameDocument::kGameStopped, GameDocument::kGameEnded,
                                                 GameDocument::kGameEnded}));
    EXPECT_EQ(*static_cast<std::string*>(log.received[1].second), "Axis surrenders.");
    EXPECT_EQ(alerts.texts.size(), 2u);
    document.MarkEndShown();
    document.EndGame("again");
    document.EndGameOnNetworkError("lost");
    EXPECT_EQ(log.Codes().size(), 3u);
    EXPECT_EQ(alerts.texts.size(), 2u);
}

TEST_F(GameDocumentPlayTest, ARunningGameMayBeLetGoWithoutStoppingItFirst) {
    m_game.Network().Shutdown();
    const GameDataFolder& folder = m_game.Folder();
    auto document = Win32GameDocument::CreateForKind(folder.ScenarioFile(), 1, {folder.Path(), {}, {}});
    CKepDatabase& database = document->GetScenarioDatabase();
    FirstObjectOf<ScenHumanPlayer>(database)->SetCommand(FirstObjectOf<ScenCommand>(database));
    document->StartSinglePlayer(false);
    document->SetGameSpeed(4);
    for (int i = 0; i < 50; ++i) {
        KSObserver::DrainQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    document.reset();
    EXPECT_EQ(ScenarioDocument::GetCurrent(), nullptr);
}

TEST(GameDocumentStartTest, AScenarioWithoutHumanPlayersCannotStart) {
    GameDataFolder folder;
    auto document = Win32GameDocument::Create(folder.ScenarioFile(), {folder.Path(), {}, {}});
    try {
        document->StartSinglePlayer(false);
        FAIL();
    } catch (const GameStartupException& failure) {
        EXPECT_STREQ(failure.what(), "No human players found, can't start the game!");
    }
    EXPECT_FALSE(document->IsRunning());
}

} // namespace

namespace {

// Sending orders hands the network a copy of the changed tasks with every id, and clears the marks.
TEST_F(GameDocumentPlayTest, SendingOrdersQueuesTheChangedTasksWithEveryId) {
    Win32GameDocument& document = Document();
    document.BindLocalPlayer(&m_game.Player());
    GamePlan& plan = document.GetGamePlan();
    CKepPtr<ScenForceGroup> forces = new ScenForceGroup;
    forces->SetSubjectFromForce(*document.GetLocalSide());
    plan.PruneTasks(forces.Get());
    const auto& units = document.GetLocalSide()->GetTopForce()->GetSubUnits();
    GameTask* changed = plan.NewTaskForForces(kTaskMove, {1000, 1000}, {units[0].Get()}, -1);
    GameTask* unchanged = plan.NewTaskForForces(kTaskDefend, {2000, 2000}, {units[1].Get()}, -1);
    unchanged->ClearModified();
    document.SendOrders();
    EXPECT_FALSE(changed->IsModified());

    CPtr<GNMessage> action = m_game.Network().PopInboundAction();
    auto* orders = dynamic_cast<GNSendOrdersAction*>(action.Get());
    ASSERT_NE(orders, nullptr);
    // The copy was read as a connection's reader reads a frame: with the game stepping meanwhile, it
    // looked nothing up in the game's database.
    EXPECT_EQ(orders->GetPlayer(), nullptr);
    ASSERT_EQ(orders->GetPlan().GetGameTaskCount(), 1);
    EXPECT_EQ(orders->GetPlan().GetGameTask(0).GetForce(), nullptr);
    // Relayed before it is resolved, as the host relays a joining machine's orders, it still names
    // the same player and forces.
    const CPtr<NetMessage> relayed = CopyMessageThroughMemory(*orders);
    for (auto* copy : {orders, &dynamic_cast<GNSendOrdersAction&>(*relayed)}) {
        copy->ResolveReferences(document.GetScenarioDatabase());
        EXPECT_EQ(copy->GetPlayer(), document.GetLocalPlayer());
        ASSERT_EQ(copy->GetPlan().GetGameTaskCount(), 1);
        EXPECT_EQ(copy->GetPlan().GetGameTask(0).GetTaskId(), changed->GetTaskId());
        EXPECT_EQ(copy->GetPlan().GetGameTask(0).GetForce(), units[0].Get());
        EXPECT_EQ(copy->GetPlan().GetTaskIds(),
                  (std::vector<int32_t>{changed->GetTaskId(), unchanged->GetTaskId()}));
    }
}

// Orders queued for the game event thread that it never ran, as orders sent after the game's end are:
// they tell whether the scenario their plan refers into was still open when they went.
class UnrunOrders : public GNSendOrdersAction {
public:
    explicit UnrunOrders(bool& scenarioOpenAtTheEnd) : m_scenarioOpenAtTheEnd(scenarioOpenAtTheEnd) {}
    ~UnrunOrders() override { m_scenarioOpenAtTheEnd = ScenarioDocument::GetCurrent() != nullptr; }

private:
    bool& m_scenarioOpenAtTheEnd;
};

TEST_F(GameDocumentPlayTest, OrdersTheGameNeverRanGoBeforeTheScenarioWhenTheGameIsLeft) {
    Win32GameDocument& document = Document();
    document.BindLocalPlayer(&m_game.Player());
    const auto& units = document.GetLocalSide()->GetTopForce()->GetSubUnits();
    document.GetGamePlan().NewTaskForForces(kTaskMove, {1000, 1000}, {units[0].Get()}, -1);
    bool scenarioOpenAtTheEnd = false;
    CPtr<UnrunOrders> orders = new UnrunOrders(scenarioOpenAtTheEnd);
    orders->SetPlan(document.GetGamePlan());
    m_game.Network().QueueInboundAction(orders.Get());
    orders = nullptr;
    m_game.Network().Shutdown();
    EXPECT_TRUE(scenarioOpenAtTheEnd);
}

} // namespace

namespace {

// A game that starts gives the palette its command and player and builds the scene: the local
// side's handlers as side 0, its enemy's as side 2.
TEST_F(GameDocumentPlayTest, StartingAGameTellsThePaletteAndBuildsTheScene) {
    Win32GameDocument& document = Document();
    RecordingPalette palette;
    document.StartSinglePlayer(false);
    EXPECT_EQ(palette.GetCommand(), document.GetLocalCommand());
    EXPECT_EQ(palette.GetPlayer(), document.GetLocalPlayer());
    EXPECT_NE(document.GetGameTaskHandler(), nullptr);
    ScenSide* local = document.GetLocalSide();
    ASSERT_NE(local->GetForceAnimHandler(), nullptr);
    EXPECT_EQ(local->GetForceAnimHandler()->GetSideNumber(), 0);
    EXPECT_EQ(&local->GetEnemyAnimHandler()->GetSide(), local);
    ASSERT_NE(local->GetEnemySide()->GetForceAnimHandler(), nullptr);
    EXPECT_EQ(local->GetEnemySide()->GetForceAnimHandler()->GetSideNumber(), 2);
    EXPECT_TRUE(document.StopGame());
}

// Tool views are redrawn on each change only while the game stands still; running, the refresh
// tick redraws them.
TEST_F(GameDocumentPlayTest, ChangesRedrawTheViewsOnlyWhileTheGameIsPaused) {
    Win32GameDocument& document = Document();
    CountingToolView view;
    document.StartSinglePlayer(false);
    document.SetGameSpeed(4);
    document.SetShowAllPlans(true);
    GameTask* task = document.GetGamePlan().NewTask(kTaskMove, {1000, 1000});
    task->NotifyChanged();
    ToolSelectable force;
    ToolSelections::Instance().Select({&force, 4});
    ToolSelections::NotifyChanged();
    EXPECT_EQ(view.redraws, 0);
    view.ReceiveNotification(ToolView::kRefreshTick, nullptr);
    EXPECT_EQ(view.redraws, 1);
    view.redraws = 0;

    document.TogglePause();
    document.SetShowAllPlans(false);
    task->NotifyChanged();
    EXPECT_EQ(view.redraws, 2);
    EXPECT_TRUE(document.StopGame());
}

// A game task whose force has already passed its first point loses it at the next rebuild, and the
// order counts no more changed by the player than it did.
TEST_F(GameDocumentPlayTest, PointsTheForceHasPassedLeaveTheOrderWithoutCountingAsAChange) {
    ScenTask* running = nullptr;
    GameTask* task = BindWithRunningMove(running);
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(task->GetAnimation()->GetWayPoints().size(), 3u);
    CKepVector<KSPoint<int32_t>> ahead;
    ahead.push_back({2000, 1000});
    ahead.push_back({3000, 1000});
    running->SetPoints(ahead);
    task->ClearModified();
    task->SetModified(GameTask::kSetting);

    Document().GetGameTaskHandler()->UpdateTasks();
    EXPECT_EQ(task->GetWayPointCount(), 2);
    EXPECT_EQ(task->GetWayPoint(0), KSPoint<int32_t>(2000, 1000));
    EXPECT_EQ(task->GetModificationLevel(), GameTask::kSetting);
    EXPECT_TRUE(task->IsModified());
    EXPECT_EQ(task->GetAnimation()->GetWayPoints().size(), 2u);
}

// The objectives shown follow the player's plan at every minute: a task his side scores appears,
// and goes when it leaves the plan.
TEST_F(GameDocumentPlayTest, ObjectiveTasksFollowThePlayersPlanEachMinute) {
    ScenTask* running = nullptr;
    BindWithRunningMove(running);
    ASSERT_NE(running, nullptr);
    GameAnimGameTaskHandler& handler = *Document().GetGameTaskHandler();
    handler.MinuteDone();
    EXPECT_TRUE(handler.GetPlanTasks().empty());

    auto* condition = new ScenVictoryCondition;
    Document().GetScenarioDatabase().Add(condition);
    condition->SetTask(running);
    condition->SetPointsPerMinute(2);
    Document().GetLocalSide()->AddVictoryCondition(condition);
    handler.MinuteDone();
    ASSERT_EQ(handler.GetPlanTasks().size(), 1u);
    const GameAnimTask& shown = *handler.GetPlanTasks().front();
    EXPECT_EQ(shown.GetScenTask(), running);
    EXPECT_EQ(shown.GetDisplayKind(), GameAnimTask::kPlanTaskKind);
    EXPECT_EQ(shown.GetWayPoints().size(), static_cast<size_t>(running->GetPointCount()));

    m_game.Player().GetPlayerPlan()->RemoveTask(running);
    handler.MinuteDone();
    EXPECT_TRUE(handler.GetPlanTasks().empty());
    Document().GetLocalSide()->RemoveVictoryCondition(condition);
}

// The plan's tasks each keep one drawing while they live; a copy of the plan on its way to the game
// is not drawn, and reverting the orders clears the selections.
TEST_F(GameDocumentPlayTest, TheTaskHandlerDrawsEachTaskOfThePlanWhileItLives) {
    Win32GameDocument& document = Document();
    document.BindLocalPlayer(&m_game.Player());
    document.BuildAnimations();
    const GameAnimGameTaskHandler& handler = *document.GetGameTaskHandler();
    GamePlan& plan = document.GetGamePlan();
    GameTask* kept = plan.NewTask(kTaskMove, {1000, 1000});
    GameTask* deleted = plan.NewTask(kTaskDefend, {2000, 2000});
    ASSERT_EQ(handler.GetGameTasks().size(), 2u);
    ASSERT_NE(kept->GetAnimation(), nullptr);
    EXPECT_EQ(kept->GetAnimation()->GetGameTask(), kept);
    NotificationLog refreshes(*kept->GetAnimation());

    plan.DeleteTask(deleted);
    ASSERT_EQ(handler.GetGameTasks().size(), 1u);
    EXPECT_EQ(handler.GetGameTasks().front()->GetGameTask(), kept);
    EXPECT_EQ(refreshes.Codes(), (std::vector<int32_t>{GameAnimTask::kRefreshed, GameAnimTask::kRefreshed}));

    GamePlan copy;
    plan.CopyChangesTo(copy);
    EXPECT_EQ(handler.GetGameTasks().size(), 1u);

    ToolSelectable selected;
    ToolSelections::Instance().Select({&selected, 4});
    document.RevertOrders();
    EXPECT_FALSE(selected.IsSelected());
    EXPECT_TRUE(handler.GetGameTasks().empty());
}

} // namespace

namespace {

class RecordingWindowFactory : public WindowFactory {
public:
    bool RunEndGameDialog(const std::string& title, const std::string&, int32_t resultLevel, bool axis,
                          const std::array<EndGameResult, 2>& results) override {
        shownTitle = title;
        shownLevel = resultLevel;
        shownAxis = axis;
        shownResults = results;
        return true;
    }

    std::string shownTitle;
    int32_t shownLevel = -1;
    bool shownAxis = false;
    std::array<EndGameResult, 2> shownResults;
};

// Nothing before the local player is bound; without a window factory nothing is shown and the
// game is left; with one, it shows the local side's letter and level and both sides' results in
// the scenario's order.
TEST_F(GameDocumentPlayTest, TheEndOfGameGoesToTheWindowFactoryWhenThereIsOne) {
    Win32GameDocument& document = Document();
    NotificationLog log(document);
    EXPECT_FALSE(document.ShowEndOfGame());
    document.BindLocalPlayer(&m_game.Player());
    EXPECT_FALSE(document.ShowEndOfGame());
    EXPECT_EQ(log.Codes(), std::vector<int32_t>{GameDocument::kEndOfGameShown});

    RecordingWindowFactory factory;
    EXPECT_TRUE(document.ShowEndOfGame());
    const ScenSide& local = *document.GetLocalSide();
    std::string letter;
    std::string signature;
    local.GetEndGameLetter(letter, signature);
    EXPECT_EQ(factory.shownTitle, letter);
    EXPECT_EQ(factory.shownLevel, local.GetResultLevel());
    EXPECT_EQ(factory.shownAxis, !local.IsNotAxis());
    const auto& sides = document.GetScenario()->GetSides();
    ASSERT_EQ(sides.size(), 2u);
    EndGameResult expected;
    sides[1]->FillEndGameResult(expected);
    EXPECT_EQ(factory.shownResults[1].sideName, expected.sideName);
    EXPECT_EQ(factory.shownResults[1].victoryPercent, expected.victoryPercent);
}

// The icon services the game asks of the local side's handlers, in order, each with what the test
// notes of the moment it was asked.
struct IconServiceLog {
    void Record(const std::string& call) { calls.push_back(note ? call + note() : call); }

    std::vector<std::string> calls;
    std::function<std::string()> note;
};

class RecordingOwnIcons : public GameAnimRealForceHandler {
public:
    RecordingOwnIcons(ScenSide& side, IconServiceLog& log) : GameAnimRealForceHandler(side, 0), m_log(log) {}
    void Relink() override { m_log.Record("Relink"); }
    void UpdateAll(bool) override { m_log.Record("UpdateAll"); }

private:
    IconServiceLog& m_log;
};

class RecordingEnemyIcons : public GameAnimEnemyForceHandler {
public:
    RecordingEnemyIcons(ScenSide& side, IconServiceLog& log)
        : GameAnimEnemyForceHandler(side, 0), m_log(log) {}
    void RevealAll() override { m_log.Record("RevealAll"); }

private:
    IconServiceLog& m_log;
};

// Recording handlers as the local side's icons while it lives; the own icons belong to the animation
// manager, which gives them their passes.
struct RecordingLocalIcons {
    explicit RecordingLocalIcons(ScenSide& localSide)
        : side(localSide), own(new RecordingOwnIcons(localSide, log)), enemy(localSide, log) {
        GameAnimManager::AddObject(own, 0);
        side.SetForceAnimHandler(own);
        side.SetEnemyAnimHandler(&enemy);
    }
    ~RecordingLocalIcons() {
        side.SetForceAnimHandler(nullptr);
        side.SetEnemyAnimHandler(nullptr);
        own->SetDead();
    }

    ScenSide& side;
    IconServiceLog log;
    RecordingOwnIcons* own;
    RecordingEnemyIcons enemy;
};

TEST_F(GameDocumentPlayTest, ChangedOrdersRelinkTheIconsAndTheEndRevealsTheEnemy) {
    Win32GameDocument& document = Document();
    document.BindLocalPlayer(&m_game.Player());
    RecordingLocalIcons icons(*document.GetLocalSide());
    document.NotifyOrdersChanged();
    document.ShowEndOfGame();
    EXPECT_EQ(icons.log.calls, (std::vector<std::string>{"Relink", "RevealAll"}));
}

// The icons are changed only between the game's steps, with the animation objects held as well: each
// change waits while the game thread holds the step lock. The sub-step's pass comes queued to the
// interface thread and relinks the icons after a plan change.
TEST_F(GameDocumentPlayTest, IconsChangeOnlyBetweenStepsWithTheAnimationsHeld) {
    Win32GameDocument& document = Document();
    document.BindLocalPlayer(&m_game.Player());
    ASSERT_EQ(ScenarioDocument::GetCurrent(), &document);
    RecordingLocalIcons icons(*document.GetLocalSide());
    const LockHeldElsewhere* game = nullptr;
    icons.log.note = [&] {
        const bool stepHeld = !FreeToAnotherThread(document.GetStepLock());
        const bool animationsHeld = !FreeToAnotherThread(GameAnimManager::Instance().GetLock());
        return std::string(game != nullptr && game->Released() ? " after the step" : " during the step") +
               (stepHeld ? ", step held" : "") + (animationsHeld ? ", animations held" : "");
    };
    const std::function<void()> changes[] = {
        [&] { document.NotifyOrdersChanged(); },
        [&] { document.ShowEndOfGame(); },
        [&] {
            icons.own->ReceiveNotification(GameAnimRealForceHandler::kOrdersOrReportsChanged, nullptr);
            GameAnimManager::Instance().ReceiveNotification(GameAnimManager::kSubStepDone, nullptr);
        },
    };
    for (const std::function<void()>& change : changes) {
        const LockHeldElsewhere step(document.GetStepLock(), std::chrono::milliseconds(50));
        game = &step;
        change();
        game = nullptr;
    }
    const std::string betweenSteps = " after the step, step held, animations held";
    EXPECT_EQ(icons.log.calls, (std::vector<std::string>{"Relink" + betweenSteps, "RevealAll" + betweenSteps,
                                                         "Relink" + betweenSteps}));
}

} // namespace

namespace {

// A move the player gives on the map travels as his orders to the simulation, and the force sets
// off towards the point within the hour, its icon gliding after it.
TEST_F(GameDocumentPlayTest, AMoveThePlayerOrdersSetsTheForceMoving) {
    Win32GameDocument& document = Document();
    m_game.Player().SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    document.StartSinglePlayer(false);
    ScenRealForce* force = FirstLocalForceOnMap(document, true);
    ASSERT_NE(force, nullptr);
    const KSPoint<int32_t> before = force->GetLocation();
    const KSPoint<int32_t> target(before.GetX() + 3000, before.GetY());
    ASSERT_NE(document.GetGamePlan().NewTaskForForces(kTaskMove, target, {force}, -1), nullptr);
    document.SendOrders();

    RunGameMinutes(document, 60);
    EXPECT_GT(force->GetLocation().GetX(), before.GetX());
    const GameAnimForce* icon = force->GetAnimationObject();
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->GetGlideEnd().GetX(), before.GetX());
    EXPECT_TRUE(document.StopGame());
}

} // namespace
