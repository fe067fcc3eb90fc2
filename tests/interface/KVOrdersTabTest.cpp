#include "interface/sidebar/KVOrdersTab.h"

#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "game/GameTask.h"
#include "interface/ToolNewTask.h"
#include "interface/sidebar/KVToolButton.h"
#include "scenario/forces/ScenForceGroup.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/interface/MapMessages.h"
#include "tests/interface/SideBarGame.h"
#include "wgui/controls/WGButtonControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class KVOrdersTabTest : public SideBarGame {
protected:
    KVOrdersTab& Orders() const { return *Palette().GetOrdersTab(); }
    // An own force on the map that moves only with others (a headquarters in its cars).
    ScenRealForce* ForceThatMovesOnlyWithOthers() const {
        for (const auto& icon : game.GetIcons()) {
            const EstabForce* type = icon->GetForce().GetEstabForce();
            if (type && type->GetFigures().movementClass == kMovementWheeled)
                return dynamic_cast<ScenRealForce*>(&icon->GetForce());
        }
        return nullptr;
    }
    // The task buttons that show pressed, by index.
    std::vector<int> SelectedTaskButtons() const {
        std::vector<int> selected;
        for (int index = 0; index < KVOrdersTab::kTaskButtonCount; ++index)
            if (Orders().GetTaskButton(index)->IsSelected())
                selected.push_back(index);
        return selected;
    }
};

TEST_F(KVOrdersTabTest, TheTabIsTheProgramsPaletteWithItsButtonsInPlace) {
    EXPECT_EQ(ToolPalette::GetCurrent(), &Orders());
    EXPECT_TRUE(Orders().IsSideBarPalette());
    EXPECT_EQ(Orders().GetControlRect(), CRect(4, 4, 186, 100));
    EXPECT_EQ(Orders().GetTaskButton(5)->GetControlRect(), CRect(30, 24, 60, 48));
    EXPECT_EQ(Orders().GetTaskButton(11)->GetControlRect(), CRect(90, 48, 120, 72));
    EXPECT_EQ(Orders().GetReattachButton()->GetControlRect(), CRect(0, 72, 120, 96));
    const CRect column[] = {CRect(122, 0, 181, 22), CRect(122, 24, 181, 47), CRect(122, 49, 181, 71),
                            CRect(122, 73, 181, 96)};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(KVOrdersTab::RightColumnRect(row), column[row]) << row;
    EXPECT_EQ(Orders().GetCancelButton()->GetControlRect(), column[0]);
    EXPECT_EQ(Orders().GetAirStrikeButton()->GetControlRect(), column[1]);
    EXPECT_EQ(Orders().GetLineOfSightButton()->GetControlRect(), column[2]);
    EXPECT_EQ(Orders().GetThreatsButton()->GetControlRect(), column[3]);
    EXPECT_FALSE(Orders().GetReattachButton()->IsEnabled());
}

// The key's name, " - " and the name; a task type without a key shows its name alone.
TEST_F(KVOrdersTabTest, TooltipsNameTheKeyAndTheTool) {
    KVTaskToolButton withoutKey(1);
    struct Case {
        WGControl* button;
        std::string tip;
    };
    for (const Case& test :
         {Case{Orders().GetTaskButton(0), "M - Move"}, Case{Orders().GetTaskButton(3), "B - Bombard"},
          Case{Orders().GetTaskButton(9), "X - Deny Bridge"},
          Case{Orders().GetCancelButton(), "Esc - Cancel"},
          Case{Orders().GetAirStrikeButton(), "S - Air strike"},
          Case{Orders().GetLineOfSightButton(), "L - Line of sight"},
          Case{Orders().GetThreatsButton(), "T - Locate Threats"}, Case{&withoutKey, "Dummy - was Pursue"}})
        EXPECT_EQ(test.button->GetToolTipText(), test.tip);
}

// Bombard pressed makes the new-task tool current with its type, shows only that button pressed and
// enables Cancel; Cancel brings back the arrow, releases every button and goes dark itself.
TEST_F(KVOrdersTabTest, BombardThenCancel) {
    OwnForcesGame::SelectOwn({game.DetachedSubUnit()});
    Pump();
    ASSERT_TRUE(Orders().GetTaskButton(3)->IsEnabled());
    EXPECT_FALSE(Orders().GetCancelButton()->IsEnabled());
    ClickOn(Orders().GetTaskButton(3));
    auto* tool = dynamic_cast<ToolNewTask*>(ToolState::GetCurrent());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetTaskType(), 9);
    EXPECT_EQ(SelectedTaskButtons(), std::vector<int>{3});
    EXPECT_TRUE(Orders().GetCancelButton()->IsEnabled());
    EXPECT_TRUE(SaveSideBar("orders_tab_bombard.png"));

    ClickOn(Orders().GetCancelButton());
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolArrow);
    EXPECT_TRUE(SelectedTaskButtons().empty());
    EXPECT_FALSE(Orders().GetCancelButton()->IsEnabled());

    ClickOn(Orders().GetLineOfSightButton());
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolLOS);
    EXPECT_TRUE(Orders().GetLineOfSightButton()->IsSelected());
    ClickOn(Orders().GetAirStrikeButton());
    EXPECT_EQ(ToolState::GetActiveToolId(), kToolAirStrike);
    EXPECT_FALSE(Orders().GetLineOfSightButton()->IsSelected());
    ToolSelections::Instance().Clear(1);
}

// With nothing selected the task buttons are dark; the model's answers reach the buttons.
TEST_F(KVOrdersTabTest, TheModelEnablesTheButtonGroups) {
    ToolSelections::Instance().Clear(1);
    ToolSelections::NotifyChanged();
    for (int index = 0; index < KVOrdersTab::kTaskButtonCount; ++index)
        EXPECT_FALSE(Orders().GetTaskButton(index)->IsEnabled()) << index;
    EXPECT_TRUE(Orders().GetAirStrikeButton()->IsEnabled());
    game.Player().SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    EXPECT_FALSE(Orders().GetAirStrikeButton()->IsEnabled());
    EXPECT_TRUE(SaveSideBar("orders_tab_disabled.png"));
}

// A press on a dark task button says on the map why no order can be given, and chooses no tool.
TEST_F(KVOrdersTabTest, ADarkTaskButtonSaysWhyItTakesNoOrder) {
    ScenRealForce* headquarters = ForceThatMovesOnlyWithOthers();
    ASSERT_NE(headquarters, nullptr);
    struct Case {
        std::vector<ScenRealForce*> selected;
        std::string message;
    };
    const Case cases[] = {
        {{}, "Select one of your own units to give it an order."},
        {{headquarters},
         headquarters->GetShortName() +
             " moves only with its units: Shift+Down adds them, a level a press; the order goes to them "
             "all."},
    };
    for (const Case& test : cases) {
        ToolViewReports::Instance().ClearAll();
        OwnForcesGame::SelectOwn(test.selected);
        Pump();
        ASSERT_FALSE(Orders().GetTaskButton(2)->IsEnabled());
        ClickOn(Orders().GetTaskButton(2));
        EXPECT_EQ(NewestMapMessage(), test.message);
        EXPECT_EQ(ToolState::GetActiveToolId(), kToolArrow);
    }
    ToolSelections::Instance().Clear(1);
}

// The rightmost screen column inside the box with a pixel in the dark olive of an enabled label: the
// button's face and the light side of its border are far lighter, so only the label's strokes
// qualify.
int RightmostInk(CRect box) {
    int rightmost = -1;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const COLORREF pixel = platform::test::ScreenCapture::ScreenPixel(x, y);
            if (GetRValue(pixel) < 90 && GetGValue(pixel) < 90 && GetBValue(pixel) < 30)
                rightmost = std::max(rightmost, x);
        }
    return rightmost;
}

// "Airstrike" and "Threats" show whole: each label ends at least a column short of the right edge
// of its box, where a cut letter would touch it. The box's rows stop above the button's dark lower
// border.
TEST_F(KVOrdersTabTest, TheToolLabelsShowWholeInsideTheirBoxes) {
    ToolSelections::Instance().Clear(1);
    ToolSelections::NotifyChanged();
    Pump();
    struct Case {
        WGControl* button;
        int labelLeft;
        int rightMargin;
    };
    for (const Case& test :
         {Case{Orders().GetAirStrikeButton(), 19, 3}, Case{Orders().GetThreatsButton(), 20, 2}}) {
        ASSERT_TRUE(test.button->IsEnabled());
        const CPoint at = test.button->GetPositionInWindow();
        const CSize size = test.button->GetControlSize();
        const CRect box(at.x + test.labelLeft, at.y + 4, at.x + size.cx - test.rightMargin,
                        at.y + size.cy - 3);
        const int rightmost = RightmostInk(box);
        EXPECT_GT(rightmost, box.left + 20) << test.button->GetToolTipText();
        EXPECT_LT(rightmost, box.right - 1) << test.button->GetToolTipText();
    }
    EXPECT_TRUE(SaveSideBar("orders_tab_labels.png"));
}

// Reattaching gives the unit's forces back to its formation's task, removes its own task, marks the
// formation's task changed, announces changed orders and goes dark.
TEST_F(KVOrdersTabTest, ReattachReturnsTheUnitToItsFormationsTask) {
    ScenRealForce* unit = game.DetachedSubUnit();
    ASSERT_NE(unit, nullptr);
    OwnForcesGame::SelectOwn({unit});
    Pump();
    ASSERT_TRUE(Orders().GetReattachButton()->IsEnabled());
    GamePlan& plan = game.Document().GetGamePlan();
    GameTask* own = nullptr;
    GameTask* formation = nullptr;
    ASSERT_TRUE(plan.FindTasksForForce(unit, own, formation));
    const size_t tasks = plan.GetTasks().size();
    NotificationLog orders(game.Document());
    ClickOn(Orders().GetReattachButton());
    EXPECT_EQ(plan.GetTasks().size(), tasks - 1);
    EXPECT_EQ(plan.FindTaskForForce(unit), nullptr);
    EXPECT_TRUE(formation->GetForceGroup().Contains(unit));
    EXPECT_EQ(formation->GetModificationLevel(), 5);
    const std::vector<int32_t> codes = orders.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), GameDocument::kOrdersChanged), 1);
    EXPECT_FALSE(Orders().GetReattachButton()->IsEnabled());
    ToolSelections::Instance().Clear(1);
}

} // namespace
