/*
 * Drives the control wrapper classes through their own methods and checks what they hand back. The
 * fixture supplies a visible popup parent; a test creates its control in it and reads back text,
 * state, selection or range. List box and combo box go through one shared template, CheckItems,
 * with ItemCalls bridging the two method names that differ, and then through a few calls of their
 * own.
 */
#include "WindowFixture.h"

#include "platform/framework/CButton.h"
#include "platform/framework/CComboBox.h"
#include "platform/framework/CEdit.h"
#include "platform/framework/CListBox.h"
#include "platform/framework/CScrollBar.h"
#include "platform/framework/CStatic.h"

#include <gtest/gtest.h>

namespace {

class ControlWrappersTest : public WindowFixture {
protected:
    ControlWrappersTest() {
        parentWindow = Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 500, 400});
        parent = CWnd::FromHandle(parentWindow);
    }

    HWND parentWindow = nullptr;
    CWnd* parent = nullptr;
    static constexpr RECT kRect{10, 10, 160, 110};
};

TEST_F(ControlWrappersTest, StaticAndButton) {
    CStatic label;
    ASSERT_TRUE(label.Create("Strength", WS_CHILD | WS_VISIBLE, kRect, parent));
    CString text;
    label.GetWindowText(text);
    EXPECT_EQ(text, CString("Strength"));

    CButton check;
    ASSERT_TRUE(check.Create("Sound", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, kRect, parent, 5));
    EXPECT_EQ(check.GetDlgCtrlID(), 5);
    // Only the button type comes back, without the WS_ bits given at creation.
    EXPECT_EQ(check.GetButtonStyle(), BS_AUTOCHECKBOX);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    check.SetState(TRUE);
    EXPECT_TRUE(check.GetState() & BST_PUSHED);
    check.SetState(FALSE);
    EXPECT_FALSE(check.GetState() & BST_PUSHED);
    check.SetButtonStyle(BS_CHECKBOX);
    EXPECT_EQ(check.GetButtonStyle(), BS_CHECKBOX);
}

TEST_F(ControlWrappersTest, EditSelectionReplacementLimitAndReadOnly) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, kRect, parent, 6));
    edit.SetWindowText("Alpha Bravo");
    // An end of -1 means the end of the text, so 6 to 11 selects "Bravo".
    edit.SetSel(6, -1);
    int start = 0;
    int end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    edit.ReplaceSel("Charlie");
    edit.LimitText(14);
    // The first replacement leaves 13 characters, "Alpha Charlie". With a limit of 14 only the
    // space of " Delta" still fits.
    edit.ReplaceSel(" Delta");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("Alpha Charlie "));
    EXPECT_TRUE(edit.SetReadOnly());
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
    edit.SetReadOnly(FALSE);
    EXPECT_FALSE(edit.GetStyle() & ES_READONLY);
}

// The list box and the combo box answer the same calls alike.
template <class Control>
struct ItemCalls;

template <>
struct ItemCalls<CListBox> {
    static void Text(const CListBox& list, int index, CString& text) { list.GetText(index, text); }
    static int Length(const CListBox& list, int index) { return list.GetTextLen(index); }
};

template <>
struct ItemCalls<CComboBox> {
    static void Text(const CComboBox& combo, int index, CString& text) { combo.GetLBText(index, text); }
    static int Length(const CComboBox& combo, int index) { return combo.GetLBTextLen(index); }
};

// The control must come in empty and unsorted, as the first AddString is expected to return 0 and
// the second 1. It is left empty again, so a caller can go on adding from index 0.
template <class Control>
void CheckItems(Control& control) {
    using Calls = ItemCalls<Control>;
    EXPECT_EQ(control.AddString("Infantry"), 0);
    EXPECT_EQ(control.AddString("Armour"), 1);
    EXPECT_EQ(control.InsertString(0, "Recce"), 0);
    EXPECT_EQ(control.GetCount(), 3);
    CString text;
    Calls::Text(control, 2, text);
    EXPECT_EQ(text, CString("Armour"));
    // The order is now Recce, Infantry, Armour. The string still holds "Armour", so the wrapper
    // has to empty it for an index out of range.
    Calls::Text(control, 7, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(Calls::Length(control, 1), 8);
    EXPECT_EQ(control.SetItemData(2, 99), 0);
    EXPECT_EQ(control.GetItemData(2), 99u);
    EXPECT_EQ(control.FindStringExact(-1, "armour"), 2);
    EXPECT_EQ(control.SetCurSel(2), 2);
    // Returns the two items left; the selection follows its item from 2 to 1.
    EXPECT_EQ(control.DeleteString(0), 2);
    EXPECT_EQ(control.GetCurSel(), 1);
    control.ResetContent();
    EXPECT_EQ(control.GetCount(), 0);
}

TEST_F(ControlWrappersTest, ListBoxItems) {
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, kRect, parent, 7));
    CheckItems(list);
    list.AddString("Engineers");
    char buffer[16] = "";
    EXPECT_EQ(list.GetText(0, buffer), 9);
    EXPECT_STREQ(buffer, "Engineers");
}

TEST_F(ControlWrappersTest, ComboBoxItemsAndDropDown) {
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, kRect, parent, 8));
    CheckItems(combo);
    combo.AddString("Engineers");
    char buffer[16] = "";
    EXPECT_EQ(combo.GetLBText(0, buffer), 9);
    EXPECT_STREQ(buffer, "Engineers");
    combo.ShowDropDown();
    EXPECT_TRUE(combo.GetDroppedState());
    combo.ShowDropDown(FALSE);
    EXPECT_FALSE(combo.GetDroppedState());
}

TEST_F(ControlWrappersTest, ScrollBarRangeAndPosition) {
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{10, 10, 210, 26}, parent, 9));
    bar.SetScrollRange(5, 50);
    // SetScrollPos returns the position before the call: 5, because setting the range 5 to 50 had
    // moved it up from 0.
    EXPECT_EQ(bar.SetScrollPos(20), 5);
    EXPECT_EQ(bar.GetScrollPos(), 20);
    int minimum = 0;
    int maximum = 0;
    bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 5);
    EXPECT_EQ(maximum, 50);
    SCROLLINFO info{};
    info.fMask = SIF_PAGE | SIF_POS;
    info.nPage = 10;
    info.nPos = 60;
    EXPECT_TRUE(bar.SetScrollInfo(&info));
    SCROLLINFO read{};
    // The structure goes in with size and mask at zero, so the wrapper itself has to ask for the
    // values.
    EXPECT_TRUE(bar.GetScrollInfo(&read));
    EXPECT_EQ(read.nPage, 10u);
    // With a page of 10 the highest position is 50 - 10 + 1 = 41, so the 60 asked for is cut back.
    // The range stays, as fMask leaves it out.
    EXPECT_EQ(read.nPos, 41);
    EXPECT_EQ(read.nMax, 50);
}

} // namespace
