/*
 * Drives the front end through its real windows, from the start window into a game and back, and
 * checks what is open, what has ended and in which order. A modal box holds up the test until it
 * is closed, so its answer is queued with a driver before the call that opens it. Closing windows
 * is finished by messages, so tests pump before they look at the result. The first group scripts
 * the network and logs its end; the play tests start the real game with the fixture battle.
 */
#include "interface/frontend/CGameControl.h"
#include "foundation/KSException.h"
#include "foundation/KSRandom.h"
#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "interface/KVGameWindow.h"
#include "interface/frontend/KVAboutBox.h"
#include "interface/frontend/KVScrollingCreditsControl.h"
#include "interface/frontend/StartupWindow.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/dialogs/SinglePlayerSetupDialog.h"
#include "network/game/GNNetwork.h"
#include "platform/framework/AfxRegisterWndClass.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/QueueOnCreation.h"
#include "tests/fixtures/TempDir.h"
#include "tests/interface/ProgramFixture.h"
#include "tests/interface/WGDialogInput.h"
#include "wgui/controls/WGControl.h"
#include "wgui/window/WGDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A network whose preparation the test decides; its end is told to the test.
class ScriptedNetwork : public GNNetwork {
public:
    ScriptedNetwork(std::function<bool()> prepare, std::function<void()> shutdown)
        : m_prepare(std::move(prepare)), m_shutdown(std::move(shutdown)) {}
    bool PrepareGame() override { return m_prepare(); }
    // The log entry is written first, then the extra step a single test may have set.
    void Shutdown() override {
        m_shutdown();
        if (atShutdown)
            atShutdown();
    }

    // Empty unless a test sets it on the network in use.
    std::function<void()> atShutdown;
    void SendAction(const GNAction&) override {}

private:
    std::function<bool()> m_prepare;
    std::function<void()> m_shutdown;
};

class CGameControlTest : public ProgramFixture {
protected:
    // The log notes each end of a network and what of the front end was still there.
    void UseNetwork(std::function<bool()> prepare) {
        // The network calls prepare after this function has returned, so it is captured by value.
        controller->ReplaceNetwork([this, prepare] {
            return std::make_unique<ScriptedNetwork>(prepare, [this] {
                std::string entry = "shutdown";
                // A plain "shutdown" therefore means that the game window had already gone and the
                // controller was still there. Tests that compare the log with that one word are
                // checking the order of closing.
                if (controller->GetGameWindow())
                    entry += " with the game window";
                if (!IsWindow(controller->GetSafeHwnd()))
                    entry += " without the controller";
                log.push_back(entry);
            });
        });
    }
    // Starts a game that prepares, and lets the start window close.
    void StartPreparedGame() {
        UseNetwork([] { return true; });
        controller->StartGame();
        Pump();
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_NE(controller->GetGameWindow(), nullptr);
    }

    // Plays one game and leaves it, so the class of the game window has been registered but no
    // window of it is open.
    void BackToStartFromAGame() {
        StartPreparedGame();
        Command(CGameControl::kBackToStartCommand);
        Pump();
        ASSERT_NE(controller->GetStartWindow(), nullptr);
    }
    // Starts a game that prepares; the text of the error box answered on the way.
    std::string StartAnsweringTheError() {
        ModalDialogDriver driver;
        std::string text;
        UseNetwork([] { return true; });
        // Queued once the "Starting the game..." message has gone, so the error box takes it.
        static_cast<ScriptedNetwork*>(controller->GetNetwork())->atShutdown = [&] {
            // The callback holds the driver and the text by reference, so the network must end
            // before this function returns.
            driver.Then([&](HWND box) {
                text = ModalDialogDriver::BoxText(box);
                ModalDialogDriver::Press(box, IDOK);
            });
        };
        controller->StartGame();
        Pump();
        return text;
    }

    std::vector<std::string> log;
};

TEST_F(CGameControlTest, TheIntroGivesWayToTheStartWindowInTheChosenMode) {
    EXPECT_EQ(controller->GetIntroWindow(), nullptr);
    ASSERT_NE(controller->GetStartWindow(), nullptr);
    EXPECT_EQ(controller->GetMode().width, 800);
    // Asks the system as well as the controller, to show that the mode was really set and not just
    // chosen.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    char caption[64];
    GetWindowText(controller->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Corvane Ridge");
    EXPECT_EQ(GetMainWindow(), controller);
}

// Every game the start window starts asks first: for the file, or for the player's name (and the
// host's address). Cancelled, the start window stays as it was, without a message, and the network
// is gone.
TEST_F(CGameControlTest, ACancelledGameLeavesTheStartWindowAsItWas) {
    StartupWindow* start = controller->GetStartWindow();
    ModalDialogDriver driver;
    std::vector<std::string> captions;
    for (const UINT command : {CGameControl::kNewGameCommand, CGameControl::kLoadGameCommand,
                               CGameControl::kHostGameCommand, CGameControl::kJoinGameCommand}) {
        // Queued before the command is sent, because the dialog it opens waits for an answer.
        driver.Then([&](HWND dialog) {
            captions.push_back(ModalDialogDriver::Caption(dialog));
            SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        Command(command);
        Pump();
        EXPECT_EQ(controller->GetStartWindow(), start) << command;
        EXPECT_EQ(controller->GetNetwork(), nullptr);
        EXPECT_EQ(GNNetwork::GetCurrent(), nullptr);
    }
    // A command that opens nothing: the start window stays, and the list below still has four
    // captions.
    Command(CGameControl::kNothingCommand);
    EXPECT_EQ(controller->GetStartWindow(), start);
    EXPECT_EQ(captions, (std::vector<std::string>{"Select Scenario", "Choose a saved game to play",
                                                  "Multiplayer Host Setup", "Multiplayer Client Setup"}));
}

TEST_F(CGameControlTest, AFailedStartShowsItsTextAsAStormcrestErrorAndEndsTheNetwork) {
    // The return type is written out because a body that only throws would be deduced to return
    // void, which does not convert to the callback's type.
    UseNetwork([]() -> bool { throw KSException("The scenario file is damaged."); });
    ModalDialogDriver driver;
    ModalDialogDriver::ShownBox box;
    driver.Answer(box);
    StartupWindow* start = controller->GetStartWindow();
    controller->StartGame();
    EXPECT_EQ(box.text, "The scenario file is damaged.");
    EXPECT_EQ(box.caption, "Stormcrest Error");
    // One entry, so the network was ended exactly once although the start failed.
    EXPECT_EQ(log, std::vector<std::string>{"shutdown"});
    EXPECT_EQ(controller->GetNetwork(), nullptr);
    // The same window object as before, not a new one: the failure came before the start window
    // was given up.
    EXPECT_EQ(controller->GetStartWindow(), start);
}

TEST_F(CGameControlTest, AGameWindowThatCannotBeMadeBringsTheStartWindowBack) {
    BackToStartFromAGame();
    // The in-game window's class, which the framework registered for it.
    const std::string gameWindowClass = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
    // The class name is made from the style and cursor, so the same arguments give the name the
    // earlier game used. Windows will not unregister a class while a window of it exists, which is
    // why that game had to be left first.
    UnregisterClass(gameWindowClass.c_str(), nullptr);
    EXPECT_EQ(StartAnsweringTheError(), "The game window could not be created.");
    EXPECT_EQ(controller->GetGameWindow(), nullptr);
    ASSERT_NE(controller->GetStartWindow(), nullptr) << "a new start window once the old one has gone";
    EXPECT_TRUE(IsWindowVisible(controller->GetStartWindow()->GetSafeHwnd()));
    // A leftover action would be carried out at a later pump.
    EXPECT_EQ(controller->GetPendingAction(), CGameControl::kNoAction);
    // Puts a class back under the same name, so that later tests in this process can make game
    // windows.
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = &::DefWindowProc;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = gameWindowClass.c_str();
    RegisterClass(&windowClass);
}

// Refuses, while it lives, every window made inside a window of the class other than the one window
// spared, and remembers the last window refused a child.
class RefuseChildrenOfClass {
public:
    RefuseChildrenOfClass(std::string className, HWND spared)
        : m_className(std::move(className)), m_spared(spared) {
        // A hook procedure gets no pointer of its own, so it finds the object through this static,
        // set before the hook can run. The hook covers the current thread alone.
        s_current = this;
        m_hook = SetWindowsHookEx(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
    }
    // The hook goes before the pointer it uses is cleared.
    ~RefuseChildrenOfClass() {
        UnhookWindowsHookEx(m_hook);
        s_current = nullptr;
    }
    // A copy would remove the same hook a second time.
    RefuseChildrenOfClass(const RefuseChildrenOfClass&) = delete;
    RefuseChildrenOfClass& operator=(const RefuseChildrenOfClass&) = delete;

    HWND refusedParent = nullptr;

private:
    static LRESULT Hook(int code, WPARAM wParam, LPARAM lParam) {
        RefuseChildrenOfClass* self = s_current;
        if (code == HCBT_CREATEWND && self != nullptr) {
            const HWND parent = reinterpret_cast<const CBT_CREATEWND*>(lParam)->lpcs->hwndParent;
            char name[256] = {};
            // Children of the spared window pass even if its class matches. The test spares the
            // controller, so what is refused is a child of the game window.
            if (parent != nullptr && parent != self->m_spared &&
                GetClassName(parent, name, sizeof(name)) > 0 && self->m_className == name) {
                self->refusedParent = parent;
                // A value other than 0 for HCBT_CREATEWND makes Windows give up the creation.
                return 1;
            }
        }
        // Whatever is not refused goes on to the next hook, so other hooks on the thread keep
        // working.
        return CallNextHookEx(self ? self->m_hook : nullptr, code, wParam, lParam);
    }

    // One object can be active at a time; a second would take the place of the first.
    static inline RefuseChildrenOfClass* s_current = nullptr;
    std::string m_className;
    HWND m_spared;
    HHOOK m_hook = nullptr;
};

// The in-game window is made but its side bar is not: the half-made window goes, deleted once (its
// object is not left to delete itself as well), and the start window comes back.
TEST_F(CGameControlTest, AGameWindowLeftHalfMadeIsDestroyedOnce) {
    BackToStartFromAGame();
    // In force from here to the end of the test, so the game just played was not affected.
    RefuseChildrenOfClass refuse(AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW)),
                                 controller->GetSafeHwnd());
    EXPECT_EQ(StartAnsweringTheError(), "The game window could not be created.");
    // Shows that a child really was refused. The handle is that of the half-made window, which
    // must no longer exist.
    ASSERT_NE(refuse.refusedParent, nullptr);
    EXPECT_FALSE(IsWindow(refuse.refusedParent));
    EXPECT_EQ(controller->GetGameWindow(), nullptr);
    ASSERT_NE(controller->GetStartWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(controller->GetStartWindow()->GetSafeHwnd()));
}

TEST_F(CGameControlTest, QuitFromAGameClosesTheGameWindowThenTheNetworkThenTheController) {
    StartPreparedGame();
    EXPECT_EQ(controller->GetStartWindow(), nullptr);
    // Kept now, because the controller's window is gone by the time it is checked.
    const HWND window = controller->GetSafeHwnd();
    Command(CGameControl::kQuitCommand);
    // Quitting is noted first and carried out by the pump, so the game window does not disappear
    // during its own command.
    EXPECT_EQ(controller->GetPendingAction(), CGameControl::kPendingQuit);
    EXPECT_TRUE(log.empty()) << "the network lives until the game window has gone";
    const platform::test::PumpResult pumped = Pump();
    EXPECT_EQ(controller->GetGameWindow(), nullptr);
    // By its wording the entry also shows that the game window went before the network and the
    // controller after it.
    EXPECT_EQ(log, std::vector<std::string>{"shutdown"});
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(pumped.quitCode, 0);
}

TEST_F(CGameControlTest, TheGameWindowsCodesLeaveAskAndLoad) {
    StartPreparedGame();
    KVGameWindow* game = controller->GetGameWindow();
    ModalDialogDriver driver;
    std::string question;
    driver.Then([&](HWND box) {
        question = ModalDialogDriver::BoxText(box);
        ModalDialogDriver::Press(box, IDYES);
    });
    bool quit = false;
    // The second argument depends on the code: here it points to a bool that receives the answer,
    // for loading it points to the file name, and for leaving it is null.
    game->Notify(CGameControl::kAskQuit, &quit);
    EXPECT_EQ(question, "Do you really want to quit?");
    EXPECT_TRUE(quit);

    game->Notify(CGameControl::kLeaveToStart, nullptr);
    Pump();
    EXPECT_EQ(controller->GetGameWindow(), nullptr);
    ASSERT_NE(controller->GetStartWindow(), nullptr);
    // Asking to quit did not end the network, even though the answer was yes; this one entry comes
    // from leaving.
    EXPECT_EQ(log, std::vector<std::string>{"shutdown"});

    StartPreparedGame();
    std::string saved = "Saved Games/first.crg";
    controller->GetGameWindow()->Notify(CGameControl::kLeaveAndLoad, saved.data());
    Pump();
    EXPECT_EQ(controller->GetGameWindow(), nullptr);
    EXPECT_NE(controller->GetStartWindow(), nullptr)
        << "loading that cannot be prepared stays at the start window";
    EXPECT_EQ(controller->GetNetwork(), nullptr);

    // The failed load left the start window in place, so another game can begin from it.
    StartPreparedGame();
    const HWND window = controller->GetSafeHwnd();
    controller->GetGameWindow()->Notify(CGameControl::kLeaveAndQuit, nullptr);
    EXPECT_EQ(Pump().quitCode, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(CGameControlTest, OptionsAndAboutAreBoxesOverTheController) {
    ModalDialogDriver driver;
    ModalDialogDriver::ShownBox options;
    driver.Answer(options);
    Command(CGameControl::kNoOptionsCommand);
    EXPECT_EQ(options.text, "Sorry, currently there are no options available.");
    EXPECT_EQ(options.caption, "Corvane Ridge");

    std::string about;
    driver.Then([&](HWND box) {
        about = ModalDialogDriver::Caption(box);
        SendMessage(box, WM_COMMAND, IDOK, 0);
    });
    Command(CGameControl::kAboutCommand);
    EXPECT_EQ(about, "About Corvane Ridge");
}

TEST_F(CGameControlTest, TheAboutBoxShowsTheTitleAndSubtitle) {
    KVAboutBox box("Corvane Ridge", "Grey Lances Over Veldmark", controller);
    std::string title;
    std::string subtitle;
    ModalDialogDriver driver;
    driver.Then([&](HWND dialog) {
        // The credits open with the title, in the large heading font, then the subtitle.
        ScrollingTextList& credits = box.GetCredits()->GetList();
        // Items that are not text or have no font are passed over. The first text found becomes
        // the title and the next the subtitle, and the loop then stops.
        for (std::size_t index = 0; index < credits.GetItemCount(); ++index) {
            const auto* text = dynamic_cast<SimpleText_TextItem*>(credits.GetItem(index));
            if (text == nullptr || text->GetFont() == nullptr)
                continue;
            (title.empty() ? title : subtitle) = text->GetText();
            if (!subtitle.empty())
                break;
        }
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(box.DoModal());
    EXPECT_EQ(title, "Corvane Ridge");
    EXPECT_EQ(subtitle, "Grey Lances Over Veldmark");
}

// Enter and Escape close the about box, as they close any box.
TEST_F(CGameControlTest, EnterOrEscapeClosesTheAboutBox) {
    for (const int key : {VK_RETURN, VK_ESCAPE}) {
        KVAboutBox box("Corvane Ridge", "Grey Lances Over Veldmark", controller);
        ModalDialogDriver driver;
        driver.Then([&](HWND) { platform::test::InputInjector::PressKey(key); });
        // Enter counts as accepting and returns true, Escape returns false; the window must be
        // gone in both cases.
        EXPECT_EQ(box.DoModal(), key == VK_RETURN) << key;
        EXPECT_EQ(box.GetWindow()->GetSafeHwnd(), nullptr) << key;
    }
}

TEST_F(CGameControlTest, TheSystemMenusCloseIsIgnoredAndMinimisingGivesTheDesktopItsMode) {
    // Sent as the system menu would send it; the window must still exist after the pump.
    controller->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    Pump();
    ASSERT_TRUE(IsWindow(controller->GetSafeHwnd()));
    controller->ShowWindow(SW_MINIMIZE);
    Pump();
    // The desktop is 1024 wide and the game 800, so the width tells which mode is set.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    controller->SendMessage(WM_ACTIVATEAPP, TRUE);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800) << "activation sets the game's mode again";
    // Disabled as a modal dialog would leave it. Restoring must not enable it, or the user could
    // work behind the dialog.
    controller->EnableWindow(FALSE);
    controller->SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(IsIconic(controller->GetSafeHwnd()));
    EXPECT_FALSE(controller->IsWindowEnabled()) << "a modal dialog keeps it disabled";
}

} // namespace

namespace {

class CGameControlPlayTest : public CGameControlTest {
protected:
    // Fast mode belongs to the shared instance and would carry over into later tests. The
    // destructor resets it even when an assertion has ended the test early.
    ~CGameControlPlayTest() override { TestFile::Instance().SetFastMode(false); }

    // Null while no network exists, as at the start window.
    Win32GameDocument* Document() const {
        return controller->GetNetwork() ? controller->GetNetwork()->GetDocument() : nullptr;
    }
    static void SavePicture(HWND window, const std::string& name) {
        const std::string folder = CORVANE_SCREENSHOT_DIR "/../setup";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(window, folder + "/" + name));
    }
};

// "new" as a person plays it: the scenario list, the options, the second side, and the battle runs.
TEST_F(CGameControlPlayTest, NewGameChoosesAScenarioAndItsOptionsAndStartsTheGame) {
    TestFile::Instance().SetFastMode(true);
    ModalDialogDriver driver;
    // The set-up dialog is answered by its title when it is created, not as the next window in the
    // driver's queue.
    QueueOnCreation onCreation(driver);
    std::vector<std::string> captions;
    int32_t secondSide = -1;
    driver.Then([&](HWND window) {
        captions.push_back(ModalDialogDriver::Caption(window));
        WGDialog* selection = DialogOf(window);
        // The dialog is cancelled even after a failure; left open, it would keep the test waiting.
        if (selection == nullptr) {
            ADD_FAILURE() << "no selection dialog";
            SendMessage(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // The fixture battle is listed first.
        platform::test::InputInjector::Click(
            PointIn(*selection, GNScenarioSelectionDialog::kScenarioListId, 10, 5));
        // Lets the click take effect and the list be drawn before the picture is taken and OK is
        // pressed.
        platform::test::MessagePump::UntilIdle();
        SavePicture(window, "controller_select_scenario.png");
        platform::test::InputInjector::Click(PointIn(*selection, IDOK));
    });
    onCreation.Add("New Game Options", [&](HWND window) {
        captions.push_back(ModalDialogDriver::Caption(window));
        auto* options = dynamic_cast<SinglePlayerSetupDialog*>(DialogOf(window));
        if (options == nullptr) {
            ADD_FAILURE() << "no set-up dialog but " << captions.back();
            SendMessage(window, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        // Read while the dialog is open, to be compared later with the command the player was
        // given. Sides count from 0, so 1 is the second.
        secondSide = options->TopCommandOfSide(1);
        // One click moves the choice from the first side to the second.
        platform::test::InputInjector::Click(PointIn(*options, SinglePlayerSetupDialog::kPlayAsId));
        platform::test::InputInjector::Click(PointIn(*options, ScenarioSetupDialog::kSeasonalWeatherId));
        platform::test::MessagePump::UntilIdle();
        SavePicture(window, "controller_new_game_options.png");
        platform::test::InputInjector::Click(PointIn(*options, IDOK));
    });
    Command(CGameControl::kNewGameCommand);
    Pump();
    EXPECT_EQ(captions, (std::vector<std::string>{"Select Scenario", "New Game Options"}));
    ASSERT_NE(controller->GetGameWindow(), nullptr);
    EXPECT_EQ(controller->GetStartWindow(), nullptr);
    Win32GameDocument* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsRunning());
    EXPECT_EQ(document->GetScenario()->GetName(), "Fixture");
    ASSERT_NE(document->GetLocalCommand(), nullptr);
    EXPECT_EQ(document->GetLocalCommand()->GetObjectID(), secondSide);
    // The result of the single click on the weather control in the set-up dialog.
    EXPECT_EQ(document->GetScenario()->GetWeatherSetting(), 2);
    EXPECT_EQ(KSRandom::GetMode(), 0);
    // The default of -5 tells a stored 0 from a value never stored. The function returns an
    // unsigned number, so the cast brings -5 back as itself. Here the dialog's options were saved.
    EXPECT_EQ(static_cast<int>(application.GetProfileInt("Scenario Settings", "Orders Delay", -5)), 0);

    Command(CGameControl::kBackToStartCommand);
    Pump();
    EXPECT_EQ(controller->GetGameWindow(), nullptr);
    EXPECT_NE(controller->GetStartWindow(), nullptr);
    EXPECT_EQ(controller->GetNetwork(), nullptr);
    EXPECT_EQ(GNNetwork::GetCurrent(), nullptr);
}

// A saved game of the battle, written by the scenario runner, opens without any set-up.
TEST_F(CGameControlPlayTest, ASavedGameLoadsWithoutSetUp) {
    TestFile::Instance().SetFastMode(true);
    TempDir saves;
    const std::string saved = saves.File("first.crg");
    // Runs the battle for two minutes and saves at the first. The paths are quoted because they
    // may contain spaces.
    const std::string run = std::string("\"") + CORVANE_DATA_DIR +
                            "/run_scenario\" --minutes 2 --save-at 1 \"" + saved + "\" \"" +
                            CORVANE_DATA_DIR + "/Scenarios/Fixture.crs\" >/dev/null";
    ASSERT_EQ(std::system(run.c_str()), 0);
    StartupWindow* start = controller->GetStartWindow();
    ASSERT_NE(start, nullptr);
    // The start window takes the same code as the game window. The parameter is not const, hence
    // the cast.
    start->Notify(CGameControl::kLeaveAndLoad, const_cast<char*>(saved.c_str()));
    Pump();
    ASSERT_NE(controller->GetGameWindow(), nullptr);
    Win32GameDocument* document = Document();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsRunning());
    EXPECT_TRUE(controller->GetNetwork()->IsLoadingSavedGame());
    ASSERT_NE(document->GetLocalPlayer(), nullptr);
    // The default comes back, so no options were stored: the set-up dialog was not gone through.
    EXPECT_EQ(static_cast<int>(application.GetProfileInt("Scenario Settings", "Orders Delay", -5)), -5);
    Command(CGameControl::kBackToStartCommand);
    Pump();
    EXPECT_NE(controller->GetStartWindow(), nullptr);
}

} // namespace
