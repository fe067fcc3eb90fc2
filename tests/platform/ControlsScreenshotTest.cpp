#include "WindowFixture.h"

#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kSideCombo = 110;
constexpr int kZoomBar = 111;
constexpr int kSpeedBar = 112;

platform::DialogTemplate BattleDialog() {
    constexpr DWORD kControl = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    return platform::DialogTemplate{.caption = "Battle",
                                    .x = 10,
                                    .y = 10,
                                    .cx = 170,
                                    .cy = 90,
                                    .fontName = "MS Sans Serif",
                                    .pointSize = 8,
                                    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                             WS_VISIBLE,
                                    .items = {
                                        {.id = 100,
                                         .className = "Static",
                                         .style = WS_CHILD | WS_VISIBLE,
                                         .text = "Side:",
                                         .x = 7,
                                         .y = 9,
                                         .cx = 30,
                                         .cy = 8},
                                        {.id = kSideCombo,
                                         .className = "ComboBox",
                                         .style = kControl | CBS_DROPDOWNLIST,
                                         .x = 40,
                                         .y = 7,
                                         .cx = 100,
                                         .cy = 60},
                                        {.id = kSpeedBar,
                                         .className = "ScrollBar",
                                         .style = kControl | SBS_HORZ,
                                         .x = 7,
                                         .y = 50,
                                         .cx = 133,
                                         .cy = 10},
                                        {.id = kZoomBar,
                                         .className = "ScrollBar",
                                         .style = kControl | SBS_VERT,
                                         .x = 150,
                                         .y = 7,
                                         .cx = 10,
                                         .cy = 60},
                                        {.id = IDOK,
                                         .className = "Button",
                                         .style = kControl | BS_DEFPUSHBUTTON,
                                         .text = "OK",
                                         .x = 110,
                                         .y = 70,
                                         .cx = 50,
                                         .cy = 14},
                                    }};
}

INT_PTR QuietDialogProcedure(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class ControlsScreenshotTest : public WindowFixture {};

TEST_F(ControlsScreenshotTest, DialogWithAnOpenComboBoxAndScrollBars) {
    const platform::DialogTemplate dialog = BattleDialog();
    HWND window = CreateDialogIndirectParam(nullptr, &dialog, nullptr, &QuietDialogProcedure, 0);
    ASSERT_NE(window, nullptr);
    for (const char* side : {"Blue force", "Red force", "Neutral"})
        SendDlgItemMessage(window, kSideCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(side));
    SendDlgItemMessage(window, kSideCombo, CB_SETCURSEL, 1, 0);
    const SCROLLINFO speed{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 40, 0};
    SetScrollInfo(GetDlgItem(window, kSpeedBar), SB_CTL, &speed, TRUE);
    SetScrollRange(GetDlgItem(window, kZoomBar), SB_CTL, 0, 4, TRUE);
    SetScrollPos(GetDlgItem(window, kZoomBar), SB_CTL, 1, TRUE);
    SendDlgItemMessage(window, kSideCombo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    const std::filesystem::path folder(CORVANE_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::test::ScreenCapture::SaveScreen((folder / "controls.png").string()));
    SendDlgItemMessage(window, kSideCombo, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(window);
    Pump();
}

} // namespace
