#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "datawindows/Win32EndGameDialog.h"
#include "foundation/KSDuration.h"
#include "foundation/ThreadResource.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVGameWindow.h"
#include "interface/RunUntilDialog.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/frontend/KVAboutBox.h"
#include "interface/sidebar/KVGameSpeedControl.h"
#include "interface/sidebar/KVGameTab.h"
#include "interface/sidebar/KVOrdersTab.h"
#include "interface/sidebar/KVSideBar.h"
#include "interface/sidebar/KVToolButton.h"
#include "interface/sidebar/KVToolPalette.h"
#include "mapview/GameAnimForce.h"
#include "mapview/Win32GameView.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/SinglePlayerSetupDialog.h"
#include "platform/window/CommonDialogs.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenPlayerPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/VictoryLevel.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/WholeGameFixture.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGTabControl.h"

#include <gtest/gtest.h>

namespace {

class WholeGameTest : public WholeGameFixture {
protected:
    // The intro, shown a while, ended by a click; the start window.
    void IntroSteps() {
        Step intro{"intro", {}, [] { return Controller() && Controller()->GetIntroWindow(); }, {}};
        intro.endsWhilePainting = true;
        Then(intro);
        // Its timeline starts at its first paint, which the first wait lets come.
        Step shown{"intro_pictures", [] { return Wait(10) + Wait(6000); }, {}, {}};
        shown.endsWhilePainting = true;
        Then(shown);
        Then({"start_window",
              [] {
                  return Click({320, 240}) + Wait(300);
              },
              {},
              [] {
                  ASSERT_NE(Controller(), nullptr);
                  EXPECT_EQ(Controller()->GetIntroWindow(), nullptr);
                  EXPECT_NE(Controller()->GetStartWindow(), nullptr);
              }});
    }
    // From the start window to the battle of the fixture scenario.
    void NewGameSteps() {
        Then({"select_scenario",
              [] { return Click(StartButton(StartupWindow::kNew)) + Wait(300); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "Select Scenario"); }});
        Then({"select_scenario_fixture",
              [] { return Click(ControlPoint(GNScenarioSelectionDialog::kScenarioListId, 10, 5)); },
              {},
              {}});
        Then({"new_game_options",
              [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "New Game Options"); }});
        Then({"in_game",
              [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              {},
              [] {
                  ASSERT_NE(Controller(), nullptr);
                  EXPECT_NE(Controller()->GetGameWindow(), nullptr);
                  ASSERT_NE(GameDocument(), nullptr);
                  EXPECT_EQ(GameDocument()->GetScenario()->GetName(), "Fixture");
              }});
    }
};

// The screen point of a drawn control's centre.
POINT CentreOfControl(WGControl* control) {
    if (control == nullptr) {
        ADD_FAILURE() << "no control";
        return {0, 0};
    }
    const CPoint corner = control->GetPositionInScreen();
    return {corner.x + control->GetControlSize().cx / 2, corner.y + control->GetControlSize().cy / 2};
}

KVSideBar* SideBar() {
    KVGameWindow* window =
        CGameControl::GetInstance() ? CGameControl::GetInstance()->GetGameWindow() : nullptr;
    return window ? window->GetSideBar() : nullptr;
}

Win32GameView* GameView() {
    KVGameWindow* window =
        CGameControl::GetInstance() ? CGameControl::GetInstance()->GetGameWindow() : nullptr;
    return window ? window->GetGameView() : nullptr;
}

// The screen point of a map point in the game view.
POINT OnScreen(const KSPoint<int32_t>& mapPoint) {
    CPoint point = GameView()->MapToClient(mapPoint);
    GameView()->ClientToScreen(&point);
    return {point.x, point.y};
}

// The map point a click at the screen point gives.
KSPoint<int32_t> MapPointAt(POINT screen) {
    CPoint client(screen.x, screen.y);
    GameView()->ScreenToClient(&client);
    const CPoint origin = GameView()->GetMapOrigin();
    const int16_t shift = GameView()->GetZoomShift();
    return {(client.x - origin.x) << shift, (client.y - origin.y) << shift};
}

ScenRealForce* SelectedForce() {
    const auto& forces = ToolSelections::Instance().GetForces();
    if (forces.size() != 1)
        return nullptr;
    const auto* held = dynamic_cast<const ToolSelectedForce*>(forces.front().Get());
    return held ? dynamic_cast<ScenRealForce*>(&held->GetForce()->GetForce()) : nullptr;
}

// Quit from the start window ends the program with 0 and no window left; the survey program is
// started at the end exactly while the survey has not been sent.
class WholeGameSurveyTest : public WholeGameTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeGameSurveyTest, QuitFromTheStartWindowEndsEverythingAndStartsTheSurveyUnlessSent) {
    const int sent = GetParam();
    application.WriteProfileInt("Feedback", "Sent", sent);
    pictureFolder.reset();
    IntroSteps();
    Then({"quit", [] { return Click(StartButton(StartupWindow::kQuit)); }, {}, {}});
    EXPECT_EQ(RunProgram("/resolution 800x600"), 0);
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_EQ(TopLevelWindows(), std::vector<std::string>{});
    EXPECT_EQ(programsRun.size(), sent == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(SentOrNot, WholeGameSurveyTest, ::testing::Values(0, 1));

// The first game's steps: an order given with the mouse reaches the simulation, the speed buttons
// set the speed, and the battle run to its end shows its result; then back at the start window.
class WholeGameBattleTest : public WholeGameTest {
protected:
    // An own force on the map that moves on its feet.
    static ScenRealForce* OwnMarchingForce() {
        Win32GameDocument* document = GameDocument();
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(document->GetScenarioDatabase())) {
            const EstabForce* type = force->GetEstabForce();
            if (force->GetSide() == document->GetLocalSide() && force->IsOnMap() &&
                force->GetAnimationObject() && type != nullptr &&
                type->GetFigures().movementClass != kMovementWheeled)
                return force;
        }
        ADD_FAILURE() << "no own force on the map";
        return nullptr;
    }
    // The scenario's task of the player's plan made from the game task, read between steps.
    static bool TaskEndsAt(int32_t gameTaskId, const KSPoint<int32_t>& point) {
        Win32GameDocument* document = GameDocument();
        ThreadResourceLock lock(document->GetStepLock());
        ScenPlayerPlan* plan = document->GetLocalPlayer()->GetPlayerPlan();
        const ScenTask* task = plan ? plan->FindTaskByGameTaskId(gameTaskId) : nullptr;
        return task != nullptr && task->GetLocation() == point;
    }

    void OrderSteps() {
        Then({"unit_selected",
              [] { return Click(OnScreen(OwnMarchingForce()->GetLocation())) + Wait(300); },
              {},
              [] {
                  ScenRealForce* selected = SelectedForce();
                  ASSERT_NE(selected, nullptr) << "one force selected";
                  EXPECT_EQ(selected->GetSide(), GameDocument()->GetLocalSide());
              }});
        Then({"move_task_button",
              [] {
                  return Click(
                      CentreOfControl(SideBar()->GetToolPalette()->GetOrdersTab()->GetTaskButton(0)));
              },
              {},
              [] { EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolNewTask); }});
        Then({"order_on_map",
              [this] {
                  const POINT from = OnScreen(SelectedForce()->GetLocation());
                  target = {from.x + 40, from.y + 10};
                  return Click(target);
              },
              {},
              [this] {
                  GameTask* task = GameDocument()->GetGamePlan().FindTaskForForce(SelectedForce());
                  ASSERT_NE(task, nullptr);
                  EXPECT_EQ(task->GetType(), kTaskMove);
                  EXPECT_EQ(task->GetLocation(), MapPointAt(target));
                  gameTaskId = task->GetTaskId();
              }});
        Then({"orders_sent",
              [] { return Wait(600); },
              [this] { return TaskEndsAt(gameTaskId, MapPointAt(target)); },
              {}});
    }

    void SpeedSteps() {
        for (const int speed : {1, 3, 0, 2}) {
            Then({"speed_" + std::to_string(speed),
                  [speed] { return Click(CentreOfControl(SideBar()->GetGameSpeed()->GetButton(speed))); },
                  [speed] { return GameDocument()->GetEffectiveSpeed() == speed; },
                  {}});
        }
    }

    void RunToTheEndSteps() {
        Then({"developer_menu", [] { return Key("VK_F12"); }, {}, {}});
        Then({"run_until",
              [] { return Key("u"); },
              {},
              [] { EXPECT_NE(RunUntilDialog::GetCurrent(), nullptr); }});
        Then({"run_until_end_typed",
              [] {
                  const std::string end = GameDocument()->GetScenario()->GetEndTime().GetText();
                  const HWND dialog = RunUntilDialog::GetCurrent()->GetSafeHwnd();
                  std::string script =
                      Click(CentreOf(GetDlgItem(dialog, RunUntilDialog::kTimeField))) + Key("VK_END");
                  for (int erased = 0; erased < 40; ++erased)
                      script += "key VK_BACK\n";
                  return script + "text " + end + "\nidle\n";
              },
              {},
              [] { EXPECT_TRUE(RunUntilDialog::GetCurrent()->IsValid()); }});
        Then({"run_until_ok",
              [] { return Click(CentreOf(GetDlgItem(GetActiveWindow(), IDOK))); },
              [] { return GameDocument()->GetEffectiveSpeed() == 4; },
              {}});
        Step end{"end_of_game",
                 {},
                 [] { return dynamic_cast<Win32EndGameDialog*>(ActiveDialog()) != nullptr; },
                 {}};
        end.timeout = std::chrono::seconds(300);
        Then(end);
        Then({"end_of_game_stamped",
              [] { return Wait(1100); },
              {},
              [] {
                  WGDialog* dialog = ActiveDialog();
                  std::size_t index = 0;
                  for (const auto& side : GameDocument()->GetScenario()->GetSides()) {
                      EndGameResult result;
                      side->FillEndGameResult(result);
                      EXPECT_EQ(dialog->GetControl(Win32EndGameDialog::kLevelIds[index])
                                    ->GetControlText()
                                    .GetString(),
                                result.resultText);
                      EXPECT_EQ(dialog->GetControl(Win32EndGameDialog::kPointsIds[index])
                                    ->GetControlText()
                                    .GetString(),
                                Win32EndGameDialog::VictoryPointsText(result.victoryPercent));
                      ++index;
                  }
                  EXPECT_EQ(index, 2u);
              }});
        Then({"back_at_the_start", [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              [] { return Controller()->GetStartWindow() != nullptr; },
              [] {
                  EXPECT_EQ(Controller()->GetGameWindow(), nullptr);
                  EXPECT_EQ(GameDocument(), nullptr);
                  EXPECT_EQ(RunUntilDialog::GetCurrent(), nullptr);
              }});
    }

    POINT target{0, 0};
    int32_t gameTaskId = -1;
};

// The second game of the same run: played a few minutes, saved from the Game tab, left, loaded again
// at the minute it was saved; the about box, a surrender offered; the program quit through its
// question, every window gone and the survey started.
class WholeGameSecondGameTest : public WholeGameBattleTest {
protected:
    WholeGameSecondGameTest() {
        if (!std::filesystem::exists(savedGames))
            madeSavedGames = std::filesystem::create_directories(savedGames);
    }
    ~WholeGameSecondGameTest() override {
        if (!offered.empty())
            std::filesystem::remove(savedGames / offered);
        if (madeSavedGames)
            std::filesystem::remove(savedGames);
    }

    static KSDateTime GameTime() {
        ThreadResourceLock lock(GameDocument()->GetStepLock());
        return GameDocument()->GetScenario()->GetCurrentTime();
    }
    static POINT GameTabButton(UINT id) {
        return CentreOfControl(SideBar()->GetToolPalette()->GetGameTab()->GetButton(id));
    }
    // The Game tab is the last of the palette's tabs.
    static std::string ClickGameTab() {
        WGTabControl* tabs = SideBar()->GetToolPalette()->GetTabControl();
        const CPoint corner = tabs->GetPositionInScreen();
        return Click({corner.x + tabs->GetControlSize().cx - 18, corner.y + 8});
    }
    static std::string ReplaceText(HWND field, const std::string& text) {
        std::string script = Click(CentreOf(field)) + Key("VK_END");
        for (int erased = 0; erased < 40; ++erased)
            script += "key VK_BACK\n";
        return script + "text " + text + "\nidle\n";
    }

    void PlayAndSaveSteps() {
        Then({"second_game_running",
              [] { return Click(CentreOfControl(SideBar()->GetGameSpeed()->GetButton(3))); },
              [this] {
                  if (!started)
                      started = GameTime();
                  return GameTime() >= *started + KSDuration(5);
              },
              {}});
        Then({"second_game_paused",
              [] { return Click(CentreOfControl(SideBar()->GetGameSpeed()->GetButton(0))); },
              [] { return GameDocument()->GetEffectiveSpeed() == 0; }, [this] { saved = GameTime(); }});
        Then({"game_tab",
              [] { return ClickGameTab(); },
              {},
              [] { EXPECT_EQ(SideBar()->GetToolPalette()->GetTabControl()->GetActiveTab(), 3); }});
        Then({"save_game",
              [] { return Click(GameTabButton(KVGameTab::kSaveGameId)) + Wait(100); },
              {},
              [this] {
                  EXPECT_EQ(ActiveCaption(), "Save Game");
                  offered = ModalDialogDriver::ItemText(GetActiveWindow(), edt1);
                  EXPECT_EQ(offered, "Fixture 1.crg");
              }});
        Then({"saved",
              [] { return Click(CentreOf(GetDlgItem(GetActiveWindow(), IDOK))) + Wait(100); },
              {},
              [this] {
                  EXPECT_TRUE(std::filesystem::exists(savedGames / offered));
                  EXPECT_TRUE(GameDocument()->IsSavedGame());
              }});
    }

    void LeaveAndLoadSteps() {
        Then({"leave_game",
              [] { return Click(GameTabButton(KVGameTab::kLeaveGameId)) + Wait(100); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "End Game"); }});
        Then({"left", [] { return Click(ControlPoint(KVEndGameConfirmationDialog::kLeaveId)) + Wait(300); },
              [] { return Controller()->GetStartWindow() != nullptr; },
              [] {
                  EXPECT_EQ(Controller()->GetGameWindow(), nullptr);
                  EXPECT_EQ(GameDocument(), nullptr);
              }});
        Then({"load_game",
              [] { return Click(StartButton(StartupWindow::kLoad)) + Wait(100); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "Choose a saved game to play"); }});
        Then({"load_game_named",
              [this] { return ReplaceText(GetDlgItem(GetActiveWindow(), edt1), offered); },
              {},
              {}});
        Then({"loaded", [] { return Click(CentreOf(GetDlgItem(GetActiveWindow(), IDOK))) + Wait(300); },
              [] { return GameDocument() != nullptr && Controller()->GetGameWindow() != nullptr; },
              [this] {
                  EXPECT_TRUE(GameDocument()->IsSavedGame());
                  EXPECT_EQ(GameTime(), saved) << "resumed at the minute it was saved";
              }});
    }

    void AboutSurrenderAndQuitSteps() {
        Then({"game_tab_again", [] { return ClickGameTab(); }, {}, {}});
        Then({"about_box",
              [] { return Click(GameTabButton(KVGameTab::kAboutId)) + Wait(500); },
              {},
              [] { EXPECT_NE(dynamic_cast<KVAboutBox*>(ActiveDialog()), nullptr); }});
        Then({"surrender_dialog",
              [] { return Key("VK_RETURN") + Click(GameTabButton(KVGameTab::kSurrenderId)); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "Surrender"); }});
        // The computer's side takes the offer at once: the game ends, and the player looks on.
        Then(
            {"surrender_offered", [] { return Click(ControlPoint(IDOK)); },
             [] { return dynamic_cast<Win32EndGameDialog*>(ActiveDialog()) != nullptr; },
             [] { EXPECT_EQ(GameDocument()->GetLocalSide()->GetSurrenderState(), ScenSide::kSurrendered); }});
        Then({"final_situation",
              [] { return Wait(1100) + Click(ControlPoint(IDCANCEL)) + Wait(300); },
              {},
              [] {
                  EXPECT_EQ(ActiveDialog(), nullptr);
                  EXPECT_NE(Controller()->GetGameWindow(), nullptr);
              }});
        // No button of the game asks to close its window; the desktop's close does.
        Then({"quit_question",
              [] {
                  Controller()->GetGameWindow()->PostMessage(WM_CLOSE);
                  return std::string("idle\n");
              },
              {},
              [] {
                  EXPECT_EQ(ModalDialogDriver::BoxText(GetActiveWindow()), "Do you really want to quit?");
              }});
        Then({"quit", [] { return Click(CentreOf(GetDlgItem(GetActiveWindow(), IDYES))); }, {}, {}});
    }

    const std::filesystem::path savedGames = std::filesystem::path(CORVANE_DATA_DIR) / "Saved Games";
    bool madeSavedGames = false;
    std::string offered;
    std::optional<KSDateTime> started;
    KSDateTime saved;
};

TEST_F(WholeGameSecondGameTest, TheBattleToItsEndThenASecondGameSavedLeftLoadedAndQuit) {
    IntroSteps();
    NewGameSteps();
    OrderSteps();
    SpeedSteps();
    RunToTheEndSteps();
    NewGameSteps();
    PlayAndSaveSteps();
    LeaveAndLoadSteps();
    AboutSurrenderAndQuitSteps();
    EXPECT_EQ(RunProgram("/resolution 800x600"), 0);
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_EQ(TopLevelWindows(), std::vector<std::string>{});
    EXPECT_EQ(programsRun.size(), 1u) << "the survey, not sent yet";
}

} // namespace
