#include "datawindows/ForceDataWindow.h"
#include "datawindows/KSPropertySheet.h"
#include "datawindows/TaskDataWindow.h"
#include "game/TestFile.h"
#include "game/Win32GameDocument.h"
#include "interface/KVEndGameConfirmationDialog.h"
#include "interface/KVGameWindow.h"
#include "interface/RunUntilDialog.h"
#include "interface/ToolSelections.h"
#include "interface/ToolState.h"
#include "interface/frontend/CGameControl.h"
#include "interface/frontend/GameStartupOptionsDialog.h"
#include "interface/panes/KVDataSummaryControl.h"
#include "interface/panes/KVForceSummaryPane.h"
#include "interface/panes/KVObjectiveListBoxControl.h"
#include "interface/panes/KVReinforcementListControl.h"
#include "interface/panes/KVReinforcementTab.h"
#include "interface/panes/KVScenarioTab.h"
#include "interface/panes/KVSummaryPane.h"
#include "interface/sidebar/KVGameSpeedControl.h"
#include "interface/sidebar/KVGameTab.h"
#include "interface/sidebar/KVOrdersTab.h"
#include "interface/sidebar/KVSideBar.h"
#include "interface/sidebar/KVToolButton.h"
#include "interface/sidebar/KVToolPalette.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimTask.h"
#include "mapview/GameAnimWayPoint.h"
#include "mapview/Win32GameView.h"
#include "network/dialogs/GNScenarioSelectionDialog.h"
#include "network/game/GNMultiPlayerNetwork.h"
#include "network/game/GNNetwork.h"
#include "platform/base/ReachRecorder.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/core/ScenScenario.h"
#include "tests/fixtures/MenuIdleScript.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/fixtures/QueueOnCreation.h"
#include "tests/interface/FrontEndFixture.h"
#include "tests/interface/WGDialogInput.h"
#include "wgui/controls/WGTabControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::ReachRecorder;
using platform::test::InputInjector;
using Ids = std::set<int>;

// The rows of the scenario selection's list, in pixels from its top.
constexpr int kFixtureRow = 5;
constexpr int kSampleRow = 22;

const std::string kPictures = CORVANE_SCREENSHOT_DIR "/../reach";

// What a player can reach in the program: every dialog template (with the force data window's
// pages), every data pane of the side bar and every map tool (4 is the new-task tool).
const Ids kDialogs = {133, 4002, 14016, 14006, 14018, 14019, 14017, 115, 4001,
                      155, 154,  2027,  4006,  4007,  4011,  4017,  4019};
const Ids kPanes = {124, 125, 126, 127, 130, 132, 134, 135, 138, 139, 140, 141, 142, 144};
const Ids kTools = {1, 2, 4, 8, 9, 10, 11, 13};

std::string Difference(const Ids& expected, const Ids& recorded) {
    std::ostringstream text;
    for (const int id : expected)
        if (!recorded.count(id))
            text << " missing " << id;
    for (const int id : recorded)
        if (!expected.count(id))
            text << " unexpected " << id;
    return text.str();
}

POINT Inside(WGControl* control, int x, int y) {
    const CPoint corner = control->GetPositionInScreen();
    return POINT{corner.x + x, corner.y + y};
}

// The whole program in process as the player meets it: its start with the options dialog, the
// start window's commands, a game of the sample battle played with mouse and keys, a second game of
// the fixture battle run to its end, and quit. Every dialog, pane and tool reached is recorded.
class ReachabilityTest : public FrontEndFixture {
protected:
    ReachabilityTest() {
        TestFile::Instance().SetFastMode(true);
        GNMultiPlayerNetwork::SetPort(0);
        std::filesystem::remove_all(kPictures);
        std::filesystem::create_directories(kPictures);
    }
    ~ReachabilityTest() override {
        GNMultiPlayerNetwork::SetPort(GNMultiPlayerNetwork::kDefaultPort);
        TestFile::Instance().SetFastMode(false);
    }

    // The program's loop: the waiting messages, what the program does after a message (the changed
    // selection told, the network events), then its idle work.
    platform::test::PumpResult Pump() {
        const platform::test::PumpResult result = FrontEndFixture::Pump();
        application.AfterMessage();
        for (LONG count = 0; count < 8 && application.OnIdle(count); ++count) {
        }
        FrontEndFixture::Pump();
        return result;
    }
    void Shot(const std::string& name) {
        Pump();
        EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen(kPictures + "/" + name + ".png")) << name;
    }
    static void ShotOf(HWND window, const std::string& name) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        SaveDialogPicture(window, kPictures, name + ".png");
    }
    void ClickAt(POINT point) {
        InputInjector::MoveMouse(point);
        InputInjector::Click(point);
        Pump();
    }
    void Key(UINT key, char character = 0) {
        InputInjector::PressKey(key, character);
        Pump();
    }
    // The dialog of the caption, when it is made, is answered by the action; a drawn dialog's button
    // is clicked at its place.
    void WhenShown(const std::string& caption, std::function<void(HWND)> action) {
        onCreation.Add(caption, [caption, action](HWND window) {
            ShotOf(window, "dialog " + caption);
            action(window);
        });
    }
    static void ClickButton(HWND window, UINT id) {
        if (WGDialog* dialog = DialogOf(window))
            InputInjector::Click(PointIn(*dialog, id, 6, 5));
        else
            ModalDialogDriver::ClickItem(window, static_cast<int>(id));
    }

    CGameControl* Controller() const { return CGameControl::GetInstance(); }
    KVGameWindow* GameWindow() const { return Controller() ? Controller()->GetGameWindow() : nullptr; }
    Win32GameDocument* Document() const {
        GNNetwork* network = Controller() ? Controller()->GetNetwork() : nullptr;
        return network ? network->GetDocument() : nullptr;
    }
    KVSideBar& SideBar() const { return *GameWindow()->GetSideBar(); }
    Win32GameView& View() const { return *GameWindow()->GetGameView(); }
    KVDataSummaryPane* ShownPane() const { return SideBar().GetDataSummary()->GetShownPane(); }

    // The tab strip is clicked from its left until the tab is the active one.
    void ClickTab(WGTabControl& tabs, int index) {
        for (int x = 4; x < tabs.GetControlRect().Width() && tabs.GetActiveTab() != index; x += 8)
            ClickAt(Inside(&tabs, x, 6));
        EXPECT_EQ(tabs.GetActiveTab(), index);
    }
    // The list is clicked from its top down until the condition holds.
    void ClickDownUntil(WGControl& list, const std::function<bool()>& done) {
        for (int y = 3; y < list.GetControlRect().Height() && !done(); y += 4)
            ClickAt(Inside(&list, 12, y));
    }
    POINT ScreenPointOf(const KSPoint<int32_t>& map) {
        CPoint client = View().MapToClient(map);
        View().ClientToScreen(&client);
        return POINT{client.x, client.y};
    }

public:
    void StartWithTheOptionsDialog();
    void StartWindowCommands();
    void NewGame();
    void BeginNewGame(int row, const std::string& picture);
    void SummaryPanes();
    void PaletteTabs();
    void ForcePanesAndData();
    void Tools();
    void OrdersAndTaskPanes();
    void GameTabDialogs();
    void RunToTheEnd();
    void Quit();
    void ClickGameTabButton(UINT id);
    void ChooseFromDeveloperMenu(const std::vector<UINT>& keys);
    void PlayMinutes(int minutes);
    bool RunUntil(const std::function<bool()>& done);

protected:
    ModalDialogDriver driver;
    QueueOnCreation onCreation{driver};
    platform::ReachRecording recording;
};

// No resolution on the command line: the options dialog asks, and 800 x 600 is chosen.
void ReachabilityTest::StartWithTheOptionsDialog() {
    ChosenScreenResolution() = ScreenResolution{};
    application.WriteProfileInt("Feedback", "Sent", 1);
    driver.Then([](HWND dialog) {
        ShotOf(dialog, "01 startup options");
        ModalDialogDriver::ClickItem(dialog, GameStartupOptionsDialog::kResolutions[0].radioButtonId);
        ModalDialogDriver::ClickItem(dialog, IDOK);
    });
    application.m_lpCmdLine = "";
    ASSERT_TRUE(application.InitInstance());
    Key(VK_SPACE);
    ASSERT_NE(Controller(), nullptr);
    ASSERT_NE(Controller()->GetStartWindow(), nullptr);
    Shot("02 start window");
}

// About, then host and join as far as their dialogs go without a second machine.
void ReachabilityTest::StartWindowCommands() {
    WhenShown("About Corvane Ridge", [](HWND window) { ClickButton(window, IDOK); });
    ClickAt({612, 450});
    WhenShown("Multiplayer Host Setup", [](HWND window) { ClickButton(window, IDOK); });
    WhenShown("Network Game Setup", [](HWND window) { ClickButton(window, IDCANCEL); });
    ClickAt({291, 383});
    WhenShown("Multiplayer Client Setup", [](HWND window) { ClickButton(window, IDCANCEL); });
    ClickAt({260, 452});
    ASSERT_NE(Controller()->GetStartWindow(), nullptr);
}

// "New": the sample battle, listed second, with its reinforcements, and its options as they come.
void ReachabilityTest::NewGame() {
    BeginNewGame(kSampleRow, "03 sample battle");
}

// The scenario at the row of the selection's list, with its options as they come; the game paused.
void ReachabilityTest::BeginNewGame(int row, const std::string& picture) {
    WhenShown("Select Scenario", [row](HWND window) {
        WGDialog* selection = DialogOf(window);
        ASSERT_NE(selection, nullptr);
        InputInjector::Click(PointIn(*selection, GNScenarioSelectionDialog::kScenarioListId, 10, row));
        RunDialogMessages();
        InputInjector::Click(PointIn(*selection, IDOK, 6, 5));
    });
    WhenShown("New Game Options", [](HWND window) { ClickButton(window, IDOK); });
    ClickAt({190, 288});
    ASSERT_NE(GameWindow(), nullptr);
    ASSERT_NE(Document(), nullptr);
    Document()->SetGameSpeed(0);
    Shot(picture);
}

// Nothing selected: the summary with its objectives, each kind of objective row, the data of an
// objective, and the reinforcements with one of them.
void ReachabilityTest::SummaryPanes() {
    auto* summary = dynamic_cast<KVSummaryPane*>(ShownPane());
    ASSERT_NE(summary, nullptr);
    KVObjectiveListBoxControl* objectives = summary->GetScenarioTab()->GetList();
    const size_t rows = objectives->GetRows().size();
    Ids kinds;
    for (int y = 3; y < objectives->GetControlRect().Height() && kinds.size() < rows; y += 4) {
        ClickAt(Inside(objectives, 12, y));
        if (const KVObjectiveListBoxControl::Row* row = objectives->GetSelectedRow())
            kinds.insert(static_cast<int>(row - objectives->GetRows().data()));
    }
    Shot("04 objectives");
    // The first row, the most valuable objective, shows its data.
    ClickAt(Inside(objectives, 12, 3));
    const KVObjectiveListBoxControl::Row* first = objectives->GetSelectedRow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->objective) << first->name;
    Shot("04 objective data");
    ClickTab(*summary->GetTabs(), KVSummaryPane::kReinforcementsTab);
    KVReinforcementListControl* reinforcements = summary->GetReinforcementTab()->GetList();
    ClickDownUntil(*reinforcements, [&] { return reinforcements->GetSelectedRow() != nullptr; });
    Shot("05 reinforcements");
}

void ReachabilityTest::PaletteTabs() {
    WGTabControl& tabs = *SideBar().GetToolPalette()->GetTabControl();
    for (const int tab : {1, 2, 0}) {
        ClickTab(tabs, tab);
        Shot("06 palette tab " + std::to_string(tab));
    }
}

// Tab selects a unit; its pane's tabs are clicked in turn; a double click on it opens its data
// window, whose pages are chosen from its selector.
void ReachabilityTest::ForcePanesAndData() {
    InputInjector::MoveMouse({300, 300});
    Key(VK_TAB);
    if (ToolSelections::Instance().GetForces().empty()) {
        InputInjector::KeyDown(VK_SHIFT);
        Key(VK_TAB);
        InputInjector::KeyUp(VK_SHIFT);
        Pump();
    }
    ASSERT_EQ(ToolSelections::Instance().GetForces().size(), 1u);
    auto* pane = dynamic_cast<KVForceSummaryPane*>(ShownPane());
    ASSERT_NE(pane, nullptr) << (ShownPane() ? typeid(*ShownPane()).name() : "none");
    for (const int tab : {1, 2, 3, 0})
        ClickTab(*pane->GetTabs(), tab);
    Shot("07 force pane");

    const GameAnimForce* unit =
        dynamic_cast<ToolSelectedForce&>(*ToolSelections::Instance().GetForces().front()).GetForce();
    InputInjector::DoubleClick(ScreenPointOf(unit->GetPosition()));
    Pump();
    ASSERT_EQ(ForceDataWindow::GetOpenWindows().size(), 1u);
    ForceDataWindow& data = *ForceDataWindow::GetOpenWindows().front();
    for (int page = 1; page < data.GetPageCount(); ++page) {
        ModalDialogDriver::ClickItem(data.m_hWnd, KSPropertySheet::kSelectorId);
        Key(VK_DOWN);
        Key(VK_RETURN);
        EXPECT_EQ(data.GetActiveIndex(), page);
    }
    Shot("08 force data");
    data.SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
}

// Alt holds the magnifier; the letters and the orders tab pick the sight tools and the air strike;
// the developer menu the sight area and the path tools. Escape brings the arrow back each time.
void ReachabilityTest::Tools() {
    InputInjector::MoveMouse({300, 300});
    Pump();
    InputInjector::KeyDown(VK_MENU);
    Pump();
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolMag);
    InputInjector::KeyUp(VK_MENU);
    Pump();
    for (const char letter : {'L', 'T'}) {
        Key(letter, static_cast<char>(letter + 32));
        Shot(std::string("09 tool ") + letter);
        Key(VK_ESCAPE);
    }
    WGControl* airStrike =
        static_cast<WGControl*>(SideBar().GetToolPalette()->GetOrdersTab()->GetAirStrikeButton());
    ClickAt(Inside(airStrike, 6, 6));
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolAirStrike) << "the air strike button";
    Key(VK_ESCAPE);
    ChooseFromDeveloperMenu({'T', VK_DOWN, VK_RETURN});
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolLOSArea);
    Key(VK_ESCAPE);
    ChooseFromDeveloperMenu({'T', VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolPath);
    Key(VK_ESCAPE);
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow);
}

// Nearer with the magnifier held under Alt, "M" and a click give the selected unit a move; a click
// on its way point brings the edit pane and a double click its task data window. After a few minutes
// of play a way point of the unit's own plan brings the view pane.
void ReachabilityTest::OrdersAndTaskPanes() {
    InputInjector::MoveMouse({300, 300});
    // Through the chain of command with the arrow keys to a unit that may be given a task.
    std::vector<UINT> steps = {VK_UP, VK_DOWN};
    steps.insert(steps.end(), 8, VK_RIGHT);
    steps.push_back(VK_DOWN);
    steps.insert(steps.end(), 8, VK_RIGHT);
    for (size_t step = 0; step < steps.size() && !ToolSelections::Instance().CanCreateTask(); ++step)
        Key(steps[step]);
    ASSERT_EQ(ToolSelections::Instance().GetForces().size(), 1u);
    GameAnimForce* unit =
        dynamic_cast<ToolSelectedForce&>(*ToolSelections::Instance().GetForces().front()).GetForce();
    for (int step = 0; step < 3; ++step) {
        InputInjector::KeyDown(VK_MENU);
        ClickAt(ScreenPointOf(unit->GetPosition()));
        InputInjector::KeyUp(VK_MENU);
        Pump();
    }
    const KSPoint<int32_t> start = unit->GetPosition();
    const POINT target = ScreenPointOf(KSPoint<int32_t>(start.GetX() + 800, start.GetY() - 400));
    InputInjector::MoveMouse(target);
    Key('M', 'm');
    EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolNewTask);
    ClickAt(target);
    Shot("10 order given");
    ClickAt(target);
    Shot("11 task edit pane");

    for (int click = 0; click < 8 && !unit->IsSelected(); ++click)
        ClickAt(ScreenPointOf(unit->GetPosition()));
    ASSERT_TRUE(unit->IsSelected());
    PlayMinutes(3);
    ASSERT_FALSE(unit->GetTaskAnimations().empty()) << "no plan of the selected unit";
    const KSPoint<int32_t> planned =
        unit->GetTaskAnimations().front()->GetWayPoints().back()->GetData().position;
    ClickAt(ScreenPointOf(planned));
    Shot("12 task view pane");
    // Off the unit, so that only the order's way point lies under the pointer.
    ClickAt(ScreenPointOf(KSPoint<int32_t>(start.GetX() + 1200, start.GetY() + 1600)));
    EXPECT_TRUE(ToolSelections::Instance().GetForces().empty());
    InputInjector::DoubleClick(target);
    Pump();
    EXPECT_EQ(TaskDataWindow::GetOpenWindows().size(), 1u);
    Shot("13 task data");
    TaskDataWindow::CloseAll();
    Pump();
}

// The fastest of the speed buttons lets the battle run until the clock has gone the minutes on;
// the pause button stops it again.
void ReachabilityTest::PlayMinutes(int minutes) {
    const KSDateTime until = Document()->GetScenario()->GetCurrentTime() + KSDuration(minutes);
    WGControl* speed = static_cast<WGControl*>(SideBar().GetGameSpeed());
    ClickAt(Inside(speed, speed->GetControlRect().Width() - 6, 8));
    EXPECT_TRUE(RunUntil([&] { return Document()->GetScenario()->GetCurrentTime() >= until; }))
        << "the battle stands at " << Document()->GetScenario()->GetCurrentTime().GetText();
    ClickAt(Inside(speed, 6, 8));
}

// The program's loop on the real clock while the game thread plays, for five minutes at most (a
// sanitised build plays far slower).
bool ReachabilityTest::RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        RunDialogMessages();
        application.AfterMessage();
        application.OnIdle(0);
        session.Clock().Advance(10);
        std::this_thread::yield();
    }
    return true;
}

void ReachabilityTest::ClickGameTabButton(UINT id) {
    WGTabControl& tabs = *SideBar().GetToolPalette()->GetTabControl();
    ClickTab(tabs, 3);
    ClickAt(Inside(SideBar().GetToolPalette()->GetGameTab()->GetControl(id), 6, 5));
}

// The game tab's surrender and leave questions, answered no, and the about box.
void ReachabilityTest::GameTabDialogs() {
    WhenShown("Surrender", [](HWND window) { ClickButton(window, IDCANCEL); });
    ClickGameTabButton(KVGameTab::kSurrenderId);
    WhenShown("End Game", [](HWND window) { ClickButton(window, IDCANCEL); });
    ClickGameTabButton(KVGameTab::kLeaveGameId);
    WhenShown("About Corvane Ridge", [](HWND window) { ClickButton(window, IDOK); });
    ClickGameTabButton(KVGameTab::kAboutId);
    ASSERT_NE(GameWindow(), nullptr);
}

// The game is left for the start window, and a second game of the shorter fixture battle begun; F12's
// "Run Until", stepped by hours past the scenario's end, runs it to its end. The end-of-game dialog is
// left with "End Game" and the start window returns.
void ReachabilityTest::RunToTheEnd() {
    WhenShown("End Game", [](HWND window) { ClickButton(window, KVEndGameConfirmationDialog::kLeaveId); });
    ClickGameTabButton(KVGameTab::kLeaveGameId);
    ASSERT_NE(Controller()->GetStartWindow(), nullptr);
    BeginNewGame(kFixtureRow, "14 fixture battle");
    ChooseFromDeveloperMenu({'U'});
    RunUntilDialog* runUntil = RunUntilDialog::GetCurrent();
    ASSERT_NE(runUntil, nullptr);
    const KSDateTime end = Document()->GetScenario()->GetEndTime();
    // A click a second, so that none is taken for a double click.
    for (int hour = 0; hour < 200 && runUntil->GetTarget() <= end; ++hour) {
        ModalDialogDriver::ClickItem(runUntil->m_hWnd, RunUntilDialog::kPlusHour);
        session.Clock().Advance(1000);
        Pump();
    }
    Pump();
    Shot("15 run until");
    bool ended = false;
    WhenShown("End of Game", [&ended](HWND window) {
        ended = true;
        ClickButton(window, IDOK);
    });
    ModalDialogDriver::ClickItem(runUntil->m_hWnd, RunUntilDialog::kRunNow);
    RunUntil([&] { return ended; });
    ASSERT_TRUE(ended) << "the battle did not end";
    Pump();
    ASSERT_NE(Controller()->GetStartWindow(), nullptr);
}

// Quit on the start window ends the program's loop; the survey was sent before, so it does not start.
void ReachabilityTest::Quit() {
    InputInjector::MoveMouse({692, 450});
    InputInjector::Click({692, 450});
    EXPECT_EQ(Pump().quitCode, 0);
    EXPECT_EQ(application.ExitInstance(), 0);
    EXPECT_TRUE(programsRun.empty());
}

// F12 over the map, then the keys in the developer menu.
void ReachabilityTest::ChooseFromDeveloperMenu(const std::vector<UINT>& keys) {
    InputInjector::MoveMouse({300, 300});
    MenuIdleScript script;
    script.Then([&](HWND) {
        InputInjector::MoveMouse({790, 590});
        for (size_t key = 0; key + 1 < keys.size(); ++key)
            InputInjector::PressKey(keys[key],
                                    keys[key] >= 'A' && keys[key] <= 'Z' ? char(keys[key] + 32) : 0);
    });
    script.Then([&](HWND) { InputInjector::PressKey(keys.back()); });
    Key(VK_F12);
}

TEST_F(ReachabilityTest, EveryDialogPaneAndToolIsReachedByThePlayer) {
    const std::vector<std::pair<const char*, void (ReachabilityTest::*)()>> steps = {
        {"start", &ReachabilityTest::StartWithTheOptionsDialog},
        {"start window", &ReachabilityTest::StartWindowCommands},
        {"new game", &ReachabilityTest::NewGame},
        {"summary", &ReachabilityTest::SummaryPanes},
        {"palette", &ReachabilityTest::PaletteTabs},
        {"force", &ReachabilityTest::ForcePanesAndData},
        {"tools", &ReachabilityTest::Tools},
        {"orders", &ReachabilityTest::OrdersAndTaskPanes},
        {"game tab", &ReachabilityTest::GameTabDialogs},
        {"run to the end", &ReachabilityTest::RunToTheEnd},
        {"quit", &ReachabilityTest::Quit},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        (this->*step)();
        if (HasFatalFailure()) {
            application.ExitInstance();
            break;
        }
    }

    EXPECT_EQ(Difference(kDialogs, ReachRecorder::Recorded(ReachRecorder::Kind::Dialog)), "");
    EXPECT_EQ(Difference(kPanes, ReachRecorder::Recorded(ReachRecorder::Kind::Pane)), "");
    EXPECT_EQ(Difference(kTools, ReachRecorder::Recorded(ReachRecorder::Kind::Tool)), "");
}

} // namespace
