/*
 * Runs three MFC controls as real windows: a combo box that remembers texts in the profile, a
 * combo box that maps rows to integer values, and a list that asks before a cell is edited.
 * ControlsFixture supplies the session, the profile and a parent window. Tests subclass a child of
 * that parent, and attaching is the step that fills a combo box. Injected input takes effect when
 * the message queue is pumped, so the pump comes before the checks.
 */
#include "foundation/controls/EditListCtrl.h"
#include "foundation/controls/EnumComboBoxCtrl.h"
#include "foundation/controls/HistoryComboBox.h"
#include "platform/graphics/Gdi.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ScopedProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::test::InputInjector;

constexpr int kComboId = 21;
constexpr const char* kSection = "TCP/IP";

// A framework window that combo boxes and lists sit in, so that their notifications are reflected.
class ControlsFixture : public testing::Test {
protected:
    // WS_VISIBLE matters here: children of a hidden parent are not shown either, and a click at a
    // screen point would not reach them.
    ControlsFixture() {
        parent.CreateEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
        parent.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    }
    // This also destroys any children left, and it runs before the fixture's members go, so the
    // profile and the session still exist.
    ~ControlsFixture() override { parent.DestroyWindow(); }

    // The rect holds edges in the parent's client coordinates, so {10, 10, 160, 110} becomes a
    // window 150 wide and 100 high. For a combo box that height includes the dropped list.
    // Children made here share kComboId, through which the data exchange test finds its control.
    HWND MakeChild(const char* className, DWORD style, RECT rect) {
        return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kComboId)), nullptr, nullptr);
    }

    static void Pump() { platform::test::MessagePump::UntilIdle(); }
    static void Click(POINT point) {
        InputInjector::Click(point);
        Pump();
    }

    platform::test::HeadlessSession session;
    ScopedProfile profile;
    CWnd parent;
};

std::vector<std::string> ItemTexts(const CComboBox& combo) {
    std::vector<std::string> items;
    for (int index = 0; index < combo.GetCount(); ++index) {
        CString text;
        combo.GetLBText(index, text);
        items.emplace_back(text);
    }
    return items;
}

std::string FieldText(const CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return std::string(text);
}

class HistoryComboBoxTest : public ControlsFixture {
protected:
    // The profile is read when the window is attached, not when history is constructed, so a test
    // has to store its values before this call.
    HistoryComboBox& Attach() {
        history.SubclassWindow(MakeChild("ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL, RECT{10, 10, 160, 110}));
        return history;
    }

    void Store(const std::vector<std::pair<std::string, const char*>>& values) {
        for (const auto& [key, value] : values)
            profile.Write(kSection, key, value);
    }

    // The second argument is the start of the key names: ".Count" holds the number of texts, and
    // ".Value0", ".Value1" and so on hold the texts.
    HistoryComboBox history{kSection, "RemoteAddress"};
};

TEST_F(HistoryComboBoxTest, TheRememberedTextsFillTheListMostRecentFirst) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, const char*>> stored;
        std::vector<std::string> items;
    };
    // A count of zero or less, or none at all, gives an empty list even when Value0 exists. A text
    // missing below the count becomes an empty item: count 2 with Value0 alone gives
    // "alpha.example" and "".
    const std::vector<Case> cases = {
        {"no count", {{"RemoteAddress.Value0", "ignored"}}, {}},
        {"count 0", {{"RemoteAddress.Count", "0"}, {"RemoteAddress.Value0", "ignored"}}, {}},
        {"negative count", {{"RemoteAddress.Count", "-3"}}, {}},
        {"two texts, one missing",
         {{"RemoteAddress.Count", "2"}, {"RemoteAddress.Value0", "alpha.example"}},
         {"alpha.example", ""}},
        {"three texts",
         {{"RemoteAddress.Count", "3"},
          {"RemoteAddress.Value0", "b"},
          {"RemoteAddress.Value1", "a"},
          {"RemoteAddress.Value2", "c"}},
         {"b", "a", "c"}},
    };
    for (const Case& test : cases) {
        // A null key deletes the whole section, so that no key from the case before is left for
        // this one.
        profile.Application().WriteProfileString(kSection, nullptr, nullptr);
        Store(test.stored);
        HistoryComboBox combo(kSection, "RemoteAddress");
        combo.SubclassWindow(MakeChild("ComboBox", CBS_DROPDOWN, RECT{10, 10, 160, 110}));
        EXPECT_EQ(ItemTexts(combo), test.items) << test.name;
        EXPECT_EQ(FieldText(combo), test.items.empty() ? "" : test.items[0]) << test.name;
        combo.DestroyWindow();
    }
}

// Two billion is cut to kMostTexts. No Value keys are stored, so the count alone decides how many
// items appear.
TEST_F(HistoryComboBoxTest, AHugeCountInAnEditedProfileReadsOnlyTheMostTexts) {
    Store({{"RemoteAddress.Count", "2000000000"}});
    Attach();
    EXPECT_EQ(history.GetCount(), HistoryComboBox::kMostTexts);
}

TEST_F(HistoryComboBoxTest, SavingPutsTheFieldFirstThenTheOtherItemsInOrder) {
    struct Case {
        const char* field;
        std::vector<const char*> items;
        std::vector<std::string> saved;
    };
    // The field's text moves to the front and its duplicate is dropped: "B" with A, B, C saves B,
    // A, C. An empty field adds nothing, and the comparison is case-sensitive, so "a" and "A" are
    // both saved.
    const std::vector<Case> cases = {
        {"B", {"A", "B", "C"}, {"B", "A", "C"}},
        {"", {"A", "B"}, {"A", "B"}},
        {"new.host", {"A", "B"}, {"new.host", "A", "B"}},
        {"a", {"A"}, {"a", "A"}},
        {"", {}, {}},
    };
    // The cases share one profile, which is not cleared between them. The third case writes Value2
    // as "B" and the two after it save fewer texts, which is why the last check still finds it.
    for (const Case& test : cases) {
        HistoryComboBox combo(kSection, "RemoteAddress");
        combo.SubclassWindow(MakeChild("ComboBox", CBS_DROPDOWN, RECT{10, 10, 160, 110}));
        // Attaching has loaded what the previous case saved, so the list is emptied before this
        // case's items go in.
        combo.ResetContent();
        for (const char* item : test.items)
            combo.AddString(item);
        combo.SetWindowText(test.field);
        combo.SaveHistory();
        std::vector<std::string> saved;
        const int count =
            static_cast<int>(profile.Application().GetProfileInt(kSection, "RemoteAddress.Count", -1));
        for (int index = 0; index < count; ++index)
            saved.push_back(profile.Text(kSection, "RemoteAddress.Value" + std::to_string(index)));
        EXPECT_EQ(saved, test.saved) << test.field;
        EXPECT_EQ(combo.GetCount(), static_cast<int>(test.items.size())) << "the list is left as it is";
        combo.DestroyWindow();
    }
    // The longer history saved before left its later keys behind.
    EXPECT_EQ(profile.Text(kSection, "RemoteAddress.Value2"), "B");
}

// The separator is a row like the others and takes index 1, so value 1 is at index 0 while values
// 2 and 3 happen to equal their indexes.
const EnumComboEntry kEntries[] = {
    {1, "Alpha"}, {EnumComboBoxCtrl::kSeparator, ""}, {2, "Bravo"}, {3, "Charlie"}};

class EnumComboBoxTest : public ControlsFixture {
protected:
    EnumComboBoxTest() {
        combo.SubclassWindow(MakeChild("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                                       RECT{10, 10, 160, 110}));
        Pump();
    }

    // Screen point inside the dropped list, which opens straight below the box: 1 pixel skips the
    // list's border, and offset then counts down from the top of the first row.
    POINT RowPoint(int offset) const {
        RECT rect{};
        combo.GetWindowRect(&rect);
        return POINT{rect.left + 20, rect.bottom + 1 + offset};
    }

    // The list must be open before the click, so the messages from ShowDropDown are handled first.
    void ChooseRowAt(int offset) {
        combo.ShowDropDown();
        Pump();
        Click(RowPoint(offset));
    }

    EnumComboBoxCtrl combo{kEntries, 4};
};

TEST_F(EnumComboBoxTest, AttachingFillsTheListAndSelectsTheFirstValue) {
    // The strings in the list are the same for all four rows, so an entry cannot be found there by
    // its name.
    EXPECT_EQ(ItemTexts(combo), std::vector<std::string>(4, "Enum Item"));
    EXPECT_EQ(combo.GetValue(), 1);
    EXPECT_EQ(combo.GetCurSel(), 0);
    // Index -1 asks for the height of the field. The separator row is 5 pixels high against 11 for
    // the entries, and the click offsets used with this fixture depend on these heights.
    EXPECT_EQ(combo.GetItemHeight(-1), 10);
    EXPECT_EQ((std::vector<int>{combo.GetItemHeight(0), combo.GetItemHeight(1), combo.GetItemHeight(2)}),
              (std::vector<int>{11, 5, 11}));
}

TEST_F(EnumComboBoxTest, SetValueSelectsTheEntryOrNothingButAlwaysKeepsTheValue) {
    struct Case {
        int32_t value;
        int selection;
    };
    // 42 matches no entry, and kSeparator matches a row that cannot be chosen. Both leave the
    // selection at -1, yet GetValue returns what was set.
    for (const Case& test : {Case{3, 3}, Case{42, -1}, Case{2, 2}, Case{EnumComboBoxCtrl::kSeparator, -1}}) {
        combo.SetValue(test.value);
        EXPECT_EQ(combo.GetCurSel(), test.selection) << test.value;
        EXPECT_EQ(combo.GetValue(), test.value);
    }
}

TEST_F(EnumComboBoxTest, ChoosingAnEntryTakesItsValueAndASeparatorKeepsThePreviousOne) {
    // Rows: Alpha 0-10, the separator 11-15, Bravo 16-26, Charlie 27-37.
    ChooseRowAt(20);
    EXPECT_EQ(combo.GetValue(), 2);
    // Offset 13 hits the separator, so the earlier choice comes back: value 2 at index 2.
    ChooseRowAt(13);
    EXPECT_EQ(combo.GetValue(), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    combo.SetFocus();
    // Home selects Alpha and takes value 1, so the step down onto the separator goes back to Alpha
    // rather than to Bravo.
    InputInjector::PressKey(VK_HOME);
    InputInjector::PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(combo.GetValue(), 1) << "stepping onto the separator goes back";
    EXPECT_EQ(combo.GetCurSel(), 0);
}

TEST_F(EnumComboBoxTest, DataExchangeLoadsAndSavesTheValue) {
    int32_t value = 3;
    // FALSE moves the variable into the control, and TRUE moves the control's value back into the
    // variable.
    CDataExchange load(&parent, FALSE);
    DDX_EnumComboBox(&load, kComboId, value);
    EXPECT_EQ(combo.GetCurSel(), 3);
    // Offset 2 lies in Alpha's row, 0 to 10, so saving replaces the 3 with 1.
    ChooseRowAt(2);
    CDataExchange save(&parent, TRUE);
    DDX_EnumComboBox(&save, kComboId, value);
    EXPECT_EQ(value, 1);
}

TEST_F(EnumComboBoxTest, TheFieldShowsTheSelectionHighlightedAndIsGreyWhileDisabled) {
    combo.SetValue(2);
    combo.SetFocus();
    Pump();
    // Right in the field, past the entry's text.
    RECT client{};
    combo.GetClientRect(&client);
    // Five pixels left of the drop button, which is as wide as a vertical scroll bar, and half way
    // down.
    const POINT field{client.right - GetSystemMetrics(SM_CXVSCROLL) - 5, client.bottom / 2};
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(combo.m_hWnd, field.x, field.y),
              GetSysColor(COLOR_HIGHLIGHT));
    combo.EnableWindow(FALSE);
    combo.Invalidate();
    Pump();
    EXPECT_TRUE(combo.IsDisabled());
    // The face colour from corner to corner, where the enabled box had its edge.
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(combo.m_hWnd, field.x, field.y),
              GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(combo.m_hWnd, 0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(platform::test::ScreenCapture::WindowPixel(combo.m_hWnd, client.right - 1, client.bottom - 1),
              GetSysColor(COLOR_BTNFACE));
}

// Lets only the cells of one column be edited, and notes the presses on them.
class OneEditableColumnList : public EditListCtrl {
public:
    std::vector<std::pair<int, int>> asked;
    std::vector<std::pair<int, int>> edited;

protected:
    // Refusing columns 0 and 2 leaves the press to select the row instead of starting an edit.
    bool CanEditCell(int row, int column) override {
        asked.emplace_back(row, column);
        return column == 1;
    }
    void EditCell(int row, int column) override { edited.emplace_back(row, column); }
};

TEST_F(ControlsFixture, AnEditListAsksAboutTheCellUnderThePressAndSelectsWhenRefused) {
    OneEditableColumnList list;
    list.SubclassWindow(MakeChild("SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS, RECT{10, 10, 310, 160}));
    list.InsertColumn(0, "Equipment Type", LVCFMT_LEFT, 50);
    list.InsertColumn(1, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(2, "Qty", LVCFMT_LEFT, 50);
    list.InsertItem(0, "Weapon");
    list.InsertItem(1, "Radio");
    Pump();
    // Row bounds are in client coordinates while Click takes a screen point, so the point is
    // converted first.
    const auto pressAt = [&](int row, int x) {
        RECT bounds{};
        list.GetItemRect(row, &bounds);
        POINT point{x, (bounds.top + bounds.bottom) / 2};
        list.ClientToScreen(&point);
        Click(point);
    };
    pressAt(1, 175); // the third column: 50 + 100 <= 175 < 200
    // 60 lies in column 1, which spans 50 to 150, so this press is allowed and starts the edit.
    pressAt(0, 60);
    pressAt(0, 250); // right of every column: nothing to ask
    EXPECT_EQ(list.asked, (std::vector<std::pair<int, int>>{{1, 2}, {0, 1}}));
    EXPECT_EQ(list.edited, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(GetFocus(), list.m_hWnd);
    // The refused press selected its row; the press right of the columns selected nothing.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), -1);
    // Column 0 refuses the edit, so this press selects row 1. It adds another question to asked,
    // which is why that list was compared before it.
    pressAt(1, 10);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    list.DestroyWindow();
}

} // namespace
