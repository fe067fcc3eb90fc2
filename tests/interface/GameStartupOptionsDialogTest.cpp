/*
 * Drives the startup options dialog to check which resolutions it offers, when OK becomes
 * available and what reaches the profile. Handlers queued on the driver inspect and press the
 * controls while DoModal is running, and the results are checked after it returns. A resolution
 * chosen beforehand in the global bypasses the dialog.
 */
#include "interface/frontend/GameStartupOptionsDialog.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/fixtures/ModalDialogDriver.h"
#include "tests/interface/FrontEndFixture.h"

#include <gtest/gtest.h>

namespace {

class GameStartupOptionsDialogTest : public FrontEndFixture {};

// Only the table's modes that the display offers at 16 bits can be chosen; OK waits for a choice.
TEST_F(GameStartupOptionsDialogTest, OffersTheDisplaysSixteenBitModesAndStoresTheChoice) {
    // Buttons 1059 and 1062 find their modes at 16 bits; 1060 stays disabled because 1024x768 is
    // offered only at 32.
    session.Backend().SetDisplayModes({{800, 600, 16, 60}, {1024, 768, 32, 60}, {1280, 1024, 16, 75}});
    ModalDialogDriver driver;
    std::vector<bool> enabled;
    bool okBefore = true;
    bool okAfter = false;
    bool windowedShown = true;
    std::string prompt;
    driver.Then([&](HWND dialog) {
        for (const int id : {1059, 1060, 1062})
            enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE);
        windowedShown = IsWindowVisible(GetDlgItem(dialog, 1061)) != FALSE;
        prompt = ModalDialogDriver::ItemText(dialog, 1063);
        okBefore = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        ModalDialogDriver::Press(dialog, 1062);
    });
    // A second step, so that OK is looked at after the press on 1062 has taken effect.
    driver.Then([&](HWND dialog) {
        okAfter = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        platform::test::ScreenCapture::SaveWindow(dialog, CORVANE_SCREENSHOT_DIR "/startup_options.png");
        ModalDialogDriver::Press(dialog, IDOK);
    });
    GameStartupOptionsDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(windowedShown);
    EXPECT_EQ(prompt, "Before you run Corvane Ridge, you must choose what resolution to run the game at:");
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    EXPECT_EQ(dialog.GetResolution().width, 1280);
    EXPECT_EQ(dialog.GetResolution().height, 1024);
    EXPECT_EQ(application.GetProfileInt("Video", "ScreenWidth", -1), 1280u);
    EXPECT_EQ(application.GetProfileInt("Video", "ScreenHeight", -1), 1024u);
}

TEST_F(GameStartupOptionsDialogTest, AChosenResolutionSkipsTheDialogAndCancelStoresNothing) {
    // No driver is set up here: DoModal must return by itself, and it still stores 800 by 600.
    ChosenScreenResolution() = ScreenResolution{800, 600};
    GameStartupOptionsDialog chosen;
    EXPECT_EQ(chosen.DoModal(), IDOK);
    EXPECT_EQ(chosen.GetResolution().width, 800);
    EXPECT_EQ(application.GetProfileInt("Video", "ScreenHeight", -1), 600u);

    // Overwrites the 600 just stored, so that anything Cancel wrote would show.
    application.WriteProfileInt("Video", "ScreenHeight", -1);
    ChosenScreenResolution() = ScreenResolution{};
    ModalDialogDriver driver;
    driver.Then([](HWND dialog) { ModalDialogDriver::Press(dialog, IDCANCEL); });
    GameStartupOptionsDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The profile value is read back as unsigned, so the stored -1 is compared in that form.
    EXPECT_EQ(application.GetProfileInt("Video", "ScreenHeight", -1), UINT(-1));
}

} // namespace
