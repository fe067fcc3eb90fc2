#include "datawindows/DataWindowTemplates.h"
#include "datawindows/ForceDataWindow.h"
#include "datawindows/KSPropertySheet.h"
#include "datawindows/TaskDataWindow.h"
#include "game/TestFile.h"
#include "interface/frontend/GameStartupOptionsDialog.h"
#include "interface/panes/KVDataSummaryControl.h"
#include "interface/panes/KVForceSummaryPane.h"
#include "interface/panes/KVObjectiveListBoxControl.h"
#include "interface/panes/KVPaneTemplates.h"
#include "interface/panes/KVReinforcementListControl.h"
#include "interface/panes/KVReinforcementTab.h"
#include "interface/panes/KVScenarioTab.h"
#include "interface/panes/KVSummaryPane.h"
#include "interface/panes/KVTaskEditPane.h"
#include "interface/panes/KVTaskViewPane.h"
#include "interface/sidebar/KVOptionsTab.h"
#include "interface/sidebar/KVViewTab.h"
#include "network/game/GNMultiPlayerNetwork.h"
#include "platform/base/ReachRecorder.h"
#include "tests/interface/WholeGamePath.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

using platform::ReachRecorder;
using Ids = std::set<int>;
using Reached = ReachRecorder::Kind;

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

// The whole game as the player meets it, recorded: the start with the options dialog, host and join
// as far as they go without a second machine; a game of the sample battle for its objectives and
// reinforcements, the palette's tabs and every map tool; then the whole-game path through a game of
// the fixture battle with steps of the walk's own where the path passes by a screen (the task panes
// and data window, the force panes and data window, Run Until opened and cancelled), saved, left,
// loaded, surrendered and quit. The battle is not run to its end: the surrender ends it.
class ReachabilityTest : public WholeGamePath {
protected:
    ReachabilityTest() {
        TestFile::Instance().SetFastMode(true);
        GNMultiPlayerNetwork::SetPort(0);
        pictureFolder = pictureFolder->parent_path() / "reach";
        std::filesystem::remove_all(*pictureFolder);
    }
    ~ReachabilityTest() override {
        GNMultiPlayerNetwork::SetPort(GNMultiPlayerNetwork::kDefaultPort);
        TestFile::Instance().SetFastMode(false);
    }

    // A step after which the dialog, pane or tool of the id has been reached.
    void ThenReaches(const std::string& name, std::function<std::string()> script, Reached kind, int id) {
        Then({name, std::move(script), {}, [kind, id] {
                  EXPECT_EQ(ReachRecorder::Recorded(kind).count(id), 1u) << id << " not reached";
              }});
    }

    void StartupOptionsSteps();
    void HostAndJoinSteps();
    void SummarySteps();
    void PaletteTabSteps();
    void ToolSteps();
    void TaskPaneSteps();
    void ForceSteps();
    void TaskViewSteps();
    void RunUntilCancelledSteps();

    static KVSummaryPane* SummaryPane() {
        return dynamic_cast<KVSummaryPane*>(SideBar()->GetDataSummary()->GetShownPane());
    }
    static KVForceSummaryPane* ForcePane() {
        return dynamic_cast<KVForceSummaryPane*>(SideBar()->GetDataSummary()->GetShownPane());
    }
    static HWND ItemOfActive(int id) { return GetDlgItem(GetActiveWindow(), id); }
    // A map point away from the side bar, for the pointer when a key is to reach the map.
    static std::string OverTheMap() { return "move 500 300\n"; }

    platform::ReachRecording recording;
};

// No resolution on the command line: the options dialog asks, and 800 x 600 is chosen.
void ReachabilityTest::StartupOptionsSteps() {
    Then({"startup_options", {}, [] { return ActiveCaption() == "Startup Options"; }, {}});
    // The intro that follows paints on until it ends.
    Step chosen{
        "startup_options_chosen",
        [] {
            return Click(CentreOf(ItemOfActive(GameStartupOptionsDialog::kResolutions[0].radioButtonId))) +
                   Click(CentreOf(ItemOfActive(IDOK)));
        },
        {},
        {}};
    chosen.endsWhilePainting = true;
    Then(chosen);
}

// Host up to the network set-up dialog and join up to its own, each cancelled: there is no second
// machine.
void ReachabilityTest::HostAndJoinSteps() {
    Then({"host_setup",
          [] { return Click(StartButton(StartupWindow::kHost)) + Wait(300); },
          {},
          [] { EXPECT_EQ(ActiveCaption(), "Multiplayer Host Setup"); }});
    Then({"network_game_setup",
          [] { return Click(ControlPoint(IDOK)) + Wait(300); },
          {},
          [] { EXPECT_EQ(ActiveCaption(), "Network Game Setup"); }});
    Then({"host_cancelled",
          [] { return Click(ControlPoint(IDCANCEL)) + Wait(300); },
          [] { return Controller()->GetStartWindow() != nullptr && ActiveDialog() == nullptr; },
          {}});
    Then({"join_setup",
          [] { return Click(StartButton(StartupWindow::kJoin)) + Wait(300); },
          {},
          [] { EXPECT_EQ(ActiveCaption(), "Multiplayer Client Setup"); }});
    Then({"join_cancelled",
          [] { return Click(ControlPoint(IDCANCEL)) + Wait(300); },
          [] { return Controller()->GetStartWindow() != nullptr && ActiveDialog() == nullptr; },
          {}});
}

// Nothing selected: the summary's objectives, the side's own first and "Destroy the Enemy" last, and
// its reinforcements with one of them.
void ReachabilityTest::SummarySteps() {
    ThenReaches(
        "objective_data", [] { return Click(RowPoint(SummaryPane()->GetScenarioTab()->GetList(), 0)); },
        Reached::Pane, KVPaneTemplates::kObjectiveData);
    ThenReaches(
        "destroy_the_enemy",
        [] {
            KVObjectiveListBoxControl* list = SummaryPane()->GetScenarioTab()->GetList();
            return Click(RowPoint(list, static_cast<int>(list->GetRows().size()) - 1));
        },
        Reached::Pane, KVPaneTemplates::kEnemyKills);
    ThenReaches(
        "reinforcements",
        [] { return Click(TabPoint(SummaryPane()->GetTabs(), KVSummaryPane::kReinforcementsTab)); },
        Reached::Pane, KVPaneTemplates::kReinforcements);
    ThenReaches(
        "reinforcement_data",
        [] { return Click(RowPoint(SummaryPane()->GetReinforcementTab()->GetList(), 0)); }, Reached::Pane,
        KVPaneTemplates::kReinforcementData);
}

// The palette's view and options tabs, then its orders tab again.
void ReachabilityTest::PaletteTabSteps() {
    const auto clickPaletteTab = [](int tab) {
        return [tab] { return Click(TabPoint(SideBar()->GetToolPalette()->GetTabControl(), tab)); };
    };
    ThenReaches("view_tab", clickPaletteTab(1), Reached::Pane, KVViewTab::kDialogId);
    ThenReaches("options_tab", clickPaletteTab(2), Reached::Pane, KVOptionsTab::kDialogId);
    Then({"orders_tab", clickPaletteTab(0), {}, {}});
}

// Alt holds the magnifier; the letters pick the sight tools, the developer menu the sight area and
// the path tools, the orders tab's button the air strike. Escape brings the arrow back.
void ReachabilityTest::ToolSteps() {
    struct ToolStep {
        const char* name;
        std::string keys;
        int tool;
    };
    const ToolStep tools[] = {
        {"magnifier", Key("VK_MENU"), kToolMag},
        {"sight_line", Key("l"), kToolLOS},
        {"unit_to_unit_sight", Key("t"), kToolUnitToUnitLOS},
        {"sight_area", Key("VK_F12") + Key("t") + Key("VK_DOWN") + Key("VK_RETURN"), kToolLOSArea},
        {"path",
         Key("VK_F12") + Key("t") + Key("VK_DOWN") + Key("VK_DOWN") + Key("VK_RIGHT") + Key("VK_RETURN"),
         kToolPath},
    };
    for (const ToolStep& tool : tools)
        ThenReaches(
            tool.name, [keys = tool.keys] { return OverTheMap() + keys; }, Reached::Tool, tool.tool);
    ThenReaches(
        "air_strike",
        [] {
            return Key("VK_ESCAPE") +
                   Click(CentreOfControl(SideBar()->GetToolPalette()->GetOrdersTab()->GetAirStrikeButton()));
        },
        Reached::Tool, kToolAirStrike);
    Then({"arrow_again",
          [] { return OverTheMap() + Key("VK_ESCAPE"); },
          {},
          [] { EXPECT_EQ(ToolState::GetCurrent()->GetToolId(), kToolArrow); }});
}

// The order's way point clicked brings its edit pane; off the force, so that only the way point lies
// under the pointer, a double click on it its data window.
void ReachabilityTest::TaskPaneSteps() {
    ThenReaches(
        "task_edit_pane", [this] { return Click(orderPoint) + Wait(300); }, Reached::Pane,
        KVTaskEditPane::kDialogId);
    Then({"nothing_selected",
          [this] {
              const KSPoint<int32_t> order = MapPointAt(orderPoint);
              return Click(OnScreen(KSPoint<int32_t>(order.GetX() + 1200, order.GetY() + 1600))) + Wait(600);
          },
          {},
          [] { EXPECT_TRUE(ToolSelections::Instance().GetForces().empty()); }});
    ThenReaches(
        "task_data", [this] { return Click(orderPoint) + Click(orderPoint) + Wait(300); }, Reached::Dialog,
        DataWindowTemplates::kTaskData);
    Then({"task_data_closed",
          [] {
              const auto& open = TaskDataWindow::GetOpenWindows();
              return open.empty() ? std::string()
                                  : Click(CentreOf(
                                        GetDlgItem(open.front()->GetSafeHwnd(), TaskDataWindow::kCancelId)));
          },
          [] { return TaskDataWindow::GetOpenWindows().empty(); },
          {}});
}

// The ordered force clicked again: its pane's tabs in turn, and a double click opens its data
// window, whose pages are chosen from its selector.
void ReachabilityTest::ForceSteps() {
    Then({"force_selected",
          [this] { return Click(OnScreen(orderedForce->GetLocation())) + Wait(300); },
          [] { return ForcePane() != nullptr; },
          {}});
    const std::pair<int, UINT> tabs[] = {
        {KVForceSummaryPane::kEquipmentTab, KVPaneTemplates::kForceEquipment},
        {KVForceSummaryPane::kInfoTab, KVPaneTemplates::kForceInfo},
        {KVForceSummaryPane::kCommanderTab, KVPaneTemplates::kCommander},
        {KVForceSummaryPane::kStatusTab, KVPaneTemplates::kForceStatus}};
    for (const auto& [tab, pane] : tabs)
        ThenReaches(
            "force_tab_" + std::to_string(tab),
            [tab] { return Click(TabPoint(ForcePane()->GetTabs(), tab)); }, Reached::Pane,
            static_cast<int>(pane));
    ThenReaches(
        "force_data",
        [this] {
            const POINT unit = OnScreen(orderedForce->GetLocation());
            return Click(unit) + Click(unit) + Wait(300);
        },
        Reached::Dialog, DataWindowTemplates::kForceData);
    for (const UINT page : {DataWindowTemplates::kStrengthPage, DataWindowTemplates::kCommanderPage})
        ThenReaches(
            "force_data_page_" + std::to_string(page),
            [] {
                return Click(CentreOf(ItemOfActive(KSPropertySheet::kSelectorId))) + Key("VK_DOWN") +
                       Key("VK_RETURN");
            },
            Reached::Dialog, static_cast<int>(page));
    Then({"force_data_closed",
          [] { return Key("VK_ESCAPE"); },
          [] { return ForceDataWindow::GetOpenWindows().empty(); },
          {}});
}

// Once the battle has run on, the ordered force's own task ends where the order's way point is: a
// second click on the spot steps from the order to the task, whose way point brings the view pane.
void ReachabilityTest::TaskViewSteps() {
    Then({"force_selected_again",
          [this] { return Click(OnScreen(orderedForce->GetLocation())) + Wait(300); },
          [this] { return SelectedForce() == orderedForce; },
          {}});
    ThenReaches(
        "task_view_pane", [this] { return Click(orderPoint) + Wait(600) + Click(orderPoint) + Wait(300); },
        Reached::Pane, KVTaskViewPane::kDialogId);
}

void ReachabilityTest::RunUntilCancelledSteps() {
    RunUntilDialogSteps();
    Then({"run_until_cancelled",
          [] { return Click(CentreOf(ItemOfActive(IDCANCEL))); },
          [] { return RunUntilDialog::GetCurrent() == nullptr; },
          {}});
}

TEST_F(ReachabilityTest, EveryDialogPaneAndToolIsReachedByThePlayer) {
    application.WriteProfileInt("Feedback", "Sent", 1);
    StartupOptionsSteps();
    IntroSteps();
    HostAndJoinSteps();
    NewGameSteps(kSample);
    SummarySteps();
    PaletteTabSteps();
    ToolSteps();
    LeaveSteps();
    NewGameSteps(kFixture);
    OrderSteps();
    TaskPaneSteps();
    ForceSteps();
    SpeedSteps();
    PlayAndSaveSteps();
    TaskViewSteps();
    RunUntilCancelledSteps();
    LeaveSteps();
    LoadSteps();
    AboutSurrenderAndQuitSteps();
    EXPECT_EQ(RunProgram(""), 0);
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_TRUE(programsRun.empty()) << "the survey was sent before";

    EXPECT_EQ(Difference(kDialogs, ReachRecorder::Recorded(Reached::Dialog)), "");
    EXPECT_EQ(Difference(kPanes, ReachRecorder::Recorded(Reached::Pane)), "");
    EXPECT_EQ(Difference(kTools, ReachRecorder::Recorded(Reached::Tool)), "");
}

} // namespace
