/*
 * Exercises the report-style list view through its CListCtrl wrapper, with calls for the contents
 * and injected input for selection and scrolling. The fixture creates a parent that records a copy
 * of each WM_NOTIFY it gets, then a list of three columns and three rows. Tests click at points
 * taken from the rows' current rectangles, pump the queue, and compare the list's state and, for
 * presses, the order of the recorded notices.
 */
#include "WindowFixture.h"

#include "platform/framework/CListCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::test::InputInjector;

constexpr int kListViewId = 51;

class ListViewTest : public WindowFixture {
protected:
    ListViewTest() {
        parent = Create(WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400});
        // The handler is in place before the list is created, so notices sent during its creation
        // would be recorded too. They are copied because the pointer is good only while the
        // message is handled.
        Handle(parent, WM_NOTIFY, [this](HWND, WPARAM, LPARAM lParam) {
            const auto* notice = reinterpret_cast<const NMLISTVIEW*>(lParam);
            notices.push_back(*notice);
            return 0;
        });
        list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, RECT{10, 10, 310, 110},
                    CWnd::FromHandle(parent), kListViewId);
        list.InsertColumn(0, "Equipment Type", LVCFMT_LEFT, 50);
        list.InsertColumn(1, "Name", LVCFMT_LEFT, 100);
        list.InsertColumn(2, "Qty", LVCFMT_RIGHT, 50);
        for (const char* name : {"Weapon", "Radio", "Vehicle"})
            list.InsertItem(list.GetItemCount(), name);
        Pump();
    }
    // The window goes first, while the members are still alive: a notice sent during its
    // destruction can still be stored by the parent's handler.
    ~ListViewTest() override { list.DestroyWindow(); }

    // A screen point in a row and column of the list.
    POINT Cell(int row, int x) const {
        RECT bounds{};
        list.GetItemRect(row, &bounds);
        POINT point{x, (bounds.top + bounds.bottom) / 2};
        list.ClientToScreen(&point);
        return point;
    }

    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const NMLISTVIEW& notice : notices)
            codes.push_back(notice.hdr.code);
        return codes;
    }

    HWND parent = nullptr;
    CListCtrl list;
    std::vector<NMLISTVIEW> notices;
};

TEST_F(ListViewTest, ColumnsItemsSubItemTextAndData) {
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(1), 100);
    EXPECT_EQ(list.GetColumnWidth(3), 0);
    EXPECT_TRUE(list.SetItemText(1, 1, "Field radio"));
    EXPECT_TRUE(list.SetItemText(1, 2, "12"));
    EXPECT_FALSE(list.SetItemText(7, 0, "no such row"));
    EXPECT_EQ(std::string(list.GetItemText(1, 0)), "Radio");
    EXPECT_EQ(std::string(list.GetItemText(1, 1)), "Field radio");
    EXPECT_EQ(std::string(list.GetItemText(0, 2)), "") << "a cell never set is empty";
    EXPECT_EQ(std::string(list.GetItemText(1, 2)), "12");
    EXPECT_TRUE(list.SetItemData(2, 0xBEEF));
    EXPECT_EQ(list.GetItemData(2), 0xBEEFu);

    // Inserting before an item moves it and its texts on.
    EXPECT_EQ(list.InsertItem(0, "Ammo"), 0);
    // The rows are now Ammo, Weapon, Radio, Vehicle, Last. Radio has moved from 1 to 2 and Vehicle
    // from 2 to 3, and their texts and data are looked up there.
    EXPECT_EQ(list.InsertItem(99, "Last"), 4) << "past the end: appended";
    EXPECT_EQ(std::string(list.GetItemText(2, 1)), "Field radio");
    EXPECT_EQ(list.GetItemData(3), 0xBEEFu);
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), "Weapon");
    LVCOLUMN column{LVCF_WIDTH | LVCF_FMT, 0, 0, nullptr, 0, 0};
    EXPECT_TRUE(list.GetColumn(2, &column));
    EXPECT_EQ(column.cx, 50);
    EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
    EXPECT_FALSE(list.GetColumn(3, &column));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

// The columns are 50, 100 and 50 pixels wide, so they cover x from 0 to 49, 50 to 149 and 150 to
// 199. Thus 60 falls in column 1, 199 is the last pixel of column 2, and 250 is past them all. The
// heights 2 and 95 lie above the first row and below the third.
TEST_F(ListViewTest, HitTestFindsTheRowAndTheColumnUnderAPoint) {
    RECT bounds{};
    ASSERT_TRUE(list.GetItemRect(1, &bounds));
    const int middle = (bounds.top + bounds.bottom) / 2;
    struct Case {
        POINT point;
        int item;
        int subItem;
        UINT flags;
    };
    for (const Case& test :
         {Case{{10, middle}, 1, 0, LVHT_ONITEMLABEL}, Case{{60, middle}, 1, 1, LVHT_ONITEMLABEL},
          Case{{199, middle}, 1, 2, LVHT_ONITEMLABEL}, Case{{250, middle}, -1, 0, LVHT_NOWHERE},
          Case{{10, 2}, -1, 0, LVHT_NOWHERE}, Case{{10, 95}, -1, 0, LVHT_NOWHERE}}) {
        LVHITTESTINFO info{test.point, 0, 0, 0};
        EXPECT_EQ(list.SubItemHitTest(&info), test.item) << test.point.x << "," << test.point.y;
        EXPECT_EQ(info.iSubItem, test.subItem) << test.point.x << "," << test.point.y;
        EXPECT_EQ(info.flags, test.flags) << test.point.x << "," << test.point.y;
    }
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(CPoint(60, middle), &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
}

TEST_F(ListViewTest, APressSelectsTheItemAloneAndTellsTheParent) {
    InputInjector::Click(Cell(1, 20));
    Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(notices[0].iItem, 1);
    EXPECT_EQ(notices[0].hdr.idFrom, static_cast<UINT_PTR>(kListViewId));

    // Emptied so that the codes and indices below count from the second click alone.
    notices.clear();
    InputInjector::Click(Cell(2, 120));
    Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
    // Moving the selection takes two changes, row 1 losing it and row 2 gaining it, before the
    // click is reported. The click is therefore notices[2], and its x of 120 lies in column 1.
    EXPECT_EQ(Codes(), (std::vector<UINT>{LVN_ITEMCHANGED, LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(notices[2].iSubItem, 1);

    InputInjector::PressKey(VK_UP);
    Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    // A press below the items takes the selection away.
    RECT lastRow{};
    list.GetItemRect(2, &lastRow);
    POINT below{20, lastRow.bottom + 5};
    list.ClientToScreen(&below);
    InputInjector::Click(below);
    Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(ListViewTest, TheViewScrollsToShowTheSelection) {
    for (int row = 3; row < 30; ++row)
        list.InsertItem(row, ("Line " + std::to_string(row)).c_str());
    list.SetFocus();
    InputInjector::PressKey(VK_END);
    Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 29);
    const int top = static_cast<int>(list.SendMessage(LVM_GETTOPINDEX));
    EXPECT_GT(top, 0);
    RECT last{};
    list.GetItemRect(29, &last);
    RECT client{};
    list.GetClientRect(&client);
    EXPECT_LE(last.bottom, client.bottom);
    // One notch up scrolls three rows. The pointer is put over row 29 because that row is known to
    // be in view after the End key.
    InputInjector::TurnWheel(Cell(29, 20), 1);
    Pump();
    EXPECT_EQ(list.SendMessage(LVM_GETTOPINDEX), top - 3);
}

// A vertical bar shows in the frame while not every row fits; its arrows and Page Down scroll, and the
// last row, scrolled into view, is picked by a click.
TEST_F(ListViewTest, AScrollBarShowsWhileRowsAreHiddenAndScrollsToTheLastRow) {
    const auto hasBar = [this] { return (list.GetStyle() & WS_VSCROLL) != 0; };
    EXPECT_FALSE(hasBar()) << "three rows fit";
    for (int row = 3; row < 30; ++row)
        list.InsertItem(row, ("Line " + std::to_string(row)).c_str());
    Pump();
    // Stops the test here if there is no bar, as the click on its arrow would otherwise land on a
    // row.
    ASSERT_TRUE(hasBar());
    RECT frame{};
    list.GetWindowRect(&frame);
    // The down arrow: the bar's bottom square.
    InputInjector::Click(POINT{frame.right - 8, frame.bottom - 8});
    Pump();
    EXPECT_EQ(list.SendMessage(LVM_GETTOPINDEX), 1);
    EXPECT_EQ(GetScrollPos(list.GetSafeHwnd(), SB_VERT), 1);
    list.SetFocus();
    // Ten presses are more than the thirty rows need, so the later ones check that the focus stays
    // at 29.
    for (int press = 0; press < 10; ++press)
        InputInjector::PressKey(VK_NEXT);
    Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 29) << "Page Down stops at the last row";
    InputInjector::PressKey(VK_PRIOR);
    Pump();
    EXPECT_LT(list.GetNextItem(-1, LVNI_FOCUSED), 29);
    // Page Up has moved the view, so the pointer goes over the focused row, which is in view. Ten
    // notches down ask for 30 rows, more than are left, so the view stops at the end and row 29
    // can be clicked.
    InputInjector::TurnWheel(Cell(list.GetNextItem(-1, LVNI_FOCUSED), 20), -10);
    Pump();
    InputInjector::Click(Cell(29, 20));
    Pump();
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 29);
    // Deleting from the end keeps the remaining indices unchanged until the first three rows are
    // left.
    while (list.GetItemCount() > 3)
        list.DeleteItem(list.GetItemCount() - 1);
    Pump();
    EXPECT_FALSE(hasBar()) << "all fit again";
}

} // namespace
