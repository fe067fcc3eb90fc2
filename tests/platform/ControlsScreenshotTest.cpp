/*
 * Builds a dialog holding the standard controls in several states, checks that its lists scrolled
 * to their selections, and saves a picture of the screen. StandardControlsDialog describes the
 * layout as a table of Item rows; the test creates the dialog from it, fills the controls by id,
 * opens the combo box and pumps before taking the picture. The picture is not compared with
 * another, so the test checks only that saving it succeeds.
 */
#include "WindowFixture.h"

#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;
// Radio buttons after the first of their group use kVisible instead, so Tab stops once per group
// and the arrow keys move inside it.
constexpr DWORD kControl = kVisible | WS_TABSTOP;

// Names without a value count up from the one before, kMusicCheck being 111 and kNeutralRadio 122,
// so a new name must stay clear of the next block.
enum ItemId {
    kGroup = 100,
    kOkButton = IDOK,
    kApplyButton = 101,
    kHelpButton = 102,
    kSoundCheck = 110,
    kMusicCheck,
    kFogCheck,
    kBlueRadio = 120,
    kRedRadio,
    kNeutralRadio,
    kNameLabel = 130,
    kNameEdit,
    kCodeEdit,
    kLockedEdit,
    kGreyLabel,
    kUnitList = 140,
    kSideCombo,
    kSpeedBar,
    kZoomBar,
    kLockedBar,
};

platform::DialogItemTemplate Item(WORD id, const char* className, DWORD style, const char* text, short x,
                                  short y, short cx, short cy) {
    return platform::DialogItemTemplate{
        .id = id, .className = className, .style = style, .text = text, .x = x, .y = y, .cx = cx, .cy = cy};
}

// Every standard control inside a group box, in the states a user meets: normal, checked, focused and
// disabled, with a list box and a combo box of more items than they show.
platform::DialogTemplate StandardControlsDialog() {
    // The order of the items matters. It is the Tab order; WS_GROUP starts a new group, so the
    // label after the radio buttons ends theirs; and the mnemonic of "&Name:" goes to the control
    // after the label, the edit field.
    return platform::DialogTemplate{
        .caption = "Standard controls",
        .x = 4,
        .y = 4,
        .cx = 300,
        .cy = 190,
        .fontName = "MS Sans Serif",
        .pointSize = 8,
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE,
        .items = {
            Item(kGroup, "Button", kVisible | BS_GROUPBOX, "&Orders", 7, 5, 228, 178),
            Item(kSoundCheck, "Button", kControl | BS_AUTOCHECKBOX | WS_GROUP, "&Sound", 14, 17, 60, 10),
            Item(kMusicCheck, "Button", kControl | BS_AUTOCHECKBOX, "&Music", 14, 29, 60, 10),
            Item(kFogCheck, "Button", kControl | BS_AUTOCHECKBOX | WS_DISABLED, "Fog of &war", 14, 41, 60,
                 10),
            Item(kBlueRadio, "Button", kControl | BS_AUTORADIOBUTTON | WS_GROUP, "&Blue", 80, 17, 50, 10),
            Item(kRedRadio, "Button", kVisible | BS_AUTORADIOBUTTON, "&Red", 80, 29, 50, 10),
            Item(kNeutralRadio, "Button", kVisible | BS_AUTORADIOBUTTON | WS_DISABLED, "Neu&tral", 80, 41, 50,
                 10),
            Item(kNameLabel, "Static", kVisible | SS_LEFT | WS_GROUP, "&Name:", 14, 58, 30, 8),
            Item(kNameEdit, "Edit", kControl | WS_BORDER, "Third battalion", 50, 56, 80, 12),
            Item(kCodeEdit, "Edit", kControl | WS_BORDER | ES_READONLY, "Read only", 50, 71, 80, 12),
            Item(kLockedEdit, "Edit", kControl | WS_BORDER | WS_DISABLED, "Disabled", 50, 86, 80, 12),
            Item(kGreyLabel, "Static", kVisible | SS_LEFT | WS_DISABLED, "A disabled label", 14, 102, 110, 8),
            Item(kUnitList, "ListBox", kControl | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, "", 140, 17, 88, 60),
            Item(kSideCombo, "ComboBox", kControl | CBS_DROPDOWNLIST | WS_VSCROLL, "", 140, 84, 88, 60),
            Item(kSpeedBar, "ScrollBar", kControl | SBS_HORZ, "", 14, 118, 214, 10),
            Item(kLockedBar, "ScrollBar", kVisible | SBS_HORZ | WS_DISABLED, "", 14, 132, 214, 10),
            Item(kZoomBar, "ScrollBar", kControl | SBS_VERT, "", 132, 17, 8, 50),
            Item(kOkButton, "Button", kControl | BS_DEFPUSHBUTTON | WS_GROUP, "OK", 243, 7, 50, 14),
            Item(kApplyButton, "Button", kControl | BS_PUSHBUTTON, "&Apply", 243, 24, 50, 14),
            Item(kHelpButton, "Button", kControl | BS_PUSHBUTTON | WS_DISABLED, "&Help", 243, 41, 50, 14),
        }};
}

INT_PTR QuietDialogProcedure(HWND, UINT message, WPARAM, LPARAM) {
    // TRUE at WM_INITDIALOG lets the dialog manager place the first focus; FALSE elsewhere leaves
    // the message to the default handling.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class ControlsScreenshotTest : public WindowFixture {};

TEST_F(ControlsScreenshotTest, EveryStandardControlInEachState) {
    const platform::DialogTemplate dialogTemplate = StandardControlsDialog();
    // Modeless, so the call returns and the test can set up the controls itself; it also has to
    // destroy the dialog.
    HWND dialog = CreateDialogIndirectParam(nullptr, &dialogTemplate, nullptr, &QuietDialogProcedure, 0);
    ASSERT_NE(dialog, nullptr);
    // kFogCheck is disabled in the template, which adds the checked and disabled state to the
    // picture.
    for (int id : {kMusicCheck, kFogCheck, kBlueRadio})
        CheckDlgButton(dialog, id, BST_CHECKED);
    for (int index = 1; index <= 24; ++index) {
        const std::string unit = "Company " + std::to_string(index);
        SendDlgItemMessage(dialog, kUnitList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(unit.c_str()));
        const std::string side = "Side " + std::to_string(index);
        SendDlgItemMessage(dialog, kSideCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(side.c_str()));
    }
    // Indexes count from 0, so these select "Company 10" and "Side 15", far enough down that the
    // lists must scroll to show them.
    SendDlgItemMessage(dialog, kUnitList, LB_SETCURSEL, 9, 0);
    SendDlgItemMessage(dialog, kSideCombo, CB_SETCURSEL, 14, 0);
    // Range 0 to 99 with a page of 20 gives a highest position of 99 - 20 + 1 = 80, so 40 puts the
    // thumb halfway.
    const SCROLLINFO speed{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 40, 0};
    SetScrollInfo(GetDlgItem(dialog, kSpeedBar), SB_CTL, &speed, TRUE);
    SetScrollInfo(GetDlgItem(dialog, kLockedBar), SB_CTL, &speed, TRUE);
    SetScrollRange(GetDlgItem(dialog, kZoomBar), SB_CTL, 0, 4, TRUE);
    SetScrollPos(GetDlgItem(dialog, kZoomBar), SB_CTL, 1, TRUE);
    // Done before the list opens, because a combo box that loses the focus closes its list.
    SetFocus(GetDlgItem(dialog, kMusicCheck));
    SendDlgItemMessage(dialog, kSideCombo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();

    // The list shows its selection, scrolled into view, with its bar; so does the open list.
    HWND list = GetDlgItem(dialog, kUnitList);
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    HWND open = GetCapture();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(GetWindowLong(open, GWL_STYLE) & WS_VSCROLL);
    EXPECT_GT(SendMessage(open, LB_GETTOPINDEX, 0, 0), 0);

    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    // Taken while the list is still open; closing it first would lose it from the picture.
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((folder / "controls.png").string()));
    SendDlgItemMessage(dialog, kSideCombo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(dialog);
    Pump();
}

} // namespace
