/*
 * Exercises the percentage control with injected mouse and keyboard input, and checks its value,
 * its popup windows and its pixels. Values are fixed-point numbers in which raw 4096 is 100
 * percent. A click in the text area opens a band list, while a click in the percentage box opens
 * an edit; either one changes the value and then goes away. Input is queued, so Pump has to run
 * between an injected action and the check of its effect.
 */
#include "datawindows/PercentageLevelCtrl.h"
#include "foundation/KSBandTable.h"
#include "platform/framework/CDialog.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "scenario/forces/ScenBandTables.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::test::InputInjector;
using platform::test::ScreenCapture;

constexpr const char* kParentClass = "PercentageTestParent";

class PercentageLevelCtrlTest : public ::testing::Test {
protected:
    PercentageLevelCtrlTest() {
        RegisterPercentageLevelCtrlClass();
        WNDCLASS parentClass{};
        parentClass.lpfnWndProc = DefWindowProc;
        // Win32 takes a system colour in place of a brush only as its index plus one.
        parentClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        parentClass.lpszClassName = kParentClass;
        RegisterClass(&parentClass);
        parent = CreateWindowEx(0, kParentClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 768, nullptr, nullptr,
                                nullptr, nullptr);
    }

    // Makes a control 160 by 14 pixels at x 20 of the parent. The parent stands at the screen's
    // origin without a border, so these are screen positions too. The style bits choose the
    // read-only and percent-on-left variants.
    PercentageLevelCtrl& Make(DWORD style = 0, int top = 20) {
        const HWND window = CreateWindowEx(0, kPercentageLevelCtrlClass, "", WS_CHILD | WS_VISIBLE | style,
                                           20, top, 160, 14, parent, nullptr, nullptr, nullptr);
        // Creating the window also creates its C++ object. FromHandlePermanent finds that object
        // and makes no temporary wrapper, so a null here means the window class did not attach
        // one.
        auto* control = dynamic_cast<PercentageLevelCtrl*>(CWnd::FromHandlePermanent(window));
        EXPECT_NE(control, nullptr);
        // The bands supply the rows of the list, five for this table, and the middle values that a
        // pick sets.
        control->SetBandTable(&kForceExperienceBands);
        return *control;
    }

    static POINT ScreenPoint(const CWnd& control, int x, int y) {
        POINT point{x, y};
        control.ClientToScreen(&point);
        return point;
    }
    // In the default layout the text area covers x 0 to 125 and the percentage box x 130 to 160,
    // so 20 and 145 fall well inside their areas.
    static POINT InText(const CWnd& control) { return ScreenPoint(control, 20, 6); }
    static POINT InPercent(const CWnd& control) { return ScreenPoint(control, 145, 6); }

    // The band list open over the screen, or null.
    static HWND OpenList() {
        // Walks the top-level windows from the front of the z-order. The list is found there and
        // not among the control's children because it can reach beyond the control and its parent.
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassName(window, name, sizeof name);
            if (std::string(name) == "ListBox")
                return window;
        }
        return nullptr;
    }

    // The middle of a band's row in the list, on the screen.
    static POINT OnItem(HWND list, int index) {
        const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
        // Half a row is added to hit the row's middle: with rows 14 pixels high, index 2 gives y 2
        // * 14 + 7 = 35. This counts from the first row, so it holds for a list that is not
        // scrolled.
        POINT point{5, index * height + height / 2};
        ClientToScreen(list, &point);
        return point;
    }

    static void Pump() { platform::test::MessagePump::UntilIdle(); }

    platform::test::HeadlessSession session;
    HWND parent = nullptr;
};

// Raw 2070 is 50.54 percent and prints as 51. Numbers shorter than three digits are padded with
// blanks on the left, while -100 takes the extra character it needs.
TEST_F(PercentageLevelCtrlTest, PrintsThePercentRoundedToTheNearestWhole) {
    const struct {
        int32_t raw;
        const char* text;
    } cases[] = {{2048, " 50%"}, {4096, "100%"}, {2070, " 51%"}, {0, "  0%"}, {-4096, "-100%"}};
    for (const auto& each : cases)
        EXPECT_EQ(PercentageLevelCtrl::PercentText(CKepFloat::FromRaw(each.raw)), CString(each.text))
            << each.raw;
}

// Each case starts from raw 1000, which is 24.4 percent and so appears as "24" in the edit. An
// entry outside 0 to 100 closes the edit as well but leaves the raw 1000 untouched, not rounded to
// 24 percent.
TEST_F(PercentageLevelCtrlTest, TypedPercentSetsTheValueOnlyFromZeroToAHundred) {
    const struct {
        const char* typed;
        int32_t expected;
    } cases[] = {{"50", 2048}, {"101", 1000}, {"-1", 1000}, {"100", 4096}, {"0", 0}};
    for (const auto& each : cases) {
        PercentageLevelCtrl& control = Make();
        control.SetValue(CKepFloat::FromRaw(1000));
        InputInjector::Click(InPercent(control));
        Pump();
        // The edit takes the focus when it opens, which is how the test finds it; the parent check
        // makes sure it belongs to this control.
        const HWND edit = GetFocus();
        ASSERT_EQ(GetParent(edit), control.m_hWnd);
        char shown[8] = {};
        GetWindowText(edit, shown, sizeof shown);
        EXPECT_STREQ(shown, "24");
        // The edit must ask for all keys, or a dialog around the control would take Return for its
        // default button.
        EXPECT_TRUE(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
        // The whole text is selected, so typing replaces it.
        InputInjector::TypeText(each.typed);
        InputInjector::PressKey(VK_RETURN);
        Pump();
        EXPECT_EQ(control.GetValue().GetRaw(), each.expected) << each.typed;
        EXPECT_FALSE(IsWindow(edit)) << each.typed;
        // The next case puts its control at the same place, so this one must be gone for the
        // clicks to reach the new one.
        control.DestroyWindow();
    }
}

TEST_F(PercentageLevelCtrlTest, LeavingThePercentEditTakesItsNumber) {
    PercentageLevelCtrl& control = Make();
    InputInjector::Click(InPercent(control));
    Pump();
    const HWND edit = GetFocus();
    InputInjector::TypeText("75");
    Pump();
    // Moving the focus away accepts the number just as Return does: 75 percent of 4096 is 3072.
    SetFocus(parent);
    Pump();
    EXPECT_EQ(control.GetValue().GetRaw(), 3072);
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(PercentageLevelCtrlTest, BandListOpensBelowTheControlOrAboveItNearTheScreensBottom) {
    // A control at 20 ends at 34, and its list starts there. At 740 it ends at 754, too low for
    // the list to fit beneath, so the list's bottom edge meets the control's top instead.
    for (const int top : {20, 740}) {
        PercentageLevelCtrl& control = Make(0, top);
        InputInjector::Click(InText(control));
        Pump();
        // The release of the click leaves it open.
        const HWND list = OpenList();
        ASSERT_NE(list, nullptr) << top;
        RECT bounds{};
        GetWindowRect(list, &bounds);
        RECT owner{};
        control.GetWindowRect(&owner);
        EXPECT_EQ(bounds.top, top == 20 ? owner.bottom : owner.top - PercentageLevelCtrl::kListHeight) << top;
        EXPECT_EQ(bounds.left, owner.left);
        EXPECT_EQ(bounds.right - bounds.left, 160);
        EXPECT_EQ(bounds.bottom - bounds.top, PercentageLevelCtrl::kListHeight);
        EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 5);
        // The list is closed by hand so that OpenList cannot find the first round's window in the
        // second.
        DestroyWindow(list);
        control.DestroyWindow();
    }
}

TEST_F(PercentageLevelCtrlTest, ClickOnABandPicksTheMiddleOfIt) {
    PercentageLevelCtrl& control = Make();
    InputInjector::Click(InText(control));
    Pump();
    const HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(ScreenCapture::SaveScreen(std::string(CORVANE_SCREENSHOT_DIR) + "/percentage_band_list.png"));

    // The third band, "Veteran" (41-60 percent): its middle is one half.
    InputInjector::Click(OnItem(list, 2));
    Pump();
    EXPECT_EQ(control.GetValue().GetRaw(), 2048);
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(PercentageLevelCtrlTest, PressOutsideTheBandListClosesItWithoutAChange) {
    PercentageLevelCtrl& control = Make();
    control.SetValue(CKepFloat::FromRaw(1000));
    InputInjector::Click(InText(control));
    Pump();
    ASSERT_NE(OpenList(), nullptr);
    // The control and its list both span x 20 to 180, so a press at x 300 misses them.
    InputInjector::Click(POINT{300, 400});
    Pump();
    EXPECT_EQ(OpenList(), nullptr);
    EXPECT_EQ(control.GetValue().GetRaw(), 1000);
}

TEST_F(PercentageLevelCtrlTest, DragFromTheControlToABandPicksItOnRelease) {
    PercentageLevelCtrl& control = Make();
    // Press and release are injected apart. The press alone must open the list, and the pump lets
    // it appear before its row can be located; the release over the row then makes the pick.
    InputInjector::PressButton(InText(control));
    Pump();
    const HWND list = OpenList();
    ASSERT_NE(list, nullptr);
    const POINT onFirst = OnItem(list, 0);
    InputInjector::MoveMouse(onFirst);
    InputInjector::ReleaseButton(onFirst);
    Pump();
    EXPECT_EQ(control.GetValue(), kForceExperienceBands.GetMidValue(0));
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(PercentageLevelCtrlTest, ReadOnlyControlIsSilverWithoutAnArrowAndIgnoresPresses) {
    PercentageLevelCtrl& editable = Make();
    PercentageLevelCtrl& readOnly = Make(PercentageLevelCtrl::kReadOnly, 50);
    // Both controls have to be painted before their pixels are read.
    Pump();
    // In the arrow square at the text area's right end, and in the percentage box's leading blanks.
    constexpr int kArrowX = 160 - 35 - 7;
    EXPECT_EQ(ScreenCapture::WindowPixel(readOnly, kArrowX, 7), RGB(192, 192, 192));
    EXPECT_EQ(ScreenCapture::WindowPixel(readOnly, 132, 6), RGB(192, 192, 192));
    EXPECT_EQ(ScreenCapture::WindowPixel(editable, kArrowX, 7), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(ScreenCapture::WindowPixel(editable, 132, 6), GetSysColor(COLOR_WINDOW));
    EXPECT_TRUE(
        ScreenCapture::SaveWindow(parent, std::string(CORVANE_SCREENSHOT_DIR) + "/percentage_controls.png"));

    InputInjector::Click(InText(readOnly));
    InputInjector::Click(InPercent(readOnly));
    Pump();
    EXPECT_EQ(OpenList(), nullptr);
    // A child window would be the percentage edit, so none may exist after the click in the box.
    EXPECT_EQ(GetWindow(readOnly, GW_CHILD), nullptr);
    EXPECT_EQ(readOnly.GetValue().GetRaw(), 0);
}

TEST_F(PercentageLevelCtrlTest, PercentBoxMayStandOnTheLeft) {
    PercentageLevelCtrl& control = Make(PercentageLevelCtrl::kPercentOnLeft);
    RECT text{};
    RECT percent{};
    control.GetAreas(text, percent);
    // The box keeps its width of 30 and the gap of 5 when it moves to the left, and the text area
    // takes the remaining 125 pixels.
    EXPECT_EQ(percent.left, 0);
    EXPECT_EQ(percent.right, 30);
    EXPECT_EQ(text.left, 35);
    EXPECT_EQ(text.right, 160);
}

} // namespace

namespace {

TEST_F(PercentageLevelCtrlTest, DataExchangeShowsAndReadsBackTheValue) {
    const HWND window = CreateWindowEx(0, kPercentageLevelCtrlClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 160, 14,
                                       parent, reinterpret_cast<HMENU>(5275), nullptr, nullptr);
    auto* control = dynamic_cast<PercentageLevelCtrl*>(CWnd::FromHandlePermanent(window));
    ASSERT_NE(control, nullptr);
    CKepFloat value = CKepFloat::FromRaw(2070);
    // FALSE carries the variable into the control and TRUE carries the control back into the
    // variable. The control is set to 100 in between, so the second exchange cannot pass by
    // leaving 2070 in place.
    CDataExchange load(CWnd::FromHandle(parent), FALSE);
    DDX_PercentageLevel(&load, 5275, value);
    EXPECT_EQ(control->GetValue().GetRaw(), 2070);
    control->SetValue(CKepFloat::FromRaw(100));
    CDataExchange save(CWnd::FromHandle(parent), TRUE);
    DDX_PercentageLevel(&save, 5275, value);
    EXPECT_EQ(value.GetRaw(), 100);
}

} // namespace
