#include "interface/KVGameWindow.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/map/Map.h"
#include "foundation/KSApplication.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "game/DatabaseObjects.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/Win32GameDocument.h"
#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVSurrenderDialog.h"
#include "interface/OpeningView.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/Win32ToolFactory.h"
#include "interface/sidebar/KVSideBar.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "mapview/Win32GameView.h"
#include "network/game/GNNetwork.h"
#include "network/messages/NetClass.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/ResourceTable.h"
#include "scenario/core/GameDump.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/MenuIdleScript.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/RecordingTaskContext.h"
#include "tests/fixtures/SinglePlayerGame.h"
#include "tests/fixtures/TempDir.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/GameWindowHost.h"
#include "wgui/controls/WGControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::test::InputInjector;

// Current once made, so the player's actions come here by name instead of into the game.
class ActionLog : public GNNetwork {
public:
    // Keeps the class name and drops the action, so nothing the player orders is carried out
    // through here.
    void SendAction(const GNAction& action) override { sent.emplace_back(action.GetClass().GetName()); }
    // Counts over the whole log, which the tests do not clear, so a later count includes the
    // actions of earlier steps.
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }

    std::vector<std::string> sent;
};

// The game controller's part: it hears the window's codes and answers the quit question.
class ControllerStandIn : public KSObserver {
public:
    void ReceiveNotification(int32_t code, void* data) override {
        // Noted before the answer is given, so the list holds the quit question as well, in the
        // order the window spoke.
        codes.push_back(code);
        // For this code data is taken as a pointer to the asker's bool, which receives the answer.
        // With other codes data is left alone.
        if (code == KVGameWindow::kAskQuit)
            *static_cast<bool*>(data) = answerQuit;
    }

    std::vector<int32_t> codes;
    bool answerQuit = false;
};

// The fixture battle started as a single-player game, its in-game window filling a 1024 x 768 main
// window over the headless screen, the working folder a folder of the test's own.
class KVGameWindowTest : public FrontEndFixture {
protected:
    // The recorder is made after the game has started, so the log begins empty of whatever the
    // start sent. The working folder is changed before the window opens, so files saved or dumped
    // by its commands land in the test's own folder.
    KVGameWindowTest() {
        m_game.Start();
        Document().CreateMapDrawConfig();
        m_actions = std::make_unique<ActionLog>();
        std::filesystem::current_path(m_workFolder.Path());
        window = OpenGameWindow(m_main, &controller);
        // Kept beside the pointer, so a test can ask whether the window still exists without
        // touching the object after a close.
        m_handle = window->m_hWnd;
    }
    // Takes things down from the window inwards: the window, the tools, the selections, the icons
    // made for those selections, and then the recorder. The process also leaves the test's folder
    // here, before m_workFolder is destroyed, as members go after this body has run.
    ~KVGameWindowTest() override {
        CloseGameWindow(m_main, window, m_handle);
        ToolState::Shutdown();
        ToolSelections::Destroy();
        m_icons.clear();
        m_actions.reset();
        std::filesystem::current_path(CORVANE_DATA_DIR);
    }

    Win32GameDocument& Document() const { return m_game.Document(); }
    void Command(UINT id) { window->SendMessage(WM_COMMAND, id); }
    // Pumps after moving the clock, so a timer that falls due within the step has fired by the
    // time this returns.
    void Advance(uint64_t milliseconds) {
        session.Clock().Advance(milliseconds);
        Pump();
    }
    static std::filesystem::path Screenshots() {
        const std::filesystem::path folder = std::filesystem::path(CORVANE_SCREENSHOT_DIR) / "game";
        std::filesystem::create_directories(folder);
        return folder;
    }
    // Two real forces of the player's side on the map, selected as own forces.
    std::vector<ScenRealForce*> SelectTwoOwnForces() {
        std::vector<ScenRealForce*> chosen;
        for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase())) {
            // Passes over forces of the other side, forces off the map and whatever follows the
            // second match. Fewer than two may come back, so the caller checks the size.
            if (force->GetSide() != Document().GetLocalSide() || !force->IsOnMap() || chosen.size() == 2)
                continue;
            // The icon is made before the next line asks the force for its animation object, and
            // m_icons keeps it until the fixture has destroyed the selections.
            m_icons.push_back(std::make_unique<PlainForceIcon>(*force));
            ToolSelections::Instance().Select(ToolSelectedForce(force->GetAnimationObject(), 4));
            chosen.push_back(force);
        }
        return chosen;
    }

    TempDir m_workFolder;
    SinglePlayerGame m_game;
    // Held by pointer because it has to be made after m_game.Start(); a plain member would be
    // built before the constructor's body runs.
    std::unique_ptr<ActionLog> m_actions;
    Win32ToolFactory m_factory;
    std::vector<std::unique_ptr<GameAnimForce>> m_icons;
    CWnd m_main;
    ControllerStandIn controller;
    KVGameWindow* window = nullptr;
    HWND m_handle = nullptr;
};

TEST_F(KVGameWindowTest, TheSideBarAndTheViewShareTheWindowAndThePictureShowsTheMap) {
    CRect sideBar;
    window->GetSideBar()->GetWindow()->GetWindowRect(&sideBar);
    CRect view;
    window->GetGameView()->GetWindowRect(&view);
    // Both rectangles are in screen coordinates. The side bar's 210 pixels leave 1024 - 210 = 814
    // for the view, with no gap between the two.
    EXPECT_EQ(sideBar, CRect(0, 0, 210, 768));
    EXPECT_EQ(view, CRect(210, 0, 1024, 768));
    // The focus is on the view from the start, so keys reach the map without a click on it first.
    EXPECT_EQ(CWnd::GetFocus(), window->GetGameView());
    EXPECT_EQ(ToolState::GetActiveToolId(), 1);
    EXPECT_EQ(Document().GetMapView(), window->GetGameView());
    window->GetGameView()->SetZoomShift(3);
    Pump();
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((Screenshots() / "game_window.png").string()));
}

// The in-game view's frame is the window: closing the game's document closes the view and with it
// the window, which tells the controller it has gone.
TEST_F(KVGameWindowTest, ClosingTheDocumentClosesTheViewAndTheWindow) {
    ASSERT_EQ(Document().GetMapView(), window->GetGameView());
    Document().StopGame();
    Document().Close();
    Pump();
    EXPECT_FALSE(IsWindow(m_handle));
    EXPECT_EQ(Document().GetMapViewCount(), 0);
    ASSERT_FALSE(controller.codes.empty());
    // The front entry is checked, so the closing has to be the first thing the controller hears.
    EXPECT_EQ(controller.codes.front(), FrontEndWindow::kWindowClosed);
}

// A new game opens on the player's own forces, at the widest zoom at which the map fills the view.
TEST_F(KVGameWindowTest, TheViewOpensOnTheOwnForcesWithTheMapFillingIt) {
    Win32GameView& view = *window->GetGameView();
    const KSSize<int32_t> size(1024 - 210, 768);
    // The expected shift is worked out from the map's own size and the view's 814 by 768 pixels,
    // so apart from the bound of 6 below no zoom is fixed here.
    EXPECT_EQ(view.GetZoomShift(), OpeningView::FillingZoomShift(view.GetMap()->GetSize(), size));
    EXPECT_LT(view.GetZoomShift(), 6);
    const KSPoint<int32_t> centre = OpeningView::ForcesCentre(*Document().GetLocalSide());
    const CPoint shown = view.MapToClient(centre);
    // The centre has to be visible but not in the middle, because the scroll range can hold the
    // view back near the map's edge.
    EXPECT_TRUE(CRect(0, 0, size.GetCX(), size.GetCY()).PtInRect(shown)) << shown.x << "," << shown.y;
    EXPECT_TRUE(
        platform::test::ScreenCapture::SaveScreen((Screenshots() / "game_window_opening.png").string()));
}

TEST_F(KVGameWindowTest, OrdersGoOnce500MillisecondsAfterTheLastChangeAndATickWithoutChangeSendsNothing) {
    // The changes come at 0, 200 and 400 ms and each puts the sending off, so it is due at 400 +
    // 500 = 900. The loop ends at 600, the step of 299 reaches 899 with nothing sent, and one more
    // millisecond sends the orders once.
    for (int change = 0; change < 3; ++change) {
        Document().NotifyOrdersChanged();
        Advance(200);
    }
    EXPECT_EQ(m_actions->Count("GNSendOrdersAction"), 0);
    Advance(299);
    EXPECT_EQ(m_actions->Count("GNSendOrdersAction"), 0);
    Advance(1);
    EXPECT_EQ(m_actions->Count("GNSendOrdersAction"), 1);
    EXPECT_FALSE(window->IsOrdersPending());
    // A timer message with no orders pending must send nothing, and neither may another second on
    // the clock, so the count stays at 1.
    window->SendMessage(WM_TIMER, KVGameWindow::kSendOrdersTimer);
    Advance(1000);
    EXPECT_EQ(m_actions->Count("GNSendOrdersAction"), 1);
}

TEST_F(KVGameWindowTest, TheQuitQuestionPausesAndNoResumesAtTheSpeedBefore) {
    struct Case {
        int32_t speed;
        bool quit;
        std::vector<int32_t> codes;
        int32_t speedAfter;
    };
    // A no at speed 3 goes back to 3, and a no at 0 stays at 0 instead of starting a paused game.
    // A yes at 2 adds a second code after the first and leaves the speed at 0.
    for (const Case& test :
         {Case{3, false, {13108}, 3}, Case{0, false, {13108}, 0}, Case{2, true, {13108, 13109}, 0}}) {
        Document().SetGameSpeed(test.speed);
        controller.codes.clear();
        controller.answerQuit = test.quit;
        window->SendMessage(WM_CLOSE);
        EXPECT_EQ(controller.codes, test.codes) << test.speed;
        EXPECT_EQ(Document().GetGameSpeed(), test.speedAfter) << test.speed;
        EXPECT_TRUE(IsWindow(window->m_hWnd)) << "a visible window only asks";
    }
    Document().SetGameSpeed(1);
    controller.codes.clear();
    controller.answerQuit = false;
    // The close command has to ask the same question as WM_CLOSE and, after a no, give back the
    // speed of 1.
    Command(KVGameWindow::kCloseCommand);
    EXPECT_EQ(controller.codes, std::vector<int32_t>{13108});
    EXPECT_EQ(Document().GetGameSpeed(), 1);
}

TEST_F(KVGameWindowTest, LeaveGameAsksAndReturnsLeavesOrQuits) {
    struct Case {
        WORD button;
        std::vector<int32_t> codes;
        int32_t speedAfter;
    };
    // Cancel tells the controller nothing and gives back speed 3. The other two buttons send one
    // code each and leave the game at speed 0.
    for (const Case& test : {Case{IDCANCEL, {}, 3}, Case{KVEndGameConfirmationDialog::kLeaveId, {13110}, 0},
                             Case{KVEndGameConfirmationDialog::kQuitId, {13109}, 0}}) {
        Document().SetGameSpeed(3);
        controller.codes.clear();
        ModalDialogDriver driver;
        std::string caption;
        // Runs while Command below is still inside the dialog, so the speed read here is the one
        // held during the question.
        driver.Then([&](HWND dialog) {
            caption = ModalDialogDriver::Caption(dialog);
            EXPECT_EQ(Document().GetGameSpeed(), 0) << "paused while asking";
            SendMessage(dialog, WM_COMMAND, test.button, 0);
        });
        Command(KVGameWindow::kLeaveGameCommand);
        EXPECT_EQ(caption, "End Game");
        EXPECT_EQ(controller.codes, test.codes) << test.button;
        EXPECT_EQ(Document().GetGameSpeed(), test.speedAfter) << test.button;
    }
}

TEST_F(KVGameWindowTest, TheEndGameButtonsAndTheCloseBoxGiveTheirResults) {
    struct Case {
        UINT button;
        bool ok;
        int result;
    };
    // The button 0 stands for the close box, which has no control id here; it must give the same
    // false and 0 as Cancel.
    for (const Case& test : {Case{IDCANCEL, false, 0}, Case{KVEndGameConfirmationDialog::kLeaveId, true, 1},
                             Case{KVEndGameConfirmationDialog::kQuitId, true, 2}, Case{0, false, 0}}) {
        KVEndGameConfirmationDialog dialog(&m_main);
        ModalDialogDriver driver;
        driver.Then([&](HWND box) {
            if (test.button == 0) {
                SendMessage(box, WM_CLOSE, 0, 0);
                return;
            }
            // Injected clicks take screen coordinates, so the button's corner is asked for in the
            // screen and the click placed 4 pixels inside it. The press goes through the mouse
            // here and not through a WM_COMMAND message.
            const CPoint corner = dialog.GetControl(test.button)->GetPositionInScreen();
            InputInjector::Click(POINT{corner.x + 4, corner.y + 4});
        });
        EXPECT_EQ(dialog.DoModal(), test.ok) << test.button;
        EXPECT_EQ(dialog.GetResult(), test.result) << test.button;
    }
}

TEST_F(KVGameWindowTest, SurrenderAsksInTheOffersWordsSendsTheOfferAndResumes) {
    Document().SetGameSpeed(2);
    // The refusal comes first, while the log holds no offer, so the counts of 0 and then 1 hold
    // without clearing it. Both answers must return to speed 2.
    for (const bool confirm : {false, true}) {
        ModalDialogDriver driver;
        std::string question;
        driver.Then([&](HWND dialog) {
            question = ModalDialogDriver::Caption(dialog);
            SendMessage(dialog, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
        });
        Command(KVGameWindow::kSurrenderCommand);
        EXPECT_EQ(question, "Surrender");
        EXPECT_EQ(m_actions->Count("GNOfferSurrenderAction"), confirm ? 1 : 0);
        EXPECT_EQ(Document().GetGameSpeed(), 2);
    }
}

TEST_F(KVGameWindowTest, TheSurrenderDialogsTextsFollowItsMode) {
    for (const bool accept : {false, true}) {
        KVSurrenderDialog dialog(accept, &m_main);
        std::string question;
        std::string confirm;
        ModalDialogDriver driver;
        driver.Then([&](HWND box) {
            // The texts are copied while the dialog is open and compared after DoModal has
            // returned.
            question = dialog.GetControl(KVSurrenderDialog::kQuestionId)->GetControlText().GetString();
            confirm = dialog.GetControl(IDOK)->GetControlText().GetString();
            SendMessage(box, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_FALSE(dialog.DoModal());
        EXPECT_EQ(question, accept ? "Are you sure you want to accept the enemy's offer to surrender?"
                                   : "Are you sure you want to surrender to the enemy?");
        EXPECT_EQ(confirm, accept ? "Accept Surrender" : "Surrender");
    }
}

TEST_F(KVGameWindowTest, SavingAGameBegunFromAScenarioOffersAFreeNameAmongTheSavedGamesAndWritesIt) {
    const std::filesystem::path savedGames = m_workFolder.Path() / "Saved Games";
    // Made beforehand, so the test does not depend on the save command creating the folder.
    std::filesystem::create_directories(savedGames);
    // Marks the game as not loaded from a saved one, the case in which a new file name has to be
    // proposed.
    Document().SetOpenedAsSavedGame(false);
    Document().SetGameSpeed(2);
    ModalDialogDriver driver;
    std::string offered;
    driver.Then([&](HWND dialog) {
        offered = ModalDialogDriver::ItemText(dialog, edt1);
        ModalDialogDriver::Press(dialog, IDOK);
    });
    Command(KVGameWindow::kSaveGameCommand);
    // The folder is new and empty, so the number 1 is still free. Accepting the proposed name
    // unchanged must write exactly that file.
    EXPECT_EQ(offered, "Battle 1.crg");
    EXPECT_TRUE(std::filesystem::exists(savedGames / "Battle 1.crg"));
    EXPECT_EQ(Document().GetGameSpeed(), 2);
}

TEST_F(KVGameWindowTest, TheEndOfTheScenarioDeclinedLeavesTheGameAndTheGamesEndLeavesToo) {
    Document().Notify(ScenScenario::kGameEnded, nullptr);
    EXPECT_EQ(controller.codes, std::vector<int32_t>{13110});
    EXPECT_TRUE(window->GetGameView()->IsDirty());
    // Cleared so that the second notification has to produce the code by itself; the scenario's
    // end and the document's own end must lead to the same one.
    controller.codes.clear();
    Document().Notify(GameDocument::kGameEnded, nullptr);
    EXPECT_EQ(controller.codes, std::vector<int32_t>{13110});
}

TEST_F(KVGameWindowTest, CommandsReachTheViewFirstThenTheWindowsOwn) {
    // Handled by the view. The controller hears nothing of it, as the exact list after the next
    // command shows.
    Command(44003);
    EXPECT_EQ(window->GetGameView()->GetZoomShift(), 2);
    Command(KVGameWindow::kAboutCommand);
    EXPECT_EQ(controller.codes, std::vector<int32_t>{13107});
    Command(Win32ScenarioView::kLineOfSightAreaCommand);
    EXPECT_EQ(ToolState::GetActiveToolId(), 10);
    // The command toggles the setting, so the result is compared with the value before it and not
    // with a fixed one.
    const bool plans = Document().GetShowAllPlans();
    Command(KVGameWindow::kShowAllPlansCommand);
    EXPECT_NE(Document().GetShowAllPlans(), plans);
    const CPoint scroll = window->GetGameView()->GetScroll();
    // The high word of 120 is one notch of the wheel, turned at the screen point 600, 400. That
    // point lies over the view, yet neither its zoom nor its scroll may change.
    window->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(600, 400));
    EXPECT_EQ(window->GetGameView()->GetZoomShift(), 2) << "the wheel goes to the side bar";
    EXPECT_EQ(window->GetGameView()->GetScroll(), scroll);
}

TEST_F(KVGameWindowTest, F12OpensTheDeveloperMenuAtThePointerWhoseCommandsReachTheWindow) {
    const POINT pointer{600, 400};
    // The menu opens at the pointer, so the mouse is placed over the view, right of the side bar's
    // 210 pixels, before F12 is pressed.
    InputInjector::MoveMouse(pointer);
    MenuIdleScript script;
    POINT shownAt{};
    script.Then([&](HWND level) {
        shownAt = MenuIdleScript::WindowOrigin(level);
        InputInjector::PressKey('T', 't');
    });
    script.Then([&](HWND) {
        EXPECT_TRUE(
            platform::test::ScreenCapture::SaveScreen((Screenshots() / "developer_menu.png").string()));
        // One Escape closes one level of a menu, and after T two levels are open.
        InputInjector::PressKey(VK_ESCAPE);
        InputInjector::PressKey(VK_ESCAPE);
    });
    InputInjector::PressKey(VK_F12);
    Pump();
    EXPECT_EQ(shownAt.x, pointer.x);
    EXPECT_EQ(shownAt.y, pointer.y);
    EXPECT_EQ(WindowFromPoint(pointer), window->GetGameView()->m_hWnd) << "Escape closed it";

    // The flag is static and so outlives this game. Its value is remembered here and put back
    // below, or the tests that follow would run with it flipped.
    const bool verifying = ScenScenario::IsVerifyingEventQueue();
    script.Then([](HWND) {
        InputInjector::PressKey('T', 't');
        InputInjector::PressKey('E', 'e');
        InputInjector::PressKey(VK_RETURN);
    });
    InputInjector::PressKey(VK_F12);
    Pump();
    // The keys chose the command inside the menu, so a flipped flag shows that the choice reached
    // its handler.
    EXPECT_NE(ScenScenario::IsVerifyingEventQueue(), verifying);
    ScenScenario::SetVerifyingEventQueue(verifying);
    EXPECT_EQ(script.Overruns(), 0);
}

TEST_F(KVGameWindowTest, DumpForceWritesOneFilePerSelectedForceNamedSafelyAndNothingWithoutASelection) {
    const std::filesystem::path folder = m_workFolder.Path() / "Dump";
    // Without a selection the command may not even create the folder.
    Command(KVGameWindow::kDumpForceCommand);
    EXPECT_FALSE(std::filesystem::exists(folder)) << "nothing selected";
    const std::vector<ScenRealForce*> forces = SelectTwoOwnForces();
    ASSERT_EQ(forces.size(), 2u);
    Command(KVGameWindow::kDumpForceCommand);
    for (const ScenRealForce* force : forces) {
        const std::filesystem::path file =
            GetNamedDumpPath(folder, force->GetFullName(), force->GetObjectID());
        // A path separator left in a force's name would put the file into another folder, which
        // this check would catch.
        EXPECT_EQ(file.parent_path(), folder);
        EXPECT_TRUE(std::filesystem::exists(file)) << force->GetFullName();
    }
    Command(KVGameWindow::kDumpWeatherCommand);
    EXPECT_TRUE(std::filesystem::exists(folder / "Weather.htm"));
}

// The map tools at work in the game view over the fixture map: the right button grabs the map and
// drags it as far as its scroll range allows.
TEST_F(KVGameWindowTest, TheRightButtonDragsTheMapWithinItsRange) {
    Win32GameView& view = *window->GetGameView();
    // Starting from a scroll of 0, 0 lets the distance of the first drag be read straight from the
    // new scroll.
    view.SetZoomAndScroll(1, 0, 0);
    Pump();
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((Screenshots() / "map_drag_before.png").string()));
    const CRect range = view.GetScrollRange(1);
    // The range must be larger than the first drag, or its edge would cut the distance short.
    ASSERT_GT(range.right, 100);
    ASSERT_GT(range.bottom, 80);
    // Pumps at the end, so the scroll is read after the press, the move and the release have been
    // handled.
    const auto rightDrag = [&](POINT from, POINT to) {
        InputInjector::PressButton(from, platform::MouseButton::Right);
        InputInjector::MoveMouse(to);
        InputInjector::ReleaseButton(to, platform::MouseButton::Right);
        Pump();
    };
    rightDrag({700, 500}, {600, 420});
    // The map follows the hand: from 700, 500 to 600, 420 is 100 to the left and 80 up, so the
    // scroll grows by 100 and 80.
    EXPECT_EQ(view.GetScroll(), CPoint(100, 80));
    // Dragging 700 to the right and 600 down would take the scroll from 100, 80 to -600, -520; it
    // has to stop at the top left corner of the range.
    rightDrag({300, 100}, {1000, 700});
    EXPECT_EQ(view.GetScroll(), range.TopLeft());
    // One drag moves the scroll by 780 and 690, which may not be enough for the whole map, so it
    // is repeated until the far corner is reached. The limit of 20 ends the loop if the corner is
    // not reached.
    for (int drag = 0; drag < 20 && view.GetScroll() != range.BottomRight(); ++drag)
        rightDrag({1000, 700}, {220, 10});
    EXPECT_EQ(view.GetScroll(), range.BottomRight());
    Pump();
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((Screenshots() / "map_drag_after.png").string()));
}

// Alt held shows the magnifier's cursor over the map; letting Alt go, or leaving the program,
// brings back the arrow tool and its cursor.
TEST_F(KVGameWindowTest, AltHoldsTheMagnifierUntilLetGoOrTheProgramIsLeft) {
    // Replaces the fixture's working folder with the data folder for the length of this test.
    ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const HCURSOR magnifier = LoadCursor(platform::ProgramModule(), MAKEINTRESOURCE(10005));
    // GetCursor gives null when there is no cursor, so a magnifier that failed to load could
    // otherwise pass the comparison below.
    ASSERT_NE(magnifier, nullptr);
    // The pointer has to be over the map, since a window chooses the cursor for a pointer that
    // lies within it.
    InputInjector::MoveMouse({600, 400});
    Pump();
    EXPECT_EQ(GetCursor(), arrow);
    InputInjector::KeyDown(VK_MENU);
    Pump();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolMag);
    EXPECT_EQ(GetCursor(), magnifier);
    InputInjector::KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    EXPECT_EQ(GetCursor(), arrow);

    InputInjector::KeyDown(VK_MENU);
    Pump();
    // Called directly with Alt still down, so it is this call and not the key's release that
    // brings back the arrow.
    window->OnActivateApp();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolArrow);
    // Lets Alt go again, so the key does not stay down for what runs afterwards.
    InputInjector::KeyUp(VK_MENU);
    Pump();
}

// Space pauses and resumes; comma and full stop step the speed down and up within 0 to 4.
TEST_F(KVGameWindowTest, SpacePausesAndCommaAndFullStopChangeTheSpeed) {
    const auto press = [&](UINT key) {
        InputInjector::KeyDown(key);
        InputInjector::KeyUp(key);
        Pump();
    };
    // The speed goes from 2 up to 3, then down twice to 1. Space takes it to 0 and then back to 1,
    // the speed just before the pause and not the 2 set here.
    Document().SetGameSpeed(2);
    press(VK_OEM_PERIOD);
    EXPECT_EQ(Document().GetGameSpeed(), 3);
    press(VK_OEM_COMMA);
    press(VK_OEM_COMMA);
    EXPECT_EQ(Document().GetGameSpeed(), 1);
    press(VK_SPACE);
    EXPECT_EQ(Document().GetGameSpeed(), 0);
    press(VK_SPACE);
    EXPECT_EQ(Document().GetGameSpeed(), 1);
}

// The side bar takes no keyboard focus: after a click on it the keys still reach the map's tools, so
// Shift+Tab selects the most senior unit without orders.
TEST_F(KVGameWindowTest, AfterAClickOnTheSideBarTheKeysStillReachTheMap) {
    // With no tasks in the plan there are units without orders, which Shift+Tab needs to find one.
    ASSERT_TRUE(Document().GetGamePlan().CollectTasks().empty());
    // The point 100, 600 lies within the side bar's 210 pixels. If the click moved the focus, the
    // keys below would miss the view.
    InputInjector::Click({100, 600});
    Pump();
    EXPECT_EQ(GetFocus(), window->GetGameView()->m_hWnd);
    InputInjector::KeyDown(VK_SHIFT);
    InputInjector::PressKey(VK_TAB);
    InputInjector::KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(ToolSelections::Instance().GetForces().size(), 1u);
}

// The player's first order by mouse and keyboard: Tab selects a unit with a task, "M" picks the Move
// tool, and a click gives the unit a move to the clicked point, drawn at once; the orders go 500 ms
// later.
TEST_F(KVGameWindowTest, TabMAndAClickGiveAUnitAMoveSentHalfASecondLater) {
    ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
    auto* player = FirstObjectOf<ScenHumanPlayer>(Document().GetScenarioDatabase());
    player->SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
    CKepPtr<ScenForceGroup> forces = new ScenForceGroup;
    forces->SetSubjectFromForce(*Document().GetLocalSide());
    Document().PruneGamePlan(forces.Get());
    ScenRealForce* unit = nullptr;
    for (ScenRealForce* force : ObjectsOf<ScenRealForce>(Document().GetScenarioDatabase())) {
        if (force->GetSide() != Document().GetLocalSide() || !force->IsOnMap())
            continue;
        const EstabForce* type = force->GetEstabForce();
        // Takes the first own unit on the map that is not wheeled. The null check on type comes
        // before its figures are read.
        if (unit == nullptr && type != nullptr && type->GetFigures().movementClass != kMovementWheeled)
            unit = force;
    }
    ASSERT_NE(unit, nullptr);
    GamePlan& plan = Document().GetGamePlan();
    // Gives Tab a unit with a task to find. Its type is Defend, so it cannot be mistaken for the
    // Move the click has to make.
    plan.NewTaskForForces(kTaskDefend, unit->GetLocation(), {unit}, -1);
    Win32GameView& view = *window->GetGameView();
    // At shift 3 one pixel covers 8 map units, the factor used for the clicked point below.
    view.SetZoomAndScroll(3, 0, 0);
    InputInjector::MoveMouse({600, 400});
    Pump();

    InputInjector::PressKey(VK_TAB);
    Pump();
    ASSERT_EQ(ToolSelections::Instance().GetForces().size(), 1u);
    // Unwraps the selection in steps, from the tool's entry to the drawn force to the scenario's
    // force. The outer cast gives null for a force of another kind, which the assertion catches.
    ScenRealForce* selected = dynamic_cast<ScenRealForce*>(
        &dynamic_cast<ToolSelectedForce&>(*ToolSelections::Instance().GetForces().front())
             .GetForce()
             ->GetForce());
    ASSERT_NE(selected, nullptr);
    // The selected unit drawn above the others, joined to its superior and its subordinates.
    view.GetOptions()->SetShowsLinesOfCommand(true);
    view.InvalidateAll();
    Pump();
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen(
        (Screenshots() / "selected_unit_lines_of_command.png").string()));
    InputInjector::PressKey('M', 'm');
    Pump();
    ASSERT_EQ(ToolState::GetCurrent()->GetToolId(), kToolNewTask);

    // Noted before the click, because the map point under the pointer depends on it.
    const CPoint scroll = view.GetScroll();
    InputInjector::Click({600, 400});
    Pump();
    // The tool serves for one order: after the click the arrow is back.
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
    GameTask* task = plan.FindTaskForForce(selected);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetType(), kTaskMove);
    // Turns the screen point into map units: 600 less the side bar's 210 is 390 in the view, the
    // scroll is added, and the shift by 3 multiplies by 8. With a scroll of 0, 0 the result would
    // be 3120, 3200.
    const KSPoint<int32_t> clicked((600 - 210 + scroll.x) << 3, (400 + scroll.y) << 3);
    EXPECT_EQ(task->GetLocation(), clicked);
    // Drawn at once: its end is the selected way point, which the selection overlay draws; the
    // rest of the order, and the whole once the selection moves on, the task handler.
    const GameAnimTask* drawing = task->GetAnimation();
    ASSERT_NE(drawing, nullptr);
    const GameAnimWayPoint& end = *drawing->GetWayPoints().back();
    EXPECT_EQ(end.GetPosition(), clicked);
    ASSERT_EQ(ToolSelections::Instance().GetWayPoints().size(), 1u);
    EXPECT_EQ(ToolSelections::Instance().GetWayPoints().front()->GetObject(), &end);
    // Without this the end would still be left to the selection overlay, and the last thing the
    // handler draws would not be the end's marker.
    ToolSelections::Instance().Clear(7);
    RecordingTaskContext drawn;
    Document().GetGameTaskHandler()->DrawTasksForForce(selected->GetAnimationObject(), drawn);
    ASSERT_FALSE(drawn.drawn.empty());
    EXPECT_EQ(drawn.drawn.back(),
              "marker 0 at " + RecordingTaskContext::Describe({clicked}) + " offset -7,-8");
    view.InvalidateAll();
    Pump();
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((Screenshots() / "new_move_task.png").string()));

    // Pump does not move the test's clock, so the 500 ms are still whole here: 499 send nothing
    // and one more sends the orders. The count of 1 also shows that the task made during the
    // set-up caused no sending of its own.
    EXPECT_EQ(m_actions->Count("GNSendOrdersAction"), 0);
    Advance(499);
    EXPECT_EQ(m_actions->Count("GNSendOrdersAction"), 0);
    Advance(1);
    EXPECT_EQ(m_actions->Count("GNSendOrdersAction"), 1);
}

} // namespace
