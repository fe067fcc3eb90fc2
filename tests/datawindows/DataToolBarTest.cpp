/*
 * Checks a row of picture buttons laid out from a hidden anchor control: where they lie, how large
 * they are, what they paint and which commands they send. The fixture registers the art and shows
 * a dialog inside a headless session, and the test then builds the tool bar on that dialog.
 * Painting and injected clicks travel as messages, so the queue is pumped before pixels or noted
 * commands are read.
 */
#include "datawindows/DataToolBar.h"
#include "datawindows/DataWindowArt.h"
#include "platform/framework/CDialog.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/InputInjector.h"
#include "platform/testing/MessagePump.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

using platform::test::InputInjector;
using platform::test::ScreenCapture;

constexpr int kAnchorId = 5008;

// A dialog with only the anchor, which notes the commands it is given.
class ToolBarDialog : public CDialog {
public:
    explicit ToolBarDialog(const platform::DialogTemplate* dialog) : CDialog(dialog) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // The low word holds the control ID and the high word the notification code. The ID is
        // noted before the base class handles the command, so it is kept whatever the base does
        // with it.
        commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }
    // Empty overrides keep IDOK and IDCANCEL from ending the dialog, so it outlives a click on
    // either button.
    void OnOK() override {}
    void OnCancel() override {}
    std::vector<int> commands;
};

class DataToolBarTest : public ::testing::Test {
protected:
    DataToolBarTest() : dialog(&dialogTemplate) {
        DataWindowArt::RegisterResources(CORVANE_DATA_DIR);
        EXPECT_TRUE(dialog.CreateIndirect(&dialogTemplate));
        dialog.ShowWindow(SW_SHOW);
    }

    static void Pump() { platform::test::MessagePump::UntilIdle(); }

    // Declaration order matters: the session is up before a window is made and goes last, and the
    // template is complete before the dialog takes its address.
    platform::test::HeadlessSession session;
    // The anchor only marks the place: hidden, as in the data windows, so that it paints nothing over
    // the buttons.
    platform::DialogTemplate dialogTemplate{.caption = "Tool Bar",
                                            .cx = 200,
                                            .cy = 60,
                                            .style = WS_POPUP | WS_CAPTION,
                                            .items = {{.id = kAnchorId,
                                                       .className = "Static",
                                                       .style = WS_CHILD,
                                                       .x = 83,
                                                       .y = 1,
                                                       .cx = 100,
                                                       .cy = 12}}};
    ToolBarDialog dialog;
};

TEST_F(DataToolBarTest, ButtonsLieSideBySideFromTheAnchorsCornerAndSendTheirCommands) {
    DataToolBar toolBar;
    toolBar.Create(&dialog, kAnchorId, 20, 16);
    toolBar.AddButton(IDCANCEL, "_CANCEL_");
    toolBar.AddButton(IDOK, "_OK_");
    ASSERT_EQ(toolBar.GetButtonCount(), 2);

    RECT anchor{};
    dialog.GetDlgItem(kAnchorId)->GetWindowRect(&anchor);
    RECT first{};
    RECT second{};
    toolBar.GetButton(0)->GetWindowRect(&first);
    toolBar.GetButton(1)->GetWindowRect(&second);
    EXPECT_EQ(first.left, anchor.left);
    EXPECT_EQ(second.left, anchor.left + 20);
    EXPECT_EQ(first.top, anchor.top);
    EXPECT_EQ(second.top, anchor.top);
    EXPECT_EQ(second.right - second.left, 20);
    EXPECT_EQ(second.bottom - second.top, 16);
    EXPECT_EQ(toolBar.GetButton(1)->GetDlgCtrlID(), IDOK);

    Pump();
    // The up picture's bevel: white at the top-left, black at the bottom-right.
    EXPECT_EQ(ScreenCapture::WindowPixel(*toolBar.GetButton(0), 0, 0), RGB(255, 255, 255));
    // Pixel (19, 15) is the last one of a 20 by 16 button, counting from 0.
    EXPECT_EQ(ScreenCapture::WindowPixel(*toolBar.GetButton(0), 19, 15), RGB(0, 0, 0));
    toolBar.GetButton(1)->EnableWindow(FALSE);
    Pump();
    EXPECT_TRUE(
        ScreenCapture::SaveWindow(dialog, std::string(CORVANE_SCREENSHOT_DIR) + "/data_tool_bar.png"));

    toolBar.GetButton(1)->EnableWindow(TRUE);
    // The middle of a 20 by 16 button in its own client coordinates; the click is given in screen
    // coordinates, hence the conversion.
    POINT centre{10, 8};
    toolBar.GetButton(0)->ClientToScreen(&centre);
    InputInjector::Click(centre);
    Pump();
    // Comparing the whole vector also catches a command sent twice or one from the other button.
    EXPECT_EQ(dialog.commands, std::vector<int>{IDCANCEL});
}

} // namespace
