#pragma once

// The steps of the path a player takes through the whole game, for the tests that run the program
// whole: the intro and start window, a new game of a scenario, an order given with the mouse, the
// speed buttons, Run Until to the battle's end and its result, a game played, saved, left and loaded,
// the about box, a surrender offered and the quit question. Each group of steps checks what the
// player must see on the way; a test strings the groups it needs together, with steps of its own
// between them.

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "datawindows/Win32EndGameDialog.h"
#include "foundation/KSDuration.h"
#include "foundation/ThreadResource.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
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
#include "tests/fixtures/TempDir.h"
#include "tests/interface/WholeGameFixture.h"
#include "wgui/controls/WGButtonControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGTabControl.h"

#include <filesystem>
#include <optional>
#include <string>

class WholeGamePath : public WholeGameFixture {
protected:
    // A scenario of the selection's list: its name and its row, in pixels from the list's top.
    struct Scenario {
        const char* name;
        int row;
    };
    static constexpr Scenario kFixture{"Fixture", 5};
    static constexpr Scenario kSample{"Sample", 22};

    // The program runs in a folder of its own with the built data linked in, so that the games saved
    // by tests running at the same time never meet.
    WholeGamePath() {
        for (const std::filesystem::directory_entry& entry :
             std::filesystem::directory_iterator(CORVANE_DATA_DIR))
            if (entry.path().filename() != Win32GameDocument::kSavedGamesFolder)
                std::filesystem::create_symlink(entry.path(), programFolder.Path() / entry.path().filename());
        std::filesystem::create_directory(savedGames);
        std::filesystem::current_path(programFolder.Path());
        application.SetProgramFolder(programFolder.Path());
    }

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

    // From the start window to the battle of the scenario.
    void NewGameSteps(Scenario scenario) {
        Then({"select_scenario",
              [] { return Click(StartButton(StartupWindow::kNew)) + Wait(300); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "Select Scenario"); }});
        Then({std::string("select_scenario_") + scenario.name,
              [scenario] {
                  return Click(ControlPoint(GNScenarioSelectionDialog::kScenarioListId, 10, scenario.row));
              },
              {},
              {}});
        Then({"new_game_options",
              [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              {},
              [] { EXPECT_EQ(ActiveCaption(), "New Game Options"); }});
        Then({"in_game",
              [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              {},
              [scenario] {
                  ASSERT_NE(Controller(), nullptr);
                  EXPECT_NE(Controller()->GetGameWindow(), nullptr);
                  ASSERT_NE(GameDocument(), nullptr);
                  EXPECT_EQ(GameDocument()->GetScenario()->GetName(), scenario.name);
              }});
    }

    // An own force clicked on its icon, the Move button, a click on the map: the order reaches the
    // simulation once the send-orders delay has passed.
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
                  orderPoint = {from.x + 40, from.y + 10};
                  return Click(orderPoint);
              },
              {},
              [this] {
                  GameTask* task = GameDocument()->GetGamePlan().FindTaskForForce(SelectedForce());
                  ASSERT_NE(task, nullptr);
                  EXPECT_EQ(task->GetType(), kTaskMove);
                  EXPECT_EQ(task->GetLocation(), MapPointAt(orderPoint));
                  gameTaskId = task->GetTaskId();
                  orderedForce = SelectedForce();
              }});
        Then({"orders_sent",
              [] { return Wait(600); },
              [this] { return TaskEndsAt(gameTaskId, MapPointAt(orderPoint)); },
              {}});
    }

    // Each of the speed buttons sets the game's speed. The speed is the document's, so it is read
    // while the map may still be painting the battle's fire, which a loaded machine may do for
    // minutes without a pause.
    void SpeedSteps() {
        for (const int speed : {1, 3, 0, 2}) {
            Step step{"speed_" + std::to_string(speed),
                      [speed] { return Click(CentreOfControl(SideBar()->GetGameSpeed()->GetButton(speed))); },
                      [speed] { return GameDocument()->GetEffectiveSpeed() == speed; },
                      {}};
            step.endsWhilePainting = true;
            Then(step);
        }
    }

    // F12 over the map and "Run Until" from its developer menu.
    void RunUntilDialogSteps() {
        Then({"developer_menu", [] { return Key("VK_F12"); }, {}, {}});
        Then({"run_until",
              [] { return Key("u"); },
              {},
              [] { EXPECT_NE(RunUntilDialog::GetCurrent(), nullptr); }});
    }

    // Run Until the scenario's end: the battle runs at its fastest to its end, whose dialog shows the
    // level and victory points each side gives; End Game brings back the start window, nothing of
    // the game left.
    void RunToTheEndSteps() {
        RunUntilDialogSteps();
        Then({"run_until_end_typed",
              [] {
                  const std::string end = GameDocument()->GetScenario()->GetEndTime().GetText();
                  return ReplaceText(
                      GetDlgItem(RunUntilDialog::GetCurrent()->GetSafeHwnd(), RunUntilDialog::kTimeField),
                      end);
              },
              {},
              [] { EXPECT_TRUE(RunUntilDialog::GetCurrent()->IsValid()); }});
        // A loaded machine may play the whole battle before a look finds it running: its end
        // counts as well.
        Then({"run_until_ok",
              [] { return Click(CentreOf(GetDlgItem(GetActiveWindow(), IDOK))); },
              [] {
                  return GameDocument()->GetEffectiveSpeed() == 4 ||
                         dynamic_cast<Win32EndGameDialog*>(ActiveDialog()) != nullptr;
              },
              {}});
        Step end{"end_of_game",
                 {},
                 [] { return dynamic_cast<Win32EndGameDialog*>(ActiveDialog()) != nullptr; },
                 {}};
        end.timeout = std::chrono::seconds(300);
        Then(end);
        Then({"end_of_game_stamped", [] { return Wait(1100); }, {}, [] { ExpectTheSidesResults(); }});
        Then({"back_at_the_start", [] { return Click(ControlPoint(IDOK)) + Wait(300); },
              [] { return Controller()->GetStartWindow() != nullptr; },
              [] {
                  EXPECT_EQ(Controller()->GetGameWindow(), nullptr);
                  EXPECT_EQ(GameDocument(), nullptr);
                  EXPECT_EQ(RunUntilDialog::GetCurrent(), nullptr);
              }});
    }

    // The game played a few minutes at the fastest speed, paused, and saved from the Game tab under
    // the name offered.
    void PlayAndSaveSteps() {
        Then({"game_running",
              [] { return Click(CentreOfControl(SideBar()->GetGameSpeed()->GetButton(3))); },
              [this] {
                  if (!started)
                      started = GameTime();
                  return GameTime() >= *started + KSDuration(5);
              },
              {}});
        Then({"game_paused", [] { return Click(CentreOfControl(SideBar()->GetGameSpeed()->GetButton(0))); },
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
                  EXPECT_EQ(offered, GameDocument()->GetScenario()->GetName() + " 1.crg");
              }});
        Then({"saved",
              [] { return Click(CentreOf(GetDlgItem(GetActiveWindow(), IDOK))) + Wait(100); },
              {},
              [this] {
                  EXPECT_TRUE(std::filesystem::exists(savedGames / offered));
                  EXPECT_TRUE(GameDocument()->IsSavedGame());
              }});
    }

    // The game left from the Game tab for the start window.
    void LeaveSteps() {
        Then({"game_tab_to_leave", [] { return ClickGameTab(); }, {}, {}});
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
    }

    // The game saved last loaded again from the start window, at the minute it was saved.
    void LoadSteps() {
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

    // The about box from the Game tab; a surrender offered, which the computer's side takes at once,
    // so the game ends and the player looks on; the program quit through its question.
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

    // The program's parts in a game.
    static KVSideBar* SideBar() {
        KVGameWindow* window = Controller() ? Controller()->GetGameWindow() : nullptr;
        return window ? window->GetSideBar() : nullptr;
    }
    static Win32GameView* GameView() {
        KVGameWindow* window = Controller() ? Controller()->GetGameWindow() : nullptr;
        return window ? window->GetGameView() : nullptr;
    }
    // The one force selected, or null.
    static ScenRealForce* SelectedForce() {
        const auto& forces = ToolSelections::Instance().GetForces();
        if (forces.size() != 1)
            return nullptr;
        const auto* held = dynamic_cast<const ToolSelectedForce*>(forces.front().Get());
        return held ? dynamic_cast<ScenRealForce*>(&held->GetForce()->GetForce()) : nullptr;
    }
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
    static KSDateTime GameTime() {
        ThreadResourceLock lock(GameDocument()->GetStepLock());
        return GameDocument()->GetScenario()->GetCurrentTime();
    }

    // Screen points in a game.
    static POINT CentreOfControl(WGControl* control) {
        if (control == nullptr) {
            ADD_FAILURE() << "no control";
            return {0, 0};
        }
        const CPoint corner = control->GetPositionInScreen();
        return {corner.x + control->GetControlSize().cx / 2, corner.y + control->GetControlSize().cy / 2};
    }
    // The screen point of a map point in the game view.
    static POINT OnScreen(const KSPoint<int32_t>& mapPoint) {
        CPoint point = GameView()->MapToClient(mapPoint);
        GameView()->ClientToScreen(&point);
        return {point.x, point.y};
    }
    // The map point a click at the screen point gives.
    static KSPoint<int32_t> MapPointAt(POINT screen) {
        CPoint client(screen.x, screen.y);
        GameView()->ScreenToClient(&client);
        const CPoint origin = GameView()->GetMapOrigin();
        const int16_t shift = GameView()->GetZoomShift();
        return {(client.x - origin.x) << shift, (client.y - origin.y) << shift};
    }
    // The point of a drawn tab strip's tab, as last drawn.
    static POINT TabPoint(WGTabControl* tabs, int index) {
        const CPoint corner = tabs->GetPositionInScreen();
        for (int x = 0; x < tabs->GetControlSize().cx; ++x)
            if (tabs->TabHitTest(CPoint(x, 8)) == index)
                return {corner.x + x + 4, corner.y + 8};
        ADD_FAILURE() << "no tab " << index;
        return {0, 0};
    }
    // The point of a drawn list's row, near its left end.
    static POINT RowPoint(WGListBoxControl* list, int index) {
        const CPoint corner = list->GetPositionInScreen();
        std::optional<int> top;
        int bottom = 0;
        for (int y = 0; y < list->GetControlSize().cy; ++y)
            if (list->GetItemFromPoint(CPoint(12, y)) == index) {
                top = top.value_or(y);
                bottom = y;
            }
        if (!top) {
            ADD_FAILURE() << "no row " << index;
            return {0, 0};
        }
        return {corner.x + 12, corner.y + (*top + bottom) / 2};
    }
    static POINT GameTabButton(UINT id) {
        return CentreOfControl(SideBar()->GetToolPalette()->GetGameTab()->GetButton(id));
    }

    // Script lines in a game.
    // The Game tab is the last of the palette's tabs.
    static std::string ClickGameTab() {
        WGTabControl* tabs = SideBar()->GetToolPalette()->GetTabControl();
        return Click(TabPoint(tabs, tabs->GetTabCount() - 1));
    }
    static std::string ReplaceText(HWND field, const std::string& text) {
        std::string script = Click(CentreOf(field)) + Key("VK_END");
        for (int erased = 0; erased < 40; ++erased)
            script += "key VK_BACK\n";
        return script + "text " + text + "\nidle\n";
    }

    // The force given the order, and the point on the screen it was given at.
    ScenRealForce* orderedForce = nullptr;
    POINT orderPoint{0, 0};

private:
    // The scenario's task of the player's plan made from the game task, read between steps.
    static bool TaskEndsAt(int32_t gameTaskId, const KSPoint<int32_t>& point) {
        Win32GameDocument* document = GameDocument();
        ThreadResourceLock lock(document->GetStepLock());
        ScenPlayerPlan* plan = document->GetLocalPlayer()->GetPlayerPlan();
        const ScenTask* task = plan ? plan->FindTaskByGameTaskId(gameTaskId) : nullptr;
        return task != nullptr && task->GetLocation() == point;
    }
    // The end-of-game dialog shows each side's level text and victory points.
    static void ExpectTheSidesResults() {
        WGDialog* dialog = ActiveDialog();
        std::size_t index = 0;
        for (const auto& side : GameDocument()->GetScenario()->GetSides()) {
            EndGameResult result;
            side->FillEndGameResult(result);
            EXPECT_EQ(dialog->GetControl(Win32EndGameDialog::kLevelIds[index])->GetControlText().GetString(),
                      result.resultText);
            EXPECT_EQ(dialog->GetControl(Win32EndGameDialog::kPointsIds[index])->GetControlText().GetString(),
                      Win32EndGameDialog::VictoryPointsText(result.victoryPercent));
            ++index;
        }
        EXPECT_EQ(index, 2u);
    }

    int32_t gameTaskId = -1;
    TempDir programFolder;
    const std::filesystem::path savedGames = programFolder.Path() / Win32GameDocument::kSavedGamesFolder;
    std::string offered;
    std::optional<KSDateTime> started;
    KSDateTime saved;
};
