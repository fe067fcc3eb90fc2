/*
 * Checks the "ComboBox" window class from outside, through window messages, Win32 calls and
 * injected mouse and keyboard input. The fixture makes a popup parent with a drop-down-list combo
 * box in it; its Click and Press helpers pump after the input, so that the effects are in place
 * before the expectations. What the parent was told is read back from the message log, which adds
 * up over a test. Tests of other styles create their own combo box in the same parent.
 */
#include "WindowFixture.h"

#include "platform/graphics/GdiText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::test::InputInjector;

constexpr int kComboId = 41;

class ComboBoxTest : public WindowFixture {
protected:
    ComboBoxTest() {
        parent = Create(WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 400});
        combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 150, 120,
                               parent, reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kComboId)), nullptr,
                               nullptr);
        Pump();
    }

    // The third argument must be text or null, which goes out as a zero lParam; a message whose
    // lParam is a number is sent with SendMessage directly.
    LRESULT Send(UINT message, WPARAM wParam = 0, const char* text = nullptr) {
        return SendMessage(combo, message, wParam, reinterpret_cast<LPARAM>(text));
    }

    void AddItems() {
        for (const char* name : {"Infantry", "Armour", "Artillery", "Engineers"})
            Send(CB_ADDSTRING, 0, name);
    }

    std::string Text(int index) {
        char text[64] = "";
        Send(CB_GETLBTEXT, static_cast<WPARAM>(index), text);
        return text;
    }

    // Counts over the log so far, not since the last call, so the numbers expected in a test are
    // running totals. Both halves of wParam must match: the control id in the low word, the code
    // in the high one.
    int Notifications(WORD code) const {
        int count = 0;
        for (const LoggedMessage& entry : Logged(parent, WM_COMMAND))
            if (LOWORD(entry.wParam) == kComboId && HIWORD(entry.wParam) == code)
                ++count;
        return count;
    }

    RECT ComboRect() const {
        RECT rect{};
        GetWindowRect(combo, &rect);
        return rect;
    }

    // A point on a row of the open list, which hangs under the field inside a one-pixel border.
    POINT ListRowPoint(int row) const {
        const RECT rect = ComboRect();
        // With a row height of 16, row 2 is hit at rect.bottom + 1 + 32 + 8, the middle of the
        // third row. This holds only while the list is not scrolled and its rows are of equal
        // height.
        return POINT{rect.left + 20, rect.bottom + 1 + row * RowHeight() + RowHeight() / 2};
    }

    int RowHeight() const {
        TEXTMETRIC metrics{};
        const HDC dc = GetDC(combo);
        // Measures with the system font, so the result matches the control's rows only while the
        // combo box draws with that font.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &metrics);
        ReleaseDC(combo, dc);
        return metrics.tmHeight;
    }

    void Click(POINT point) {
        InputInjector::Click(point);
        Pump();
    }

    void Press(UINT key) {
        InputInjector::PressKey(key);
        Pump();
    }

    POINT FieldPoint() const {
        const RECT rect = ComboRect();
        return POINT{rect.left + 10, (rect.top + rect.bottom) / 2};
    }

    HWND parent = nullptr;
    HWND combo = nullptr;
};

TEST_F(ComboBoxTest, ItemsAreKeptFoundAndDeletedThroughTheList) {
    AddItems();
    // Inserting at 1 pushes the rest down: Infantry, Recce, Armour, Artillery, Engineers. The
    // indexes below count in this order.
    EXPECT_EQ(Send(CB_INSERTSTRING, 1, "Recce"), 1);
    EXPECT_EQ(Send(CB_GETCOUNT), 5);
    EXPECT_EQ(Text(1), "Recce");
    EXPECT_EQ(Send(CB_GETLBTEXTLEN, 4), 9);
    EXPECT_EQ(Send(CB_GETLBTEXTLEN, 5), CB_ERR);
    // A start of -1 searches from the first item. Case is ignored, but the whole text must match,
    // so "Arm" finds nothing.
    EXPECT_EQ(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "ARMOUR"), 2);
    EXPECT_EQ(Send(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "Arm"), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETITEMDATA, 3, 55), CB_OKAY);
    EXPECT_EQ(Send(CB_GETITEMDATA, 3), 55);
    EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(CB_SETCURSEL, 3), 3);
    char text[64] = "";
    EXPECT_EQ(GetWindowText(combo, text, sizeof text), 9);
    EXPECT_STREQ(text, "Artillery");
    // The return value is the number of items left. Removing an item above the selection moves the
    // selection from 3 to 2, and the item data 55 moves with its item.
    EXPECT_EQ(Send(CB_DELETESTRING, 0), 4);
    EXPECT_EQ(Send(CB_GETCURSEL), 2);
    EXPECT_EQ(Send(CB_GETITEMDATA, 2), 55);
    // An index past the end clears the selection and reports CB_ERR, which is why the window text
    // is empty afterwards.
    EXPECT_EQ(Send(CB_SETCURSEL, 9), CB_ERR);
    EXPECT_EQ(GetWindowTextLength(combo), 0);
    Send(CB_RESETCONTENT);
    EXPECT_EQ(Send(CB_GETCOUNT), 0);
    // Selecting by message does not notify.
    EXPECT_EQ(Notifications(CBN_SELCHANGE), 0);
}

TEST_F(ComboBoxTest, SortedComboBoxAndTheFieldHeight) {
    HWND sorted = CreateWindowEx(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 80, 100,
                                 parent, nullptr, nullptr, nullptr);
    // Added out of order and in mixed case: a sort by character code would put "Bravo" first, so
    // "alpha" at index 0 shows that case is ignored.
    for (const char* name : {"delta", "Bravo", "alpha"})
        SendMessage(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    char text[16] = "";
    SendMessage(sorted, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "alpha");
    // The height made with is the open list's too; the window keeps the field's.
    const RECT rect = ComboRect();
    // Six pixels go on the edge round the text row: a row of 16 makes a field of 22, not the 120
    // asked for at creation.
    EXPECT_EQ(rect.bottom - rect.top, RowHeight() + 6);
}

TEST_F(ComboBoxTest, ClickOpensTheListAndAClickOnAnItemSelectsAndCloses) {
    AddItems();
    Click(FieldPoint());
    EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
    EXPECT_EQ(Notifications(CBN_DROPDOWN), 1);
    EXPECT_EQ(GetFocus(), combo);
    Click(ListRowPoint(2));
    EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
    EXPECT_EQ(Send(CB_GETCURSEL), 2);
    EXPECT_EQ(Notifications(CBN_SELCHANGE), 1);
    EXPECT_EQ(Notifications(CBN_CLOSEUP), 1);
    EXPECT_EQ(GetFocus(), combo);
    // A click away from the open list closes it and changes nothing.
    Click(FieldPoint());
    Click(POINT{450, 350});
    EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
    EXPECT_EQ(Send(CB_GETCURSEL), 2);
    EXPECT_EQ(Notifications(CBN_SELCHANGE), 1);
    EXPECT_EQ(Notifications(CBN_CLOSEUP), 2);
    // Picking the item already selected does not notify.
    Click(FieldPoint());
    Click(ListRowPoint(2));
    EXPECT_EQ(Notifications(CBN_SELCHANGE), 1);
}

TEST_F(ComboBoxTest, ArrowKeysChangeTheSelectionAndF4AndEscapeOpenAndClose) {
    AddItems();
    SetFocus(combo);
    Press(VK_DOWN);
    EXPECT_EQ(Send(CB_GETCURSEL), 0);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Send(CB_GETCURSEL), 2);
    Press(VK_UP);
    EXPECT_EQ(Send(CB_GETCURSEL), 1);
    // Three steps down and one up, each a change of selection made with the list closed.
    EXPECT_EQ(Notifications(CBN_SELCHANGE), 4);
    Press(VK_END);
    // End has moved to the last item, 3, so Down has nowhere to go and sends no notification; only
    // End raises the total from 4 to 5.
    Press(VK_DOWN);
    EXPECT_EQ(Send(CB_GETCURSEL), 3);
    EXPECT_EQ(Notifications(CBN_SELCHANGE), 5);
    Press(VK_F4);
    EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
    Press(VK_HOME);
    EXPECT_EQ(Send(CB_GETCURSEL), 0);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
    EXPECT_EQ(Notifications(CBN_CLOSEUP), 1);
}

TEST_F(ComboBoxTest, ShowDropDownAndLosingTheFocusClose) {
    AddItems();
    SetFocus(combo);
    EXPECT_TRUE(Send(CB_SHOWDROPDOWN, TRUE));
    EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
    Send(CB_SHOWDROPDOWN, FALSE);
    EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
    Send(CB_SHOWDROPDOWN, TRUE);
    SetFocus(parent);
    EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
    EXPECT_EQ(Notifications(CBN_CLOSEUP), 2);
    // Destroying the combo box takes its list along.
    DestroyWindow(combo);
    Pump();
}

// The usual resource form gives the combo box WS_VSCROLL: the field keeps its whole width (its arrow
// button opens the list) and the open list carries the bar. Without the style the open list scrolls
// all the same, or its last items could never be picked with the mouse.
TEST_F(ComboBoxTest, TheOpenListScrollsWithOrWithoutTheScrollBarStyle) {
    for (const DWORD bar : {WS_VSCROLL, DWORD{0}}) {
        HWND scrolled = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | bar, 200,
                                       10, 150, 80, parent, nullptr, nullptr, nullptr);
        for (int index = 0; index < 20; ++index)
            SendMessage(scrolled, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(("Unit " + std::to_string(index)).c_str()));
        Pump();
        RECT rect{};
        GetWindowRect(scrolled, &rect);
        RECT client{};
        GetClientRect(scrolled, &client);
        EXPECT_EQ(client.right, rect.right - rect.left) << bar;
        EXPECT_FALSE(GetWindowLong(scrolled, GWL_STYLE) & WS_VSCROLL) << bar;
        Click(POINT{rect.right - 6, (rect.top + rect.bottom) / 2});
        ASSERT_TRUE(SendMessage(scrolled, CB_GETDROPPEDSTATE, 0, 0)) << "the arrow button opens the list";

        // The open list holds the mouse capture, which is how the test gets hold of its window; it
        // must be asked for while the list is open.
        HWND list = GetCapture();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << bar;
        RECT listRect{};
        GetWindowRect(list, &listRect);
        // The list's down arrow scrolls it and leaves it open.
        Click(POINT{listRect.right - 8, listRect.bottom - 8});
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1) << bar;
        EXPECT_TRUE(SendMessage(scrolled, CB_GETDROPPEDSTATE, 0, 0));
        // So does the wheel.
        InputInjector::TurnWheel(POINT{listRect.left + 10, listRect.top + 10}, -1);
        Pump();
        // One notch down moves three rows, from top index 1 to 4.
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 4) << bar;
        // The last item, scrolled into view, is picked by a click on its row.
        InputInjector::TurnWheel(POINT{listRect.left + 10, listRect.top + 10}, -10);
        // Ten more notches at three rows each would reach 34, past the 20 items, so the list has
        // to stop at its last page.
        Pump();
        const auto row = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        // The row is counted from the top one shown: with top index 15 and rows of 16 pixels, item
        // 19 is at y = 4 * 16 + 8 = 72 in the list. Click takes screen points, hence the
        // conversion below.
        POINT last{10, static_cast<int>(19 - SendMessage(list, LB_GETTOPINDEX, 0, 0)) * row + row / 2};
        ClientToScreen(list, &last);
        Click(last);
        EXPECT_EQ(SendMessage(scrolled, CB_GETCURSEL, 0, 0), 19) << bar;
        // Must go before the next round, whose combo box is made at the same place and gets the
        // same clicks.
        DestroyWindow(scrolled);
        Pump();
    }
}

TEST_F(ComboBoxTest, TypedLettersPickAnItem) {
    AddItems();
    SetFocus(combo);
    InputInjector::TypeText("e");
    Pump();
    EXPECT_EQ(Send(CB_GETCURSEL), 3);
    EXPECT_EQ(Notifications(CBN_SELCHANGE), 1);
}

// A combo box of another style in the same parent.
HWND MakeCombo(HWND parent, DWORD style, int id) {
    return CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | style, 10, 50, 150, 120, parent,
                          reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
}

std::string WindowTextOf(HWND window) {
    char text[256] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

TEST_F(ComboBoxTest, ADropDownComboBoxTakesTypedTextAndShowsAChosenItem) {
    constexpr int kEditableId = 42;
    HWND editable = MakeCombo(parent, CBS_DROPDOWN | CBS_AUTOHSCROLL, kEditableId);
    for (const char* name : {"localhost", "192.168.0.2"})
        SendMessage(editable, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    HWND edit = GetDlgItem(editable, 1001);
    ASSERT_NE(edit, nullptr);
    Pump();

    SetFocus(editable);
    EXPECT_EQ(GetFocus(), edit) << "the focus goes on to the field";
    InputInjector::TypeText("host1");
    Pump();
    EXPECT_EQ(WindowTextOf(editable), "host1");
    EXPECT_EQ(GetWindowTextLength(editable), 5);
    int edits = 0;
    // Notifications counts for kComboId only, so the log is walked here for the other id. Each
    // typed character is one change: "host1" gives five.
    for (const LoggedMessage& entry : Logged(parent, WM_COMMAND))
        edits += LOWORD(entry.wParam) == kEditableId && HIWORD(entry.wParam) == CBN_EDITCHANGE;
    EXPECT_EQ(edits, 5);

    // The arrow keys in the field choose items; the field shows the chosen text.
    Press(VK_DOWN);
    EXPECT_EQ(SendMessage(editable, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(WindowTextOf(editable), "localhost");

    // A click on the arrow opens the list; a click on a row chooses it.
    RECT rect{};
    GetWindowRect(editable, &rect);
    Click(POINT{rect.right - 5, (rect.top + rect.bottom) / 2});
    ASSERT_TRUE(SendMessage(editable, CB_GETDROPPEDSTATE, 0, 0));
    Click(POINT{rect.left + 20, rect.bottom + 1 + RowHeight() + RowHeight() / 2});
    EXPECT_FALSE(SendMessage(editable, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(WindowTextOf(editable), "192.168.0.2");

    SetWindowText(editable, "set by program");
    EXPECT_EQ(WindowTextOf(edit), "set by program");
    SendMessage(editable, CB_LIMITTEXT, 4, 0);
    // The 14 characters there would already be over the limit; emptied first, the field takes four
    // of the six typed and drops the rest.
    SetWindowText(editable, "");
    SetFocus(editable);
    InputInjector::TypeText("123456");
    Pump();
    EXPECT_EQ(WindowTextOf(editable), "1234");
}

// The parent of an owner-drawn combo box measures its field and each item, and draws them.
TEST_F(ComboBoxTest, AnOwnerDrawnComboBoxIsMeasuredAndDrawnByItsParent) {
    constexpr int kOwnerDrawnId = 43;
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    // The handlers must be in place before the combo box is made, since the field is measured
    // during its creation.
    Handle(parent, WM_MEASUREITEM, [&](HWND, WPARAM, LPARAM lParam) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Copied before the height is filled in, so the record shows the question and not the
        // answer.
        measured.push_back(*measure);
        // The field 20 pixels high; the items alternately 30 and 10.
        measure->itemHeight = measure->itemID == static_cast<UINT>(-1) ? 20 : (measure->itemID % 2 ? 10 : 30);
        return TRUE;
    });
    Handle(parent, WM_DRAWITEM, [&](HWND, WPARAM, LPARAM lParam) {
        drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    });
    HWND owned = MakeCombo(parent, CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, kOwnerDrawnId);
    ASSERT_EQ(measured.size(), 1u);
    EXPECT_EQ(measured[0].CtlType, ODT_COMBOBOX);
    EXPECT_EQ(measured[0].CtlID, static_cast<UINT>(kOwnerDrawnId));
    EXPECT_EQ(measured[0].itemID, static_cast<UINT>(-1));
    EXPECT_EQ(SendMessage(owned, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
    RECT rect{};
    GetWindowRect(owned, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 26) << "the field's item and the edge around it";

    for (const char* name : {"first", "second", "third"})
        SendMessage(owned, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // One for the field and one for each item as it is added, so entry 2 belongs to item 1.
    ASSERT_EQ(measured.size(), 4u);
    EXPECT_EQ(measured[2].itemID, 1u);
    EXPECT_EQ(SendMessage(owned, CB_GETITEMHEIGHT, 0, 0), 30);
    EXPECT_EQ(SendMessage(owned, CB_GETITEMHEIGHT, 1, 0), 10);
    EXPECT_EQ(SendMessage(owned, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 16), CB_OKAY);
    GetWindowRect(owned, &rect);
    EXPECT_EQ(rect.bottom - rect.top, 22);

    SendMessage(owned, CB_SETCURSEL, 2, 0);
    // Only the repaint forced below is to be counted; closed, the combo box draws just the field,
    // showing selected item 2.
    drawn.clear();
    InvalidateRect(owned, nullptr, TRUE);
    Pump();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].itemID, 2u);
    EXPECT_TRUE(drawn[0].itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(drawn[0].hwndItem, owned);

    // Open, each row is drawn at its own height; a click on the third row (below 30 + 10) picks it.
    drawn.clear();
    SendMessage(owned, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    std::vector<std::pair<UINT, LONG>> rows;
    for (const DRAWITEMSTRUCT& draw : drawn)
        if (!(draw.itemState & ODS_COMBOBOXEDIT))
            rows.emplace_back(draw.itemID, draw.rcItem.bottom - draw.rcItem.top);
    EXPECT_EQ(rows, (std::vector<std::pair<UINT, LONG>>{{0, 30}, {1, 10}, {2, 30}}));
    // Item 2 is still selected from above; moving off it makes the effect of the click visible.
    SendMessage(owned, CB_SETCURSEL, 0, 0);
    // rect was read again after the field shrank to 22 pixels, so its bottom is where the open
    // list begins.
    Click(POINT{rect.left + 20, rect.bottom + 1 + 30 + 10 + 5});
    EXPECT_EQ(SendMessage(owned, CB_GETCURSEL, 0, 0), 2);
}

} // namespace
