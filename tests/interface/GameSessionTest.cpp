/*
 * Plays short games through the program's own windows and checks what remains of them and how
 * questions affect their speed. One fixture leaves selections, orders, data windows, reports and a
 * sight area behind; its tests then compare windows, timers and global objects with the state
 * before the game or at a fresh start. The other fixture sets a requested speed, with or without a
 * fast run over it, and reads the effective speed before, during and after each dialog. Answers to
 * modal dialogs are queued on the driver before the command or notification that opens them, and
 * delays pass by advancing the session's clock.
 */
#include "datawindows/ForceDataWindow.h"
#include "datawindows/TaskDataWindow.h"
#include "datawindows/Win32EndGameDialog.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameSpeedManager.h"
#include "interface/RunUntilDialog.h"
#include "interface/ToolFactory.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/ToolViewReports.h"
#include "mapview/GameAnimManager.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/testing/WindowCensus.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/interface/ProgramGameFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::test::WindowCensus;

class GameSessionTest : public ProgramGameFixture {
protected:
    // The first force of the player's side with an icon on the map.
    GameAnimForce* FirstOwnIcon() const {
        // A force of the player's side may have no icon and is then skipped. The result is null
        // when none has one, so callers check it before clicking.
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document()->GetScenarioDatabase()))
            if (force->GetSide() == Document()->GetLocalSide() && force->GetAnimationObject())
                return force->GetAnimationObject();
        return nullptr;
    }
    std::size_t AnimationObjectCount() const { return GameAnimManager::Instance().GetObjects().size(); }
    // Looks at every slot of the ring, including reports the player has put away, which the report
    // iterator no longer lists.
    static int ReportsWithText() {
        int count = 0;
        for (int32_t index = 0; index < ToolViewReports::kEntryCount; ++index)
            count += ToolViewReports::Instance().GetEntry(index).HasText() ? 1 : 0;
        return count;
    }
    void Advance(std::uint64_t milliseconds) {
        platform::test::MessagePump::AdvanceClock(session.Clock(), milliseconds);
    }

    // What a player leaves behind in a game: a unit selected by a click on its icon, given a move
    // to a point beside it, and its data window open, a task's data window, the run-until dialog, a
    // sight area on the map and a dozen reports in the ring.
    void PlayABit() {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement.
        GameAnimForce* icon = FirstOwnIcon();
        ASSERT_NE(icon, nullptr);
        ClickOn(*icon);
        ASSERT_EQ(ToolSelections::Instance().GetForces().size(), 1u);
        Advance(1000);
        ToolState::SetNewTaskTool(kTaskMove);
        // The goal lies 200 map units along x from the icon, at the same y; OnScreen turns the map
        // position into the screen point to click.
        const KSPoint<int32_t> beside(icon->GetPosition().GetX() + 200, icon->GetPosition().GetY());
        platform::test::InputInjector::Click(OnScreen(beside));
        // Lets the orders delay run out. Until then the order is still pending, and the checks
        // below expect it to be sent.
        Advance(1000);
        EXPECT_EQ(Document()->GetGamePlan().GetTasks().size(), 1u);
        EXPECT_FALSE(GameWindow()->IsOrdersPending()) << "sent once the orders delay was over";
        View().ShowData(*ToolSelections::Instance().GetForces().front());
        ASSERT_FALSE(Document()->GetLocalSide()->GetTasks().empty());
        TaskDataWindow::ShowForTask(Document()->GetLocalSide()->GetTasks().front().Get(), GetMainWindow());
        Advance(1000);
        GameCommand(Win32ScenarioView::kLineOfSightAreaCommand);
        platform::test::InputInjector::Click(OnScreen(icon->GetPosition()));
        Advance(1000);
        // The player puts the reports away with End and Page Down; Page Up would bring them back.
        for (int report = 0; report < ToolViewReports::kEntryCount; ++report)
            Win32GameView::AddMapMessage("Report " + std::to_string(report), 0, icon->GetPosition(), icon,
                                         KSColor());
        platform::test::InputInjector::PressKey(VK_END);
        for (int report = 0; report < ToolViewReports::kEntryCount; ++report)
            platform::test::InputInjector::PressKey(VK_NEXT);
        Pump();
        EXPECT_EQ(ToolViewReportIterator(ToolViewReports::Instance()).GetIndexes().size(), 0u);
        // The run-until dialog is not modal: the command returns and the dialog stays open, so the
        // game is left with it still on the screen.
        GameCommand(KVGameWindow::kRunUntilCommand);
        Pump();
        EXPECT_EQ(ForceDataWindow::GetOpenWindows().size(), 1u);
        EXPECT_EQ(TaskDataWindow::GetOpenWindows().size(), 1u);
        EXPECT_NE(RunUntilDialog::GetCurrent(), nullptr);
        EXPECT_FALSE(View().GetSightArea().empty());
    }
};

// The player leaves from the Game tab, or the battle ends and he ends the game in the end-of-game
// dialog once its result is stamped.
TEST_F(GameSessionTest, LeavingAGameLeavesNoWindowOrTimerOfIt) {
    // Taken once, before the first game. Both rounds are compared with it, so something left by
    // the first round is not accepted as normal in the second.
    const WindowCensus atStart = WindowCensus::Take();
    for (const bool battleEnds : {false, true}) {
        StartNewGame();
        ASSERT_NE(GameWindow(), nullptr);
        PlayABit();
        if (battleEnds) {
            std::string caption;
            driver.Then([this, &caption](HWND dialog) {
                caption = ModalDialogDriver::Caption(dialog);
                // The dialog takes OK as the end of the game only after the stamp delay, so the
                // clock is moved on before the answer is sent.
                session.Clock().Advance(Win32EndGameDialog::kStampDelay);
                SendMessage(dialog, WM_COMMAND, IDOK, 0);
            });
            // Announces the end of the battle directly, without playing the scenario to its end.
            Document()->Notify(ScenScenario::kGameEnded, nullptr);
            Pump();
            EXPECT_EQ(caption, "End of Game");
        } else {
            LeaveGame();
        }
        ASSERT_NE(controller->GetStartWindow(), nullptr) << battleEnds;
        EXPECT_EQ(controller->GetGameWindow(), nullptr);
        EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen(
            std::string(CORVANE_SCREENSHOT_DIR) +
            (battleEnds ? "/start_after_the_battle.png" : "/start_after_leaving.png")));
        const WindowCensus afterLeaving = WindowCensus::Take();
        EXPECT_TRUE(afterLeaving == atStart) << "at the start:\n"
                                             << Describe(atStart) << "after leaving:\n"
                                             << Describe(afterLeaving);
        EXPECT_TRUE(ForceDataWindow::GetOpenWindows().empty());
        EXPECT_TRUE(TaskDataWindow::GetOpenWindows().empty());
        EXPECT_EQ(RunUntilDialog::GetCurrent(), nullptr);
        EXPECT_EQ(ToolView::GetMain(), nullptr);
        EXPECT_EQ(controller->GetNetwork(), nullptr);
        EXPECT_EQ(GNNetwork::GetCurrent(), nullptr);
        EXPECT_EQ(ScenarioDocument::GetCurrent(), nullptr);
    }
}

TEST_F(GameSessionTest, ASecondGameInTheSameProgramSeesNothingOfTheFirst) {
    StartNewGame();
    ASSERT_NE(GameWindow(), nullptr);
    // Counted before anything is played, so it is the number a fresh game has; the second game
    // must come to the same one.
    const std::size_t objectsAtFirstStart = AnimationObjectCount();
    const int32_t speedAtFirstStart = Document()->GetGameSpeed();
    PlayABit();
    Document()->SetGameSpeed(3);
    LeaveGame();

    StartNewGame();
    ASSERT_NE(GameWindow(), nullptr);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen(CORVANE_SCREENSHOT_DIR "/second_game.png"));
    Win32GameDocument* second = Document();
    // The global pointers must lead to the second game's objects; being non-null would not rule
    // out the first game's.
    EXPECT_EQ(GNNetwork::GetCurrent(), controller->GetNetwork());
    EXPECT_EQ(ScenarioDocument::GetCurrent(), second);
    EXPECT_EQ(ToolView::GetMain(), &View());
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolArrow);
    EXPECT_TRUE(ToolSelections::Instance().GetForces().empty());
    EXPECT_TRUE(ToolSelections::Instance().GetWayPoints().empty());
    EXPECT_EQ(ToolSelections::Instance().GetPathDisplay(), nullptr);
    EXPECT_TRUE(second->GetGamePlan().GetTasks().empty());
    EXPECT_EQ(AnimationObjectCount(), objectsAtFirstStart);
    EXPECT_TRUE(View().GetSightArea().empty());
    EXPECT_TRUE(View().GetSightLines().empty());
    // -1 is the newest index of an empty ring.
    EXPECT_EQ(ToolViewReports::Instance().GetNewest(), -1);
    EXPECT_EQ(ReportsWithText(), 0) << "no report of the first battle can be stepped back to";
    EXPECT_EQ(second->GetGameSpeed(), speedAtFirstStart);
    EXPECT_EQ(RunUntilDialog::GetCurrent(), nullptr);
    EXPECT_TRUE(ForceDataWindow::GetOpenWindows().empty());
}

// Notes whether the in-game window was still there when the game's document went.
class DocumentEndWatch : public KSObserver {
public:
    explicit DocumentEndWatch(HWND gameWindow) : m_gameWindow(gameWindow) {}
    // Acts only on the notice that the document is going away. It asks by window handle, which can
    // still be tested once the window is destroyed.
    void ReceiveNotification(int32_t code, void*) override {
        if (code == kSubjectGoingAway)
            gameWindowLeft = IsWindow(m_gameWindow) != FALSE;
    }

    bool gameWindowLeft = false;

private:
    HWND m_gameWindow;
};

// The program may end with a game on the screen: its windows, which show the game, go first.
TEST_F(GameSessionTest, TheProgramEndingDuringAGameClosesItsWindowsBeforeTheGame) {
    StartNewGame();
    ASSERT_NE(GameWindow(), nullptr);
    // The handle is taken while the window exists. The watch is a local of the test, so it
    // outlives the document that EndProgram ends.
    DocumentEndWatch watch(GameWindow()->GetSafeHwnd());
    Document()->Attach(&watch);
    EndProgram();
    EXPECT_FALSE(watch.gameWindowLeft);
}

// Each question the game asks pauses it while open and gives back the speed in effect before,
// a run-fast-until included; the about box leaves the game alone.
class ModalStepSpeedTest : public ProgramGameFixture {
protected:
    struct Step {
        const char* name;
        UINT command;
        // The answer that returns the player to the game.
        int button;
        bool pauses;
    };
    struct Speeds {
        // The speed set on the document; a fast run overrides it in effect without changing it.
        int32_t requested;
        bool runFast;
    };

    // Run fast until three hours on, through the run-until dialog's "Run Now".
    void RunFastForThreeHours() {
        GameCommand(KVGameWindow::kRunUntilCommand);
        const HWND dialog = RunUntilDialog::GetCurrent()->m_hWnd;
        // Each press moves the end time on by one hour.
        for (int hour = 0; hour < 3; ++hour)
            ModalDialogDriver::Press(dialog, RunUntilDialog::kPlusHour);
        ModalDialogDriver::Press(dialog, RunUntilDialog::kRunNow);
        // The dialog stays open after "Run Now"; closing it with Cancel does not stop the run.
        ModalDialogDriver::Press(dialog, IDCANCEL);
        Pump();
    }
    void SetSpeeds(const Speeds& speeds) {
        Document()->SetGameSpeed(speeds.requested);
        if (speeds.runFast)
            RunFastForThreeHours();
    }
};

TEST_F(ModalStepSpeedTest, EveryQuestionPausesTheGameAndGivesBackTheSpeedInEffect) {
    StartNewGame();
    ASSERT_NE(GameWindow(), nullptr);
    const Step steps[] = {
        {"quit question", KVGameWindow::kCloseCommand, IDNO, true},
        {"end-game confirmation", KVGameWindow::kLeaveGameCommand, IDCANCEL, true},
        {"surrender", KVGameWindow::kSurrenderCommand, IDCANCEL, true},
        {"load game", KVGameWindow::kLoadGameCommand, IDCANCEL, true},
        {"save game", KVGameWindow::kSaveGameCommand, IDCANCEL, true},
        {"about box", KVGameWindow::kAboutCommand, IDOK, false},
    };
    // The pairs tell the effective speed from the requested one. With 0 requested and a fast run
    // under way, giving back only the requested speed would leave the game standing still.
    for (const Speeds speeds : {Speeds{2, false}, Speeds{0, true}, Speeds{1, true}}) {
        for (const Step& step : steps) {
            // Set anew for each question, so that one which gives back a wrong speed does not
            // spoil the next.
            SetSpeeds(speeds);
            const int32_t before = Document()->GetEffectiveSpeed();
            // Stays -1 if no dialog comes up, which matches neither the paused speed nor the one
            // before.
            int32_t whileAsked = -1;
            driver.Then([&](HWND dialog) {
                whileAsked = Document()->GetEffectiveSpeed();
                SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(step.button), 0);
            });
            GameCommand(step.command);
            Pump();
            ASSERT_NE(GameWindow(), nullptr) << step.name;
            EXPECT_EQ(whileAsked, step.pauses ? 0 : before)
                << step.name << ", requested " << speeds.requested;
            EXPECT_EQ(Document()->GetEffectiveSpeed(), before)
                << step.name << ", requested " << speeds.requested
                << (speeds.runFast ? ", running fast" : "");
            EXPECT_EQ(Document()->GetGameSpeed(), speeds.requested) << step.name;
        }
    }
    // The last pair requested 1 with a fast run, so the fast run has outlasted all its questions.
    EXPECT_EQ(Document()->GetEffectiveSpeed(), GameSpeedManager::kFastest);
}

} // namespace
