/*
 * Checks when dialogs, panes and tools enter the reach recorder, whose record is shared by the
 * whole program. Dialogs are created from visible and hidden templates, and a panel is filled from
 * a third template and drawn into a picture. The tests then read back the set of ids kept for each
 * kind. Recording has to be on when the event happens, and starting it again empties the record.
 */
#include "WindowTestSupport.h"

#include "platform/base/ReachRecorder.h"
#include "wgui/replacement/WGControlReplacement.h"

#include <set>

namespace {

using platform::ReachRecorder;

constexpr UINT kShownDialog = 760;
constexpr UINT kHiddenDialog = 761;
constexpr UINT kPanel = 762;

// Works on its own copy of the template, so clearing the visible style does not reach the
// caller's.
platform::DialogTemplate Hidden(platform::DialogTemplate dialog) {
    dialog.style &= ~WS_VISIBLE;
    return dialog;
}

class ReachRecorderTest : public WindowTest {
protected:
    ReachRecorderTest() {
        AddTemplate(kShownDialog, FramedTemplate());
        AddTemplate(kHiddenDialog, Hidden(FramedTemplate()));
        AddTemplate(kPanel, Hidden(FramedTemplate({{.id = 20,
                                                    .className = "Static",
                                                    .style = WS_CHILD | WS_VISIBLE,
                                                    .text = "Supply",
                                                    .x = 2,
                                                    .y = 2,
                                                    .cx = 40,
                                                    .cy = 8}})));
    }
    // The recorder is static and a test may end with it running; stopping it here keeps it from
    // recording during the next test.
    ~ReachRecorderTest() override { ReachRecorder::Stop(); }

    static std::set<int> Dialogs() { return ReachRecorder::Recorded(ReachRecorder::Kind::Dialog); }
    static std::set<int> Panes() { return ReachRecorder::Recorded(ReachRecorder::Kind::Pane); }
};

// A dialog counts once the player can see it; a template only converted into a panel is no dialog.
TEST_F(ReachRecorderTest, ADialogIsRecordedWhenShownAndAPanelWhenDrawn) {
    // Nothing here calls Start; this object is what turns recording on for the test.
    const platform::ReachRecording recording;
    WGDialog shown(kShownDialog, nullptr);
    ASSERT_TRUE(shown.Create(kShownDialog, nullptr));
    WGDialog hidden;
    ASSERT_TRUE(hidden.Create(kHiddenDialog, nullptr));
    // Lets waiting messages run first, so the hidden dialog is shown to stay out even after they
    // are handled.
    Pump();
    EXPECT_EQ(Dialogs(), std::set<int>{int(kShownDialog)});
    hidden.GetWindow()->ShowWindow(SW_SHOW);
    EXPECT_EQ(Dialogs(), (std::set<int>{int(kShownDialog), int(kHiddenDialog)}));

    RecordingContainer area;
    auto* panel = Make<WGContainerControl>(CRect(0, 0, 100, 50), &area);
    ASSERT_TRUE(WGControlReplacement::LoadControlsFromResource(kPanel, panel, nullptr));
    ControlPicture picture(200, 100);
    // The controls are loaded by now, but a pane counts only once it is drawn, so a hidden one
    // must leave the set empty.
    panel->Show(false);
    picture.DrawAll(area);
    EXPECT_TRUE(Panes().empty()) << "a hidden panel is not drawn";
    panel->Show(true);
    picture.DrawAll(area);
    EXPECT_EQ(Panes(), std::set<int>{int(kPanel)});
    EXPECT_EQ(Dialogs().count(int(kPanel)), 0u);
}

TEST_F(ReachRecorderTest, NothingIsRecordedWhenOffAndAStartForgetsTheRunBefore) {
    ReachRecorder::Start();
    ReachRecorder::Record(ReachRecorder::Kind::Tool, 9);
    ReachRecorder::Stop();
    // Recording is off, so 13 is dropped while 9 stays readable.
    ReachRecorder::Record(ReachRecorder::Kind::Tool, 13);
    WGDialog shown(kShownDialog, nullptr);
    // Visible at once, and would be recorded if the recorder were running.
    ASSERT_TRUE(shown.Create(kShownDialog, nullptr));
    EXPECT_EQ(ReachRecorder::Recorded(ReachRecorder::Kind::Tool), std::set<int>{9}) << "kept after the stop";
    EXPECT_TRUE(Dialogs().empty());
    ReachRecorder::Start();
    EXPECT_TRUE(ReachRecorder::Recorded(ReachRecorder::Kind::Tool).empty());
}

} // namespace
