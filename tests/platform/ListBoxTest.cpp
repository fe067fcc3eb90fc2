/*
 * Exercises the list box control through window messages and injected mouse and keyboard input.
 * The fixture builds a popup parent with a child list. Tests fill the list by message, then either
 * ask it for its state directly or click and type at it, pumping the queue before they look at the
 * result. Click points are worked out from the row height of the system font, and notifications
 * are read back from the log of messages the parent received.
 */
#include "WindowFixture.h"

#include "platform/graphics/GdiText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::test::InputInjector;

constexpr int kListId = 40;

class ListBoxTest : public WindowFixture {
protected:
    ListBoxTest() {
        parent = Create(WS_POPUP | WS_VISIBLE, RECT{100, 100, 400, 300});
        list = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 10, 10, 120, 80, parent,
                              reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kListId)), nullptr, nullptr);
        Pump();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, const char* text = nullptr) {
        return SendMessage(list, message, wParam, reinterpret_cast<LPARAM>(text));
    }

    // The buffer holds 63 characters and the terminator. LB_GETTEXT is not told its size, so the
    // items a test adds must stay within that.
    std::string Text(int index) {
        char text[64] = "";
        Send(LB_GETTEXT, static_cast<WPARAM>(index), text);
        return text;
    }

    // The low word of wParam is the control id and the high word the notification code. The count
    // is a running total for the test, so a second selection change answers 2.
    int Notifications(WORD code) const {
        int count = 0;
        for (const LoggedMessage& entry : Logged(parent, WM_COMMAND))
            if (LOWORD(entry.wParam) == kListId && HIWORD(entry.wParam) == code)
                ++count;
        return count;
    }

    // Gives a screen point two pixels inside a row, counted from the list's top edge. It takes no
    // account of scrolling, so item 0 must be the top one: with 16 pixel rows, row 2 is 34 pixels
    // down.
    POINT RowPoint(int row) const {
        RECT rect{};
        GetWindowRect(list, &rect);
        return POINT{rect.left + 20, rect.top + 2 + row * RowHeight()};
    }

    // Measures the system font, which the list uses until WM_SETFONT gives it another; after that
    // this height no longer matches its rows.
    int RowHeight() const {
        TEXTMETRIC metrics{};
        const HDC dc = GetDC(list);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &metrics);
        ReleaseDC(list, dc);
        return metrics.tmHeight;
    }

    HWND parent = nullptr;
    HWND list = nullptr;
};

TEST_F(ListBoxTest, ItemsAreAddedInsertedFoundAndDeleted) {
    EXPECT_EQ(Send(LB_ADDSTRING, 0, "Infantry"), 0);
    EXPECT_EQ(Send(LB_ADDSTRING, 0, "Armour"), 1);
    EXPECT_EQ(Send(LB_INSERTSTRING, 1, "Artillery"), 1);
    EXPECT_EQ(Send(LB_INSERTSTRING, static_cast<WPARAM>(-1), "Engineers"), 3);
    EXPECT_EQ(Send(LB_GETCOUNT), 4);
    EXPECT_EQ(Text(1), "Artillery");
    EXPECT_EQ(Send(LB_GETTEXTLEN, 3), 9);
    EXPECT_EQ(Send(LB_GETTEXTLEN, 4), LB_ERR);
    // A search begins after the given index, so -1 covers the list from item 0, and starting after
    // 1 passes over Artillery to Armour at 2.
    EXPECT_EQ(Send(LB_FINDSTRING, static_cast<WPARAM>(-1), "ar"), 1);
    EXPECT_EQ(Send(LB_FINDSTRING, 1, "ar"), 2);
    EXPECT_EQ(Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "ARMOUR"), 2);
    EXPECT_EQ(Send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "Arm"), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 2, 77), LB_OKAY);
    EXPECT_EQ(Send(LB_GETITEMDATA, 2), 77);
    // Armour is selected so that deleting item 0 shows its selection and its data both moving from
    // index 2 to 1.
    EXPECT_EQ(Send(LB_SETCURSEL, 2), 2);
    EXPECT_EQ(Send(LB_DELETESTRING, 0), 3);
    EXPECT_EQ(Send(LB_GETCURSEL), 1);
    EXPECT_EQ(Send(LB_GETITEMDATA, 1), 77);
    EXPECT_EQ(Send(LB_DELETESTRING, 9), LB_ERR);
    // An index out of range fails and also clears the selection, which was at 1.
    EXPECT_EQ(Send(LB_SETCURSEL, 9), LB_ERR);
    EXPECT_EQ(Send(LB_GETCURSEL), LB_ERR);
    Send(LB_RESETCONTENT);
    EXPECT_EQ(Send(LB_GETCOUNT), 0);
    EXPECT_EQ(Send(LB_GETTEXT, 0, nullptr), LB_ERR);
}

TEST_F(ListBoxTest, ClicksSelectAndNotifyTheParent) {
    for (const char* name : {"One", "Two", "Three"})
        Send(LB_ADDSTRING, 0, name);
    InputInjector::Click(RowPoint(1));
    Pump();
    EXPECT_EQ(Send(LB_GETCURSEL), 1);
    EXPECT_EQ(Notifications(LBN_SELCHANGE), 1);
    // The double click moves the selection from row 1 to row 2 once, so the total of changes rises
    // from 1 to 2.
    InputInjector::DoubleClick(RowPoint(2));
    Pump();
    EXPECT_EQ(Send(LB_GETCURSEL), 2);
    EXPECT_EQ(Notifications(LBN_SELCHANGE), 2);
    EXPECT_EQ(Notifications(LBN_DBLCLK), 1);
    InputInjector::PressKey(VK_UP);
    Pump();
    EXPECT_EQ(Send(LB_GETCURSEL), 1);
    // Selecting by message does not notify.
    Send(LB_SETCURSEL, 0);
    EXPECT_EQ(Notifications(LBN_SELCHANGE), 3);
}

TEST_F(ListBoxTest, SortedListBoxPlacesItemsWithoutRegardToCase) {
    // The style is set while the list is empty, so each item is placed by the sort. Comparing
    // plain character codes would put Bravo and Charlie before alpha.
    SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | static_cast<LONG>(LBS_SORT));
    for (const char* name : {"delta", "Bravo", "alpha", "Charlie"})
        Send(LB_ADDSTRING, 0, name);
    EXPECT_EQ(Text(0), "alpha");
    EXPECT_EQ(Text(1), "Bravo");
    EXPECT_EQ(Text(2), "Charlie");
    EXPECT_EQ(Text(3), "delta");
}

TEST_F(ListBoxTest, ListMessagesItDoesNotKeepLeaveTheTopIndexAlone) {
    for (int index = 0; index < 20; ++index)
        Send(LB_ADDSTRING, 0, std::to_string(index).c_str());
    EXPECT_EQ(Send(LB_SETTOPINDEX, 5), LB_OKAY);
    EXPECT_EQ(Send(LB_GETTOPINDEX), 5);
    constexpr UINT kSetSelection = 0x0185;
    constexpr UINT kGetSelectionCount = 0x0190;
    for (UINT message : {kSetSelection, kGetSelectionCount})
        EXPECT_EQ(Send(message, 0), 0) << message;
    EXPECT_EQ(Send(LB_GETTOPINDEX), 5);
    EXPECT_EQ(Send(LB_SETTOPINDEX, 20), LB_ERR);
}

// A list made with WS_VSCROLL shows its bar while not every item fits, and the bar scrolls it.
TEST_F(ListBoxTest, TheListsOwnScrollBarShowsAndScrollsIt) {
    HWND scrolled = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 150, 10, 120, 80,
                                   parent, nullptr, nullptr, nullptr);
    const auto hasBar = [scrolled] { return (GetWindowLong(scrolled, GWL_STYLE) & WS_VSCROLL) != 0; };
    EXPECT_FALSE(hasBar()) << "nothing to scroll yet";
    for (int index = 0; index < 20; ++index)
        SendMessage(scrolled, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(index).c_str()));
    EXPECT_TRUE(hasBar());
    const int rows = 80 / RowHeight();
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(scrolled, SB_VERT, &info);
    EXPECT_EQ(info.nMax, 19);
    EXPECT_EQ(info.nPage, static_cast<UINT>(rows));
    Pump();
    RECT rect{};
    GetWindowRect(scrolled, &rect);
    // The down arrow: the bar's bottom square.
    InputInjector::Click(POINT{rect.right - 8, rect.bottom - 8});
    Pump();
    EXPECT_EQ(SendMessage(scrolled, LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(GetScrollPos(scrolled, SB_VERT), 1);
    // Selecting the last item scrolls just far enough to show it on the bottom row: with 5 rows
    // the top index becomes 20 - 5 = 15.
    SendMessage(scrolled, LB_SETCURSEL, 19, 0);
    EXPECT_EQ(GetScrollPos(scrolled, SB_VERT), 20 - rows) << "the bar follows the list";
    SendMessage(scrolled, LB_RESETCONTENT, 0, 0);
    EXPECT_FALSE(hasBar());
}

// With 16 pixel rows, a height of 72 shrinks to 64. A bordered 81 leaves 79 inside, one pixel
// short of five rows, and also gives 64. An exact 48 stays, 72 stays with LBS_NOINTEGRALHEIGHT,
// and 8, less than one row, is left alone.
TEST_F(ListBoxTest, AListShrinksToWholeRowsUnlessToldNot) {
    const int row = RowHeight();
    const struct {
        DWORD style;
        int height;
        int client;
    } cases[] = {
        {0, 4 * row + row / 2, 4 * row}, {WS_BORDER, 4 * row + 2 + row - 1, 4 * row},
        {0, 3 * row, 3 * row},           {LBS_NOINTEGRALHEIGHT, 4 * row + row / 2, 4 * row + row / 2},
        {0, row / 2, row / 2},
    };
    for (const auto& [style, height, client] : cases) {
        const HWND fitted = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | style, 150, 10, 120,
                                           height, parent, nullptr, nullptr, nullptr);
        RECT area{};
        GetClientRect(fitted, &area);
        EXPECT_EQ(area.bottom, client) << std::hex << style << std::dec << " " << height;
        DestroyWindow(fitted);
    }
    SetWindowPos(list, nullptr, 0, 0, 120, 2 * row + 3, SWP_NOMOVE | SWP_NOZORDER);
    RECT area{};
    GetClientRect(list, &area);
    EXPECT_EQ(area.bottom, 2 * row) << "sized again";
    const HFONT large =
        CreateFont(-2 * row + 1, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    SetWindowPos(list, nullptr, 0, 0, 120, 5 * row, SWP_NOMOVE | SWP_NOZORDER);
    // The new font changes the row height, so the list has to fit itself again although nobody
    // resizes it. For a font 35 pixels high, a height of 80 gives 80 / 35 = 2 rows, or 70 pixels.
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(large), FALSE);
    TEXTMETRIC metrics{};
    const HDC dc = GetDC(list);
    const HGDIOBJ previous = SelectObject(dc, large);
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(list, dc);
    GetClientRect(list, &area);
    EXPECT_EQ(area.bottom, 5 * row / metrics.tmHeight * metrics.tmHeight) << "the new font's rows";
    // The list must let go of the font before it is deleted.
    SendMessage(list, WM_SETFONT, 0, FALSE);
    DeleteObject(large);
}

// Typing the first letters of an item selects it.
TEST_F(ListBoxTest, TypedLettersFindTheItem) {
    for (const char* name : {"Armour", "Artillery", "Bridging", "Engineers", "Infantry"})
        Send(LB_ADDSTRING, 0, name);
    SetFocus(list);
    struct Case {
        const char* typed;
        int selected;
    };
    // Pauses between the cases start a new search.
    const Case cases[] = {{"e", 3}, {"a", 0}, {"a", 1}, {"a", 0}, {"art", 1}, {"br", 2}, {"x", 2}};
    // Each case starts from the selection the previous one left, so their order matters. A
    // repeated "a" steps from Armour to Artillery and then wraps back, while "x" matches nothing
    // and leaves Bridging selected.
    for (const Case& test : cases) {
        session.Clock().Advance(2000);
        InputInjector::TypeText(test.typed);
        Pump();
        EXPECT_EQ(Send(LB_GETCURSEL), test.selected) << test.typed;
    }
}

} // namespace
