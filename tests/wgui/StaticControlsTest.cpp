/*
 * Checks the controls that mostly display something: text labels, percentage bars and group boxes.
 * Controls are created directly or made from the children of a template host, then judged by their
 * flags, by their pixels, or by which control a point in the container leads to. Percentage bars
 * also take mouse input, but only once they are no longer read only. Probe controls count their
 * drawings, which shows how far a redraw reaches.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGGroupBoxControl.h"
#include "wgui/controls/WGPercentageBarControl.h"
#include "wgui/controls/WGStaticTextControl.h"

namespace {

class StaticControlsTest : public WGTest {
protected:
    RecordingContainer root{CRect(0, 0, 300, 200)};
};

// Stops at the first difference. Only the first picture's size is used, so the second must be at
// least as large.
bool SamePictures(const ControlPicture& first, const ControlPicture& second) {
    for (int y = 0; y < first.Height(); ++y)
        for (int x = 0; x < first.Width(); ++x)
            if (first.Pixel(x, y) != second.Pixel(x, y))
                return false;
    return true;
}

TEST_F(StaticControlsTest, CentringWinsOverRightAlignment) {
    // The ground is filled with black before each label is drawn, so the pictures can differ only
    // through the flags.
    const auto draw = [this](int flags, ControlPicture& picture) {
        picture.Fill(RGB(0, 0, 0));
        picture.DrawControl(*WGStaticTextControl::New(CRect(0, 0, 120, 20), &root, "Day 1", flags, 0));
    };
    ControlPicture both(120, 20);
    ControlPicture centred(120, 20);
    ControlPicture right(120, 20);
    draw(kWGStaticTextRight | kWGStaticTextCentred, both);
    draw(kWGStaticTextCentred, centred);
    draw(kWGStaticTextRight, right);
    EXPECT_TRUE(SamePictures(both, centred));
    // Shows that the two alignments really look different; without this, the match above would
    // prove nothing.
    EXPECT_FALSE(SamePictures(both, right));
}

TEST_F(StaticControlsTest, ABoxedLabelFramesItsTextWhichStartsAtTheTop) {
    auto* boxed = WGStaticTextControl::New(CRect(0, 0, 120, 60), &root, "Day 1", kWGStaticTextBoxed, 0);
    // The box also decides the default text colour: a boxed label is brighter than a plain one.
    EXPECT_EQ(boxed->GetTextColor(), RGB(255, 255, 192));
    EXPECT_EQ(WGStaticTextControl::New(CRect(), &root, "", 0, 0)->GetTextColor(), RGB(200, 200, 175));
    ControlPicture picture(120, 60);
    picture.DrawControl(*boxed);
    EXPECT_EQ(picture.Pixel(0, 0), RGB(32, 32, 16));
    EXPECT_EQ(picture.Pixel(119, 59), RGB(32, 32, 16));
    int lowestText = 0;
    // Leaves out the frame's left and right columns and finds the last row with bright text. The
    // frame's red value is 32, so it can't pass the 200 limit. Text centred in 60 rows would lie
    // around row 30, well past the limit of 20.
    for (int y = 0; y < 60; ++y)
        for (int x = 1; x < 119; ++x)
            if (GetRValue(picture.Pixel(x, y)) > 200)
                lowestText = y;
    EXPECT_LT(lowestText, 20) << "the vertical centring has no effect without a single line";
}

TEST_F(StaticControlsTest, ATemplateLabelTakesItsAlignmentAndBoxFromTheStyles) {
    TemplateHost host;
    const struct {
        DWORD style;
        DWORD exStyle;
        int flags;
    } cases[] = {{0, 0, 0},
                 {SS_RIGHT, 0, kWGStaticTextRight},
                 {SS_CENTER, WS_EX_CLIENTEDGE, kWGStaticTextCentred | kWGStaticTextBoxed}};
    // Alignment comes from the ordinary style and the box from the extended one, so the two
    // combine freely. A style of 0 gives a plain label without flags.
    for (const auto& sample : cases) {
        auto* label = new WGStaticTextControl;
        label->ReplaceControl(
            &root, host.Add("Static", "Weather", sample.style, CRect(0, 0, 50, 10), 1, sample.exStyle));
        EXPECT_EQ(label->GetFlags(), sample.flags);
        EXPECT_EQ(label->GetControlText(), "Weather");
    }
}

TEST_F(StaticControlsTest, APercentageIsClampedAndFollowsADragOfAnEditableBar) {
    auto* bar = Make<WGPercentageBarControl>(CRect(0, 0, 115, 9), &root);
    EXPECT_EQ(bar->GetPercentage(), 50);
    bar->SetPercentage(150);
    EXPECT_EQ(bar->GetPercentage(), 100);
    bar->SetPercentage(-5);
    EXPECT_EQ(bar->GetPercentage(), 0);

    bar->SetPercentage(50);
    // While the bar is read only, a press and a move of 30 pixels change nothing. The bar has 100
    // pixels inside, so one pixel is one percent once it is editable.
    bar->OnLButtonDown(CPoint(20, 4));
    bar->OnLButtonMove(CPoint(50, 4));
    EXPECT_EQ(bar->GetPercentage(), 50) << "read only by default";
    bar->SetReadOnly(false);
    bar->OnLButtonDown(CPoint(20, 4));
    // From 20 to 50 adds 30 to the 50 percent. The y of 40 lies below the bar and doesn't matter.
    bar->OnLButtonMove(CPoint(50, 40));
    EXPECT_EQ(bar->GetPercentage(), 80);
    // Adding 40 to 80 would give 120, which is cut to 100. Going back from 90 to 85 then takes off
    // 5; measured from the first press at 20 the value would still be 100.
    bar->OnLButtonMove(CPoint(90, 4));
    EXPECT_EQ(bar->GetPercentage(), 100);
    bar->OnLButtonMove(CPoint(85, 4));
    EXPECT_EQ(bar->GetPercentage(), 95) << "the last point moved on although the value stopped";
}

TEST_F(StaticControlsTest, RightClicksCycleTheColourOfAnEditableBarAndColoursAreClamped) {
    auto* bar = Make<WGPercentageBarControl>(CRect(0, 0, 115, 9), &root);
    bar->OnRButtonDown(CPoint(1, 1));
    EXPECT_EQ(bar->GetPercentageBarColor(), 0);
    bar->SetReadOnly(false);
    std::vector<int> colours;
    // Six clicks go through all the colours and end at 0 again. A click wraps round after 5,
    // whereas the setter clamps, so 9 becomes 5 and not 3.
    for (int click = 0; click < 6; ++click) {
        bar->OnRButtonDown(CPoint(1, 1));
        colours.push_back(bar->GetPercentageBarColor());
    }
    EXPECT_EQ(colours, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    bar->SetPercentageBarColor(9);
    EXPECT_EQ(bar->GetPercentageBarColor(), 5);
    bar->SetPercentageBarColor(-3);
    EXPECT_EQ(bar->GetPercentageBarColor(), 0);
}

TEST_F(StaticControlsTest, AGroupBoxAnswersOnlyOnItsBands) {
    auto* group = Make<WGGroupBoxControl>(CRect(10, 10, 110, 90), &root, "Units");
    auto* inside = Make<ProbeControl>(CRect(30, 40, 60, 60), &root);
    // Points are in the container's coordinates, and the group starts at 10, 10. The caption band
    // therefore covers its rows up to 15, which is y 25, and y 26 already belongs to the interior.
    EXPECT_EQ(root.GetControlFromPoint(CPoint(40, 50)), inside);
    EXPECT_EQ(root.GetControlFromPoint(CPoint(80, 50)), &root) << "the interior lets clicks through";
    EXPECT_EQ(root.GetControlFromPoint(CPoint(11, 50)), group) << "left band";
    EXPECT_EQ(root.GetControlFromPoint(CPoint(108, 50)), group) << "right band";
    EXPECT_EQ(root.GetControlFromPoint(CPoint(60, 88)), group) << "bottom band";
    EXPECT_EQ(root.GetControlFromPoint(CPoint(60, 25)), group) << "caption band";
    EXPECT_EQ(root.GetControlFromPoint(CPoint(60, 26)), &root);
}

TEST_F(StaticControlsTest, AGroupBoxRedrawsItsWholeContainer) {
    auto* panel = Make<WGContainerControl>(CRect(0, 0, 200, 100), &root);
    auto* group = Make<WGGroupBoxControl>(CRect(10, 10, 110, 90), panel, "Units");
    ControlPicture picture(300, 200);
    picture.DrawAll(root);
    group->Invalidate();
    // Added after the group, so it lies later in the panel. The full drawing below counts as its
    // first and also clears what was pending.
    auto* sibling = Make<ProbeControl>(CRect(0, 0, 5, 5), panel);
    picture.DrawAll(root);
    group->Invalidate();
    root.Redraw(picture.Dc());
    // The group's invalidation must reach the panel, which then draws all its children. The
    // sibling is drawn a second time as part of that, not through a redraw of its own; had only
    // the group been marked, its count would stay at 1.
    EXPECT_EQ(sibling->redraws, 0);
    EXPECT_EQ(sibling->draws, 2) << "drawn with the whole panel";
}

TEST_F(StaticControlsTest, OnlyAButtonOfTheGroupBoxTypeBecomesAGroupBox) {
    TemplateHost host;
    const struct {
        const char* className;
        DWORD style;
        bool accepted;
    } cases[] = {{"Button", BS_GROUPBOX, true},
                 {"Button", BS_PUSHBUTTON, false},
                 {"Button", BS_AUTOCHECKBOX, false},
                 {"Static", BS_GROUPBOX, false}};
    // The button type is a number, not a set of bits: a group box is 7 and an automatic check box
    // 3, so a bit test would accept both. The class name has to match too.
    for (const auto& sample : cases) {
        CWnd* child = host.Add(sample.className, "Group", sample.style, CRect(0, 0, 50, 50), 1);
        WGControl* made = nullptr;
        EXPECT_EQ(WGGroupBoxControl::CreateReplacementControl(child, sample.className, "Group", &made),
                  sample.accepted)
            << sample.className << " " << sample.style;
        // A refusal must leave the pointer null. An accepted control has no parent yet and belongs
        // to the caller, who deletes it.
        EXPECT_EQ(made != nullptr, sample.accepted);
        delete made;
    }
}

// Texts far longer than any control are cut at the picture's edge; characters from 128 up are drawn
// as the text's own code page has them.
TEST_F(StaticControlsTest, VeryLongTextsAreCutAtThePictureNeverOverrun) {
    // The three bytes added at the end are above 127, so they are negative wherever char is
    // signed.
    std::string longText(20000, 'W');
    longText += "\xE9\xFC\xA3";
    WGStaticTextControl::New(CRect(5, 5, 100, 30), &root, longText.c_str(), 0, 0);
    WGStaticTextControl::New(CRect(5, 35, 100, 60), &root, longText.c_str(), kWGStaticTextBoxed, 0);
    auto* group = Make<WGGroupBoxControl>(CRect(5, 65, 100, 120), &root);
    group->SetControlText(longText.c_str());
    ControlPicture picture(300, 200);
    picture.DrawAll(root);
    int textAtTheEdge = 0;
    // Looks at the plain label only. Its rectangle ends at x 100, yet its text must reach the
    // picture's last column, 299.
    for (int y = 5; y < 30; ++y)
        textAtTheEdge += GetRValue(picture.Pixel(299, y)) > 120;
    EXPECT_GT(textAtTheEdge, 0) << "the text ran on to the picture's edge";
}

} // namespace
