/*
 * Checks the zoom bar: two buttons with a slider between them, tied to the map view's zoom shift
 * in both directions. Clicks on the control must change the view, and SetZoomShift on the view
 * must move the slider. Notch and shift run against each other, notch = 6 - shift, from notch 0 at
 * shift 6 to notch 5 at shift 1. The picture shared by the controls is followed through
 * destruction and renewed creation.
 */
#include "interface/sidebar/KVZoomLevelControl.h"

#include "tests/interface/SideBarControlFixture.h"
#include "wgui/controls/WGNotification.h"
#include "wgui/image/MaskedImage.h"

#include <gtest/gtest.h>

namespace {

class KVZoomLevelControlTest : public SideBarControlFixture {
protected:
    // A part's rectangle is relative to the zoom control, as the layout test shows with (0, 0) for
    // the first button, so its centre can go to Click unchanged.
    void ClickPart(KVZoomLevelControl& control, UINT id) {
        const CPoint centre = control.GetControl(id)->GetControlRect().CenterPoint();
        Click(control, centre.x, centre.y);
    }
};

TEST_F(KVZoomLevelControlTest, TheSliderLiesBetweenTheZoomOutAndZoomInButtons) {
    auto* control = Place<KVZoomLevelControl>(4, 133);
    EXPECT_EQ(control->GetControlRect(), CRect(4, 133, 132, 153));
    EXPECT_EQ(control->GetControl(KVZoomLevelControl::kZoomOutButton)->GetControlRect(), CRect(0, 0, 19, 19));
    EXPECT_EQ(control->GetControl(KVZoomLevelControl::kZoomInButton)->GetControlRect(),
              CRect(109, 0, 128, 19));
    // The slider is found by the id -1. It fills the 90 pixels between the two 19 pixel wide
    // buttons.
    EXPECT_EQ(control->GetControl(UINT(-1))->GetControlRect(), CRect(19, 2, 109, 13));
    ASSERT_NE(KVZoomLevelControl::GetSharedImage(), nullptr);
    EXPECT_TRUE(KVZoomLevelControl::GetSharedImage()->IsLoaded());
    MemoryCanvas canvas(128, 20, kPanel);
    DrawInto(*control, canvas);
    EXPECT_TRUE(SaveEnlarged(canvas, "zoom_control.png"));
}

// The buttons step one notch and stop at the ends; each step sets the view's zoom, and the view's
// own zoom changes move the slider. The buttons' commands end in the control.
TEST_F(KVZoomLevelControlTest, ButtonsStepTheViewsZoomAndStopAtTheEndsAndTheViewsZoomMovesTheSlider) {
    View().SetZoomShift(6);
    auto* control = PlaceRecorded<KVZoomLevelControl>(4, 133);
    EXPECT_EQ(control->GetNotch(), 0);
    struct Case {
        UINT button;
        int notch;
        int shift;
    };
    // The cases build on one another: zooming out at notch 0 changes nothing, two steps in lead to
    // notch 2 and shift 4, and one step out returns to notch 1 and shift 5.
    for (const Case& test :
         {Case{KVZoomLevelControl::kZoomOutButton, 0, 6}, Case{KVZoomLevelControl::kZoomInButton, 1, 5},
          Case{KVZoomLevelControl::kZoomInButton, 2, 4}, Case{KVZoomLevelControl::kZoomOutButton, 1, 5}}) {
        ClickPart(*control, test.button);
        EXPECT_EQ(control->GetNotch(), test.notch) << test.button;
        EXPECT_EQ(View().GetZoomShift(), test.shift) << test.button;
    }
    View().SetZoomShift(1);
    EXPECT_EQ(control->GetNotch(), 5);
    // Shift 1 is the other end, so this click must leave both notch and shift alone.
    ClickPart(*control, KVZoomLevelControl::kZoomInButton);
    EXPECT_EQ(control->GetNotch(), 5);
    EXPECT_EQ(View().GetZoomShift(), 1);
    ClickPart(*control, KVZoomLevelControl::kZoomOutButton);
    EXPECT_EQ(control->GetNotch(), 4);
    EXPECT_EQ(View().GetZoomShift(), 2);
    View().SetZoomShift(3);
    EXPECT_EQ(control->GetNotch(), 3);
    EXPECT_FALSE(recorder->Heard(kWGNotify_Command));
}

TEST_F(KVZoomLevelControlTest, PressingTheSliderSetsTheZoomOfItsNotch) {
    View().SetZoomShift(6);
    auto* control = Place<KVZoomLevelControl>(4, 133);
    const CRect slider = control->GetControl(UINT(-1))->GetControlRect();
    // A rectangle's right edge lies just outside it, so right - 1 is the slider's last column and
    // belongs to the last notch.
    Click(*control, slider.right - 1, slider.CenterPoint().y);
    EXPECT_EQ(control->GetNotch(), 5);
    EXPECT_EQ(View().GetZoomShift(), 1);
    Click(*control, slider.left, slider.CenterPoint().y);
    EXPECT_EQ(control->GetNotch(), 0);
    EXPECT_EQ(View().GetZoomShift(), 6);
}

// The side bar that goes takes the buttons' picture with it; the next one's control loads it again.
TEST_F(KVZoomLevelControlTest, TheSharedPictureGoesWithTheControlAndComesBackWithTheNext) {
    auto* control = Place<KVZoomLevelControl>(4, 133);
    control->Destroy();
    EXPECT_EQ(KVZoomLevelControl::GetSharedImage(), nullptr);
    // Nothing but a new control is needed to load the picture again.
    Place<KVZoomLevelControl>(4, 133);
    ASSERT_NE(KVZoomLevelControl::GetSharedImage(), nullptr);
    EXPECT_TRUE(KVZoomLevelControl::GetSharedImage()->IsLoaded());
}

} // namespace
