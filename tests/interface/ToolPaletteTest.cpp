#include "interface/ToolPalette.h"

#include "interface/ToolNewTask.h"
#include "mapview/WindowFactory.h"
#include "scenario/core/ScenReport.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "tests/fixtures/RecordingPalette.h"
#include "tests/interface/OwnForcesGame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ReportedFactory : public WindowFactory {
public:
    bool RunEndGameDialog(const std::string&, const std::string&, int32_t, bool,
                          const std::array<EndGameResult, 2>&) override {
        return false;
    }
    void ShowReport(ScenReport* report) override { shown.push_back(report->GetText()); }

    std::vector<std::string> shown;
};

class ToolPaletteTest : public ::testing::Test {
protected:
    ToolPaletteTest() { palette.AttachToDocument(); }

    bool Enabled(int32_t tool) const { return palette.enabled.at(tool); }

    OwnForcesGame game;
    RecordingPalette palette;
};

// Every switch shows the current tool with its task type, 26 for a tool that is no new task; the
// palette's own remembered tool stays the arrow.
TEST_F(ToolPaletteTest, TheViewShowsTheCurrentToolAndItsTaskType) {
    ToolState::SetNewTaskTool(kTaskBombard);
    EXPECT_EQ(palette.shown, std::make_pair(4, 9));
    ToolState::SetTool(kToolLOS);
    EXPECT_EQ(palette.shown, std::make_pair(9, 26));
    ToolState::RestorePaletteTool();
    EXPECT_EQ(palette.shown, std::make_pair(1, 26));
    EXPECT_EQ(palette.GetRememberedTool(), 1);
    EXPECT_EQ(ToolPalette::GetCurrent(), &palette);
}

// Own forces make the task buttons available; enemy records alone take them away, yet the new-task
// tool in hand stays current.
TEST_F(ToolPaletteTest, OnlyEnemiesSelectedDisableTheTaskButtonsAndKeepTheTool) {
    OwnForcesGame::SelectOwn({game.DetachedSubUnit()});
    EXPECT_TRUE(Enabled(4));
    EXPECT_TRUE(Enabled(8));
    ToolState::SetNewTaskTool(kTaskAttack);
    ScenIntelEnemyForce record;
    PlainForceIcon enemy(record);
    ToolSelections::Instance().Clear(1);
    ToolSelections::Instance().Select(ToolSelectedForce(&enemy, 5));
    ToolSelections::NotifyChanged();
    EXPECT_FALSE(Enabled(4));
    EXPECT_TRUE(Enabled(8));
    ASSERT_NE(dynamic_cast<ToolNewTask*>(ToolState::GetCurrent()), nullptr);
    EXPECT_EQ(static_cast<ToolNewTask*>(ToolState::GetCurrent())->GetTaskType(), kTaskAttack);
    ToolSelections::Instance().Clear(1);
}

// Handing the command to the staff, or a stopped game, leaves the player nothing to order.
TEST_F(ToolPaletteTest, TotalStaffSupportAndAStoppedGameDisableTasksAndAirStrikes) {
    const std::pair<const char*, std::function<void()>> situations[] = {
        {"total staff support",
         [&] { game.Player().SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement); }},
        {"the game stopped", [&] { game.Document().EndGameOnNetworkError("The connection was lost."); }},
    };
    for (const auto& [name, arrange] : situations) {
        // Handing the command to the staff drops the player's tasks: each case makes its own.
        game.Player().SetStaffSupport(ScenHumanPlayer::kNoStaffSupport);
        OwnForcesGame::SelectOwn({game.DetachedSubUnit()});
        ASSERT_TRUE(Enabled(4) && Enabled(8) && palette.reattach) << name;
        arrange();
        EXPECT_FALSE(Enabled(4)) << name;
        EXPECT_FALSE(Enabled(8)) << name;
        EXPECT_FALSE(palette.reattach) << name;
    }
    ToolSelections::Instance().Clear(1);
}

// Only one own force with its own task and its formation's task to go back to may be reattached.
TEST_F(ToolPaletteTest, ReattachIsOfferedForOneOwnForceWithThePairOfTasks) {
    ScenRealForce* unit = game.DetachedSubUnit();
    ASSERT_NE(unit, nullptr);
    ScenRealForce* superior = unit->GetParentForce();
    struct Case {
        const char* name;
        std::vector<ScenRealForce*> selected;
        bool offered;
    };
    for (const Case& test :
         {Case{"the detached unit", {unit}, true}, Case{"it and its superior", {unit, superior}, false},
          Case{"nothing", {}, false}, Case{"the detached unit again", {unit}, true}}) {
        OwnForcesGame::SelectOwn(test.selected);
        EXPECT_EQ(palette.reattach, test.offered) << test.name;
    }
    ToolSelections::Instance().Clear(1);
}

// The map hears of the local player's reports only.
TEST_F(ToolPaletteTest, AReportForAnotherPlayerNeverReachesTheMap) {
    ReportedFactory factory;
    CKepDatabase& database = game.Document().GetScenarioDatabase();
    auto* other = new ScenHumanPlayer;
    database.Add(other);
    for (auto [player, text] :
         {std::make_pair(other, "to the enemy"), std::make_pair(&game.Player(), "to us")}) {
        auto* report = new ScenReport;
        database.Add(report);
        report->SetPlayer(player);
        report->SetText(text);
        palette.ReceiveNotification(ScenHumanPlayer::kReportAdded, report);
    }
    EXPECT_EQ(factory.shown, std::vector<std::string>{"to us"});
}

} // namespace
