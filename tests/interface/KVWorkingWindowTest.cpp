/*
 * Checks the "please wait" dialog, which is reached through the static GetDialog whichever
 * KVWorkingWindow showed it. Show or SetMessage makes the dialog, a second Show keeps it, and Hide
 * followed by a pump removes it, so that the next Show starts with the template's texts.
 */
#include "interface/frontend/KVWorkingWindow.h"
#include "platform/testing/ScreenCapture.h"
#include "tests/interface/FrontEndFixture.h"
#include "wgui/controls/WGControl.h"

#include <gtest/gtest.h>

namespace {

class KVWorkingWindowTest : public FrontEndFixture {
protected:
    static std::string Text(UINT id) {
        KVWorkingWindowDialog* dialog = KVWorkingWindow::GetDialog();
        WGControl* control = dialog ? dialog->GetControl(id) : nullptr;
        return control ? control->GetControlText().GetString() : "<none>";
    }

    KVWorkingWindow working;
};

TEST_F(KVWorkingWindowTest, ShowsOneDialogUntilItIsClosedThenAFreshOne) {
    working.Show();
    KVWorkingWindowDialog* first = KVWorkingWindow::GetDialog();
    ASSERT_NE(first, nullptr);
    working.Show();
    EXPECT_EQ(KVWorkingWindow::GetDialog(), first);
    EXPECT_EQ(Text(KVWorkingWindowDialog::kTitleTextId), "Please wait");
    EXPECT_EQ(Text(KVWorkingWindowDialog::kMessageId), "Working...");
    // The first text goes to the window's caption, the second to the title line inside the dialog.
    working.SetTitle("Loading", "Loading Corvane Ridge...");
    EXPECT_EQ(Text(KVWorkingWindowDialog::kTitleTextId), "Loading Corvane Ridge...");
    char caption[64];
    GetWindowText(first->GetWindow()->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Loading");
    EXPECT_STREQ(first->GetControlText().GetString(), "Loading") << "the drawn caption too";
    Pump();
    EXPECT_TRUE(platform::test::ScreenCapture::SaveWindow(first->GetWindow()->GetSafeHwnd(),
                                                          CORVANE_SCREENSHOT_DIR "/working_window.png"));
    working.Hide();
    Pump();
    EXPECT_EQ(KVWorkingWindow::GetDialog(), nullptr);
    working.Show();
    EXPECT_EQ(Text(KVWorkingWindowDialog::kTitleTextId), "Please wait") << "the template's texts again";
    working.Hide();
    Pump();
}

TEST_F(KVWorkingWindowTest, AMessageFirstMakesTheDialogAndKeepsPleaseWait) {
    // No Show comes before this: the message alone must create the dialog.
    working.SetMessage("Starting the game...");
    EXPECT_EQ(Text(KVWorkingWindowDialog::kTitleTextId), "Please wait");
    EXPECT_EQ(Text(KVWorkingWindowDialog::kMessageId), "Starting the game...");
    working.Hide();
    Pump();
    EXPECT_EQ(KVWorkingWindow::GetDialog(), nullptr);
}

} // namespace
