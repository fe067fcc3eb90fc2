/*
 * Checks that the view and options tabs keep in step with the state behind them, in both
 * directions. A click on a box or a list row has to change the map view or the document, and a
 * change made elsewhere, by a command or a direct call, has to show in the control. Tests that
 * click bring their tab to the front with ShowTab first; the others work on the controls directly.
 */
#include "interface/sidebar/KVOptionsTab.h"

#include "interface/sidebar/KVViewTab.h"
#include "interface/sidebar/TabTemplate.h"
#include "mapview/Win32GameView.h"
#include "tests/interface/SideBarGame.h"
#include "wgui/controls/WGCheckBoxControl.h"
#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGNotification.h"

#include <gtest/gtest.h>

namespace {

// The view and options tabs over the in-game window's map view.
class KVOptionsTabTest : public SideBarGame {
protected:
    KVViewTab& View() const { return *Palette().GetViewTab(); }
    KVOptionsTab& Options() const { return *Palette().GetOptionsTab(); }
    Win32GameView& GameView() const { return *window->GetGameView(); }
    KSMapViewOptions& MapOptions() const { return *GameView().GetOptions(); }
    bool Ticked(WGContainerControl& tab, UINT id) const { return TabTemplate::IsChecked(tab, id); }
};

// Every box and the list lie inside the tab's 182 x 96 pixels.
TEST_F(KVOptionsTabTest, TheTabsTemplatesFitTheirTabs) {
    for (WGContainerControl* tab :
         {static_cast<WGContainerControl*>(&View()), static_cast<WGContainerControl*>(&Options())}) {
        DWORD position = tab->GetFrontPosition();
        int controls = 0;
        // GetNextControl moves position on as it goes and ends the loop by giving null.
        while (WGControl* control = tab->GetNextControl(position)) {
            ++controls;
            const CRect rect = control->GetControlRect();
            // The right and bottom of a CRect lie one past its last pixel, so 182 and 96
            // themselves still fit.
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= 182 && rect.bottom <= 96)
                << control->GetControlText().GetString() << " " << rect.right << " " << rect.bottom;
        }
        // A tab without controls would pass the loop unchecked, so at least one is required.
        EXPECT_GT(controls, 0);
    }
    EXPECT_EQ(View().GetControl(KVViewTab::kGridBox)->GetControlText(), "1km Grid");
    EXPECT_EQ(Options().GetControl(KVOptionsTab::kMilitarySymbolsBox)->GetControlText(),
              "Use Military Symbols");
}

// "Morale" sets level 3; a level set elsewhere picks its item, levels without one the first.
TEST_F(KVOptionsTabTest, TheShowListAndTheSymbolLevelFollowEachOther) {
    ShowTab(1);
    auto* list = dynamic_cast<WGListBoxControl*>(View().GetControl(KVViewTab::kShowList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 10u);
    EXPECT_STREQ(list->GetItemText(8), "Morale");
    // Far more than ten items can need, to bring the end of the list and with it item 8 into view.
    // The search below confirms that it worked.
    list->SetScrollPosition(1000);
    list->Invalidate();
    Pump();
    // Tries one pixel line after another at x = 10 until the list names item 8 there, so no row
    // height is assumed. The click then goes 2 pixels lower, off the row's upper edge.
    int row = 0;
    while (row < list->GetControlSize().cy && list->GetItemFromPoint(CPoint(10, row)) != 8)
        ++row;
    ASSERT_LT(row, list->GetControlSize().cy) << "Morale is in view";
    ClickAt(list->GetPositionInWindow() + CPoint(10, row + 2));
    EXPECT_EQ(list->GetSelectedItem(), 8);
    EXPECT_EQ(MapOptions().GetSymbolOptions().symbolType, 3);
    struct Case {
        int32_t level;
        int item;
    };
    // Level 14 picks item 9 and level 4 item 2, while 9 and 13 both fall back to item 0. Before
    // both fallbacks another item is selected, so a list that merely kept its selection would
    // fail.
    for (const Case& test : {Case{9, 0}, Case{14, 9}, Case{4, 2}, Case{13, 0}}) {
        MapOptions().SetLevel(test.level);
        EXPECT_EQ(list->GetSelectedItem(), test.item) << test.level;
    }
}

// The grid command of the map view ticks the box; the boxes set the view's flags.
TEST_F(KVOptionsTabTest, TheViewBoxesFollowAndSetTheMapsFlags) {
    ShowTab(1);
    ASSERT_FALSE(Ticked(View(), KVViewTab::kGridBox));
    // Sent to the view and not to the tab, so the tick shows that the tab follows the view.
    GameView().SendMessage(WM_COMMAND, Win32MapView::kToggleGridCommand);
    EXPECT_TRUE(Ticked(View(), KVViewTab::kGridBox));
    EXPECT_TRUE(Ticked(View(), KVViewTab::kUnitsBox));
    ClickOn(View().GetControl(KVViewTab::kUnitsBox));
    EXPECT_FALSE(MapOptions().ShowsUnits());
    // The command above has ticked the box, so this click takes the grid away again.
    ClickOn(View().GetControl(KVViewTab::kGridBox));
    EXPECT_FALSE(GameView().GetDisplayOption());
    EXPECT_TRUE(SaveSideBar("view_tab_changed.png"));
}

// Ticking "Use Military Symbols" flips the flag only when it differs from the box.
TEST_F(KVOptionsTabTest, MilitarySymbolsTickedWhenSetChangesNothing) {
    auto* box = dynamic_cast<WGCheckBoxControl*>(Options().GetControl(KVOptionsTab::kMilitarySymbolsBox));
    ASSERT_NE(box, nullptr);
    struct Case {
        bool flag;
        bool ticked;
        bool flagAfter;
    };
    // The first case is the one a plain toggle would get wrong: flag and box are both true, and
    // flipping would turn the flag off.
    for (const Case& test : {Case{true, true, true}, Case{false, true, true}, Case{true, false, false}}) {
        // ToggleOption can do no more than flip the flag, so it is called when the flag differs
        // from the value the case starts with.
        if ((MapOptions().GetSymbolOptions().militarySymbols != 0) != test.flag)
            MapOptions().ToggleOption();
        // Box and notification are set by hand, because a click on a box in step with the flag
        // could not produce the case where both are already true.
        box->SetChecked(test.ticked);
        Options().ReceiveNotification(kWGNotify_CheckBoxToggled, box);
        EXPECT_EQ(MapOptions().GetSymbolOptions().militarySymbols != 0, test.flagAfter)
            << test.flag << test.ticked;
        EXPECT_EQ(box->IsChecked(), test.flagAfter);
    }
}

// "Rest After Bombard" starts as the document's choice and sets it; "Autoscroll at Map Edge" switches
// the view's edge scrolling.
TEST_F(KVOptionsTabTest, TheBoxesSetTheDocumentsChoiceAndTheEdgeScrolling) {
    ShowTab(2);
    ASSERT_TRUE(game.Document().GetRestAfterBombard());
    EXPECT_TRUE(Ticked(Options(), KVOptionsTab::kRestAfterBombardBox));
    ClickOn(Options().GetControl(KVOptionsTab::kRestAfterBombardBox));
    EXPECT_FALSE(game.Document().GetRestAfterBombard());
    // Compared with the value before the click, so the test holds whether edge scrolling starts on
    // or off.
    const bool scrolling = GameView().IsMouseHookEnabled();
    ClickOn(Options().GetControl(KVOptionsTab::kAutoscrollBox));
    EXPECT_NE(GameView().IsMouseHookEnabled(), scrolling);
    EXPECT_EQ(Ticked(Options(), KVOptionsTab::kAutoscrollBox), !scrolling);
}

} // namespace
