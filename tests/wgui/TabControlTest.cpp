/*
 * Checks how a tab control picks its active page from clicks and from the program. The fixture
 * builds three tabs, and its helpers work out where each tab lies from the text widths measured in
 * the picture. A click can only find a tab after a drawing, so tests call Draw() before they
 * press. Points passed to the control are relative to its own corner, not to the container's.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGTabControl.h"

namespace {

class TabControlTest : public WGTest {
protected:
    TabControlTest() {
        tabs = Make<WGTabControl>(CRect(10, 10, 290, 190), &root);
        for (const char* name : {"Orders", "Weather", "Victory"})
            tabs->AddTab(name);
    }
    void Draw() { picture.DrawAll(root); }
    // The middle of a tab in the strip, after a drawing.
    CPoint TabPoint(int index) {
        // Tabs follow one another from x 1. With widths of 60 and 70, the middle of tab 1 is 1 +
        // 60 + 35 = 96. Row 8 is halfway down the strip, whose rows are 0 to 15.
        int x = 1;
        for (int tab = 0; tab < index; ++tab)
            x += TabWidth(tab);
        return CPoint(x + TabWidth(index) / 2, 8);
    }
    int TabWidth(int index) {
        // Must list the names in the order the constructor adds them, or the computed points miss
        // their tabs.
        const char* names[] = {"Orders", "Weather", "Victory"};
        return picture.Dc()->GetTextExtent(names[index]).cx + 18;
    }
    std::vector<bool> Visible() const {
        std::vector<bool> visible;
        for (int index = 0; index < tabs->GetTabCount(); ++index)
            visible.push_back(tabs->GetTabContainer(index)->IsVisible());
        return visible;
    }

    RecordingContainer root{CRect(0, 0, 300, 200)};
    ControlPicture picture{300, 200};
    WGTabControl* tabs = nullptr;
};

TEST_F(TabControlTest, PagesStartHiddenInsideTheBodyFrame) {
    EXPECT_EQ(tabs->GetActiveTab(), -1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    // In a control of 280 by 180 the page keeps 3 pixels from the left, right and bottom, and 18
    // from the top, where the strip is.
    EXPECT_EQ(tabs->GetTabContainer(0)->GetControlRect(), CRect(3, 18, 277, 177));
    EXPECT_EQ(tabs->GetTabContainer(3), nullptr);
    EXPECT_EQ(tabs->GetTabContainer(-1), nullptr);
}

TEST_F(TabControlTest, AClickOnAnotherTabShowsItsPageAndRedrawsTheWholeControl) {
    tabs->SetActiveTab(0);
    Draw();
    EXPECT_EQ(tabs->GetControlFromPoint(TabPoint(1)), tabs);
    tabs->OnLButtonDown(TabPoint(1));
    EXPECT_EQ(tabs->GetActiveTab(), 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(tabs->NeedsUpdating());
    // Clears the pending update left by the first click, so the check below sees only what the
    // second click does.
    Draw();
    tabs->OnLButtonDown(TabPoint(1));
    EXPECT_FALSE(tabs->NeedsUpdating()) << "a click on the active tab changes nothing";
    EXPECT_TRUE(root.notifications.empty()) << "the program is not told";
}

TEST_F(TabControlTest, BelowTheStripClicksReachThePageNeverATab) {
    tabs->SetActiveTab(0);
    auto* onPage = Make<ProbeControl>(CRect(0, 0, 274, 50), tabs->GetTabContainer(0));
    Draw();
    const CPoint below(TabPoint(1).x, 16);
    EXPECT_EQ(tabs->GetControlFromPoint(CPoint(TabPoint(1).x, 15)), tabs);
    EXPECT_EQ(tabs->GetControlFromPoint(below), nullptr) << "the strip's last row is 15";
    EXPECT_EQ(tabs->GetControlFromPoint(CPoint(20, 30)), onPage);
    // Sent directly to the control, past the hit test: the x is that of tab 1, but row 16 is below
    // the strip, so the page stays.
    tabs->OnLButtonDown(below);
    EXPECT_EQ(tabs->GetActiveTab(), 0);
}

TEST_F(TabControlTest, NoActiveTabHidesEveryPageUntilATabIsClicked) {
    tabs->SetActiveTab(2);
    tabs->SetActiveTab(-1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    tabs->SetActiveTab(5);
    EXPECT_EQ(tabs->GetActiveTab(), -1) << "no such tab";
    Draw();
    tabs->OnLButtonDown(TabPoint(2));
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
}

TEST_F(TabControlTest, TabsThatWereNeverDrawnCannotBeClicked) {
    tabs->OnLButtonDown(TabPoint(0));
    EXPECT_EQ(tabs->GetActiveTab(), -1);
}

TEST_F(TabControlTest, TabsWiderThanTheControlLieBeyondItsEdge) {
    auto* narrow = Make<WGTabControl>(CRect(0, 0, 60, 50), &root);
    narrow->AddTab("First");
    narrow->AddTab("Second");
    Draw();
    // The second tab starts at 1 + text width + 18, so this point is 4 pixels inside it. Tabs are
    // not squeezed to the control's 60 pixels.
    narrow->OnLButtonDown(CPoint(picture.Dc()->GetTextExtent("First").cx + 18 + 5, 8));
    EXPECT_EQ(narrow->GetActiveTab(), 1);
}

} // namespace
