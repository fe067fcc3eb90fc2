/*
 * Checks how radio buttons form groups, change their selection, report it and draw themselves.
 * Buttons come either from a template, where the caption carries the group name, or from Radio,
 * which passes the name directly. Presses go through Click and may notify the recording root,
 * while Select is the program's way in and sends nothing. Group membership is followed by
 * selecting one button and looking at the others, and by a count of the groups that exist.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGRadioButtonControl.h"

namespace {

// A radio button that shows its state.
class WatchedRadio : public WGRadioButtonControl {
public:
    // Makes the base class's state getter callable from the tests.
    WGRadioButtonState State() const { return GetRadioButtonState(); }
};

class RadioButtonTest : public WGTest {
protected:
    WatchedRadio* Radio(WGContainerControl* parent, const char* group, UINT id) {
        auto* radio = new WatchedRadio;
        radio->Create(CRect(0, 0, 40, 20), parent, group, "R", id);
        return radio;
    }
    void Click(WGControl* control) { control->OnLButtonDown(CPoint(1, 1)); }

    RecordingContainer root{CRect(0, 0, 200, 100)};
};

TEST_F(RadioButtonTest, TemplateButtonsOfOneGroupShowTheirCaptionsAndChooseOnThePress) {
    TemplateHost host;
    auto* slow = new WatchedRadio;
    // The text before the colon becomes the group name and the rest the caption: "speed:Slow"
    // gives "speed" and "Slow". Without a colon, as in "Alone", the group name is empty.
    slow->ReplaceControl(
        &root, host.Add("Button", "speed:Slow", WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 0, 50, 16), 1));
    auto* fast = new WatchedRadio;
    fast->ReplaceControl(
        &root, host.Add("Button", "speed:Fast", WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 20, 50, 36), 2));
    auto* loose = new WatchedRadio;
    loose->ReplaceControl(&root, host.Add("Button", "Alone", WS_VISIBLE, CRect(0, 40, 50, 56), 3));
    EXPECT_EQ(slow->GetControlText(), "Slow");
    EXPECT_EQ(fast->GetControlText(), "Fast");
    EXPECT_EQ(slow->GetGroupName(), "speed");
    EXPECT_EQ(loose->GetGroupName(), "");
    EXPECT_EQ(loose->GetControlText(), "Alone");
    EXPECT_EQ(slow->GetType(), kWGRadioButtonBox);

    Click(slow);
    // Drops what the first press sent, so that the next Take holds only the second press.
    root.Take();
    Click(fast);
    EXPECT_TRUE(fast->IsSelected());
    EXPECT_FALSE(slow->IsSelected());
    EXPECT_TRUE(loose->IsSelected() == false);
    // One notification, from the button now chosen; the button that lost the selection sends none.
    EXPECT_EQ(root.Take(), (std::vector<Notification>{{kWGNotify_RadioButtonSelected, fast}}));
    Click(fast);
    EXPECT_TRUE(root.Take().empty()) << "the selected button sends nothing";
}

TEST_F(RadioButtonTest, TheProgramsSelectDeselectsTheOthersQuietly) {
    auto* first = Radio(&root, "tools", 1);
    auto* second = Radio(&root, "tools", 2);
    first->Select(true);
    second->Select(true);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    // Deselecting does not hand the selection back to the button that had it before.
    second->Select(false);
    EXPECT_FALSE(first->IsSelected()) << "deselecting leaves the group without a choice";
    EXPECT_TRUE(root.notifications.empty());
}

TEST_F(RadioButtonTest, GroupsAreKeyedByParentAndName) {
    auto* panel = Make<WGContainerControl>(CRect(0, 0, 100, 50), &root);
    auto* here = Radio(&root, "side", 1);
    // Same name as the first button but inside the panel, so it belongs to a group of its own.
    auto* there = Radio(panel, "side", 2);
    auto* other = Radio(&root, "speed", 3);
    auto* alike = Radio(&root, "side", 4);
    here->Select(true);
    there->Select(true);
    other->Select(true);
    EXPECT_TRUE(here->IsSelected()) << "another container is another group";
    EXPECT_TRUE(other->IsSelected()) << "another name is another group";
    // Shares both parent and name with the first button, so it takes the selection from that one
    // alone.
    alike->Select(true);
    EXPECT_FALSE(here->IsSelected());
    EXPECT_TRUE(there->IsSelected());
}

TEST_F(RadioButtonTest, AGroupLastsWhileAMemberIsLeft) {
    // The count is static and shared by all radio buttons, so the test compares with the value at
    // its start rather than with fixed numbers.
    const int before = WGRadioButtonControl::GetGroupCount();
    auto* first = Radio(&root, "zoom", 1);
    auto* second = Radio(&root, "zoom", 2);
    EXPECT_EQ(WGRadioButtonControl::GetGroupCount(), before + 1);
    // The group was created with this button, yet it must outlive it because the second is still a
    // member.
    first->Destroy();
    auto* third = Radio(&root, "zoom", 3);
    EXPECT_EQ(WGRadioButtonControl::GetGroupCount(), before + 1) << "the next member carries the group";
    second->Select(true);
    // The second button losing its selection shows that the third joined the old group instead of
    // starting another.
    third->Select(true);
    EXPECT_FALSE(second->IsSelected());
    second->Destroy();
    third->Destroy();
    EXPECT_EQ(WGRadioButtonControl::GetGroupCount(), before);
    // After the last member has gone, the same name starts a new group.
    Radio(&root, "zoom", 4);
    EXPECT_EQ(WGRadioButtonControl::GetGroupCount(), before + 1);
}

TEST_F(RadioButtonTest, HoverShowsOnlyOnAButtonThatIsNotSelected) {
    auto* radio = Radio(&root, "", 1);
    radio->OnMouseMove(CPoint(1, 1));
    EXPECT_EQ(radio->State(), WGRadioButtonHover);
    radio->Select(true);
    EXPECT_EQ(radio->State(), WGRadioButtonSelected);
    // The pointer has not left, yet the state returns to normal rather than to hover, until the
    // next mouse move.
    radio->Select(false);
    EXPECT_EQ(radio->State(), WGRadioButtonNormal) << "selection cleared the hover";
    radio->OnMouseMove(CPoint(1, 1));
    radio->OnMouseLeave();
    EXPECT_EQ(radio->State(), WGRadioButtonNormal);
}

TEST_F(RadioButtonTest, AnUnknownTypeDrawsOnlyItsCaption) {
    auto* radio = Radio(&root, "", 1);
    // No box is drawn for this type, so the magenta fill must survive in two opposite corners.
    radio->SetType(7);
    ControlPicture picture(40, 20);
    picture.Fill(RGB(255, 0, 255));
    picture.DrawControl(*radio);
    EXPECT_EQ(picture.Pixel(0, 0), RGB(255, 0, 255));
    EXPECT_EQ(picture.Pixel(39, 19), RGB(255, 0, 255));
    radio->SetType(kWGRadioButtonBox);
    // Not filled again, so the black and the face colour can only come from this second drawing.
    picture.DrawControl(*radio);
    EXPECT_EQ(picture.Pixel(0, 0), RGB(0, 0, 0)) << "a normal box has a black frame";
    EXPECT_EQ(picture.Pixel(3, 3), RGB(192, 192, 140));
}

} // namespace
