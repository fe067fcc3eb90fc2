/*
 * Checks scrolling, hit testing, selection and notifications of a list box control whose text
 * height is pinned to 12 pixels, so that the expected positions are plain arithmetic. List
 * converts a template list box into the control under a recording container; one test builds the
 * control in code instead. Tests that scroll draw the list first, then move it by position, wheel
 * or a press on its scroll bar. Whatever the list reports upward collects in root, where the tests
 * read it back.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGListBoxControl.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGScrollBarControl.h"

#include <string>

namespace {

// Text 12 pixels high, whatever the font: rows of 16 pixels.
class TwelvePixelList : public WGListBoxControl {
public:
    int GetItemHeight(CDC*, int) override { return 12; }
};

class ListBoxTest : public WGTest {
protected:
    // The host lives only until this returns, so the list must work on without the template it was
    // converted from.
    TwelvePixelList* List(int items, CRect rect = CRect(0, 0, 120, 100)) {
        TemplateHost host;
        auto* list = new TwelvePixelList;
        // The rectangle as given, not shrunk to whole rows of the template's font.
        list->ReplaceControl(&root, host.Add("ListBox", "", WS_VISIBLE | LBS_NOINTEGRALHEIGHT, rect, 40));
        for (int item = 0; item < items; ++item)
            list->AddItem(("Item " + std::to_string(item)).c_str());
        return list;
    }
    void Draw(WGControl& control) { picture.DrawControl(control); }

    RecordingContainer root{CRect(0, 0, 300, 200)};
    ControlPicture picture{300, 200};
};

// Looks only at the front child and yields null when that is no scroll bar, so callers can also
// use it to show that the bar does not exist yet.
WGScrollBarControl* ScrollBarOf(WGContainerControl& list) {
    DWORD position = list.GetFrontPosition();
    return dynamic_cast<WGScrollBarControl*>(list.GetNextControl(position));
}

TEST_F(ListBoxTest, TenRowsOfSixteenPixelsScrollFromZeroToSixtyTwo) {
    auto* list = List(10);
    WGScrollBarControl* scrollBar = ScrollBarOf(*list);
    ASSERT_NE(scrollBar, nullptr);
    // One pixel inside the 120 by 100 list on three sides; x from 1 to 105 is left for the rows.
    EXPECT_EQ(scrollBar->GetControlRect(), CRect(105, 1, 119, 99));
    Draw(*list);
    // Ten rows take 160 pixels and 98 are visible, so 500 is cut to 160 - 98 = 62.
    list->SetScrollPosition(500);
    EXPECT_EQ(list->GetScrollPosition(), 62);
    EXPECT_EQ(scrollBar->GetMaxScrollValue(), 62) << "range 160, page 98";
    // Row 3 starts at 3 * 16 - 62 = -14. The bottom edge of a row is exclusive, so y = 2 already
    // belongs to row 4.
    EXPECT_EQ(list->GetItemFromPoint(CPoint(5, 0)), 3) << "row 3 spans -14 to 2";
    EXPECT_EQ(list->GetItemFromPoint(CPoint(5, 2)), 4);
    EXPECT_EQ(list->GetItemFromPoint(CPoint(104, 50)), -1) << "rows are 104 pixels wide";
    // A negative position is cut to 0, which puts row 0 at 0 to 16.
    list->SetScrollPosition(-4);
    EXPECT_EQ(list->GetItemFromPoint(CPoint(5, 15)), 0);
    EXPECT_EQ(list->GetItemFromPoint(CPoint(5, 16)), 1);
    // Row 9 spans 144 to 160, below the 98 visible pixels, and is still found: hit testing stops
    // at the last row, not at the visible edge.
    EXPECT_EQ(list->GetItemFromPoint(CPoint(5, 159)), 9);
    EXPECT_EQ(list->GetItemFromPoint(CPoint(5, 160)), -1);
}

TEST_F(ListBoxTest, FewerItemsThanFitDoNotScroll) {
    auto* list = List(3);
    Draw(*list);
    // Three rows take 48 of 98 pixels, so 0 is the only position, for the setter and the wheel
    // alike.
    list->SetScrollPosition(30);
    EXPECT_EQ(list->GetScrollPosition(), 0);
    list->OnMouseWheel(CPoint(5, 5), MouseWheelTowardsUser);
    EXPECT_EQ(list->GetScrollPosition(), 0);
}

TEST_F(ListBoxTest, TheWheelScrollsByFifteenPixels) {
    auto* list = List(10);
    Draw(*list);
    list->OnMouseWheel(CPoint(5, 5), MouseWheelTowardsUser);
    EXPECT_EQ(list->GetScrollPosition(), 15);
    list->OnMouseWheel(CPoint(5, 5), MouseWheelAwayFromUser);
    EXPECT_EQ(list->GetScrollPosition(), 0);
}

TEST_F(ListBoxTest, TheSelectionKeepsItsIndexOnInsertionAndItsItemOnDeletion) {
    auto* list = List(5);
    list->SetSelectedItem(3);
    // The items are now New, Item 0, Item 1, Item 2 and so on: index 3 stays selected but names
    // Item 2.
    list->InsertItem(0, "New");
    EXPECT_EQ(list->GetSelectedItem(), 3);
    EXPECT_STREQ(list->GetItemText(3), "Item 2");
    // Removing a row above the selection moves the index from 3 to 2, so Item 2 stays selected.
    list->DeleteItem(1);
    EXPECT_EQ(list->GetSelectedItem(), 2);
    EXPECT_STREQ(list->GetItemText(2), "Item 2");
    list->DeleteItem(2);
    EXPECT_EQ(list->GetSelectedItem(), 2) << "the selection names the following item now";
    list->DeleteAllItems();
    EXPECT_EQ(list->GetSelectedItem(), -1);
    EXPECT_EQ(list->GetItemCount(), 0u);
}

TEST_F(ListBoxTest, IndicesOutsideTheItemsReadNothingAndChangeNothing) {
    auto* list = List(3);
    list->SetItemData(1, 77);
    list->SetItemData(3, 5);
    EXPECT_EQ(list->GetItemData(1), 77u);
    EXPECT_STREQ(list->GetItemText(3), "");
    EXPECT_STREQ(list->GetItemText(-1), "");
    EXPECT_EQ(list->GetItemData(9), 0u);
    // With three items, 3 is the last index that can be inserted at, and it appends; 4 would leave
    // a gap and is refused.
    list->InsertItem(4, "Far");
    list->InsertItem(-1, "Before");
    list->DeleteItem(3);
    list->DeleteItem(-2);
    EXPECT_EQ(list->GetItemCount(), 3u);
    list->InsertItem(3, "Appended");
    EXPECT_STREQ(list->GetItemText(3), "Appended");
}

TEST_F(ListBoxTest, ASelectionBeyondTheItemsHighlightsNothing) {
    auto* list = List(3);
    // Counts black pixels in the row area. The magenta fill keeps anything the list leaves undrawn
    // from counting as black.
    const auto blackPixels = [this, list] {
        picture.Fill(RGB(255, 0, 255));
        Draw(*list);
        int black = 0;
        for (int y = 1; y < 99; ++y)
            for (int x = 1; x < 104; ++x)
                black += picture.Pixel(x, y) == RGB(0, 0, 0);
        return black;
    };
    list->SetSelectedItem(1);
    // The counted part of a highlighted row is 103 * 16 = 1648 pixels; asking for more than 800
    // leaves room for its text.
    EXPECT_GT(blackPixels(), 16 * 50);
    list->SetSelectedItem(7);
    EXPECT_EQ(blackPixels(), 0);
}

TEST_F(ListBoxTest, ClicksSelectAndADoubleClickOnTheSelectionReportsIt) {
    auto* list = List(3);
    Draw(*list);
    list->OnLButtonDown(CPoint(5, 20));
    list->OnLButtonDblClick(CPoint(5, 20));
    list->OnLButtonDown(CPoint(5, 20));
    // Three rows end at y = 48, so 90 hits none of them.
    list->OnLButtonDown(CPoint(5, 90));
    // y = 3 is row 0 while row 1 is selected, so this double click selects and reports a plain
    // click.
    list->OnLButtonDblClick(CPoint(5, 3));
    EXPECT_EQ(root.Codes(), (std::vector<int>{kWGNotify_ListItemClicked, kWGNotify_ListItemDoubleClicked,
                                              kWGNotify_ListItemClicked, kWGNotify_ListItemClicked}))
        << "a click below the rows sends nothing; a double click elsewhere is a click";
    EXPECT_EQ(list->GetSelectedItem(), 0);
}

TEST_F(ListBoxTest, AListMadeInCodeGetsItsScrollBarWhenFirstDrawn) {
    auto* list = Make<TwelvePixelList>(CRect(0, 0, 120, 100), &root);
    EXPECT_EQ(ScrollBarOf(*list), nullptr);
    for (int item = 0; item < 10; ++item)
        list->AddItem("Row");
    Draw(*list);
    ASSERT_NE(ScrollBarOf(*list), nullptr);
    EXPECT_EQ(ScrollBarOf(*list)->GetControlRect(), CRect(105, 1, 119, 99));
    list->SetScrollPosition(100);
    EXPECT_EQ(list->GetScrollPosition(), 62);
}

TEST_F(ListBoxTest, ScrollBarPressesGoUpwardUnchanged) {
    auto* list = List(10);
    Draw(*list);
    WGScrollBarControl* scrollBar = ScrollBarOf(*list);
    scrollBar->OnLButtonDown(CPoint(5, 90));
    // The recorded sender is the bar itself, not the list, although the list has also scrolled by
    // 15.
    EXPECT_EQ(root.notifications, (std::vector<Notification>{{kWGNotify_ScrollBarPressed, scrollBar}}));
    EXPECT_EQ(list->GetScrollPosition(), 15);
    EXPECT_EQ(list->GetControlFromPoint(CPoint(50, 95)), list) << "the list answers for its empty area";
}

} // namespace
