/*
 * Checks what the controls have in common: default values, visibility and enabling, rectangles,
 * positions in nested containers, lost capture, destruction and the takeover of a template
 * control. A test changes a control and then looks at the root, whose invalidation count and
 * NeedsUpdating tell whether a redraw was asked for. Drawing the root first clears what the
 * creation left behind. The last tests build ordinary window controls in a template host and let a
 * probe replace them.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGDummyControls.h"
#include "wgui/controls/WGNotification.h"

namespace {

class ControlBaseTest : public WGTest {
protected:
    RecordingContainer root{CRect(0, 0, 200, 100)};
};

TEST_F(ControlBaseTest, ANewControlHasTheDefaultsAndCreatePlacesIt) {
    ProbeControl loose;
    EXPECT_TRUE(loose.IsVisible());
    EXPECT_TRUE(loose.IsEnabled());
    EXPECT_EQ(loose.GetParent(), nullptr);
    EXPECT_TRUE(loose.GetControlRect().IsRectNull());
    // A fresh control carries this text as its mark for text not yet set, which matters in the
    // takeover test at the end.
    EXPECT_EQ(loose.GetControlText(), "@@");
    EXPECT_EQ(loose.GetControlID(), 0u);

    auto* placed = Make<ProbeControl>(CRect(10, 20, 60, 45), &root, "Go", 7);
    EXPECT_EQ(placed->GetParent(), &root);
    EXPECT_EQ(placed->GetControlPosition(), CPoint(10, 20));
    EXPECT_EQ(placed->GetControlSize(), CSize(50, 25));
    EXPECT_EQ(placed->GetControlText(), "Go");
    EXPECT_EQ(root.GetControl(7), placed);
    EXPECT_EQ(placed->GetClientRect(), CRect(0, 0, 50, 25));
    EXPECT_EQ(placed->GetNonClientRect(), CRect(0, 0, 50, 25));
}

TEST_F(ControlBaseTest, UnchangedShowAndEnableCauseNoRedraw) {
    auto* control = Make<ProbeControl>(CRect(0, 0, 10, 10), &root);
    ControlPicture picture(200, 100);
    picture.DrawAll(root);
    // The count is taken after the drawing, so invalidations caused by creating the control are
    // left out.
    const int before = root.invalidations;
    control->Show(true);
    control->Enable(true);
    EXPECT_EQ(root.invalidations, before);
    EXPECT_FALSE(root.NeedsUpdating());

    control->Enable(false);
    EXPECT_EQ(root.invalidations, before + 1);
    // The control is disabled already, so the repeated call must not ask for another redraw.
    control->Enable(false);
    EXPECT_EQ(root.invalidations, before + 1);
}

TEST_F(ControlBaseTest, AHiddenControlStoresItsNewRectangleWithoutRedrawUntilShown) {
    auto* control = Make<ProbeControl>(CRect(0, 0, 10, 10), &root);
    control->Show(false);
    ControlPicture picture(200, 100);
    picture.DrawAll(root);
    control->SetControlPosition(CPoint(30, 40));
    control->SetControlSize(CSize(5, 6));
    EXPECT_FALSE(root.NeedsUpdating());
    // The move keeps the size of 10 by 10 and gives (30, 40, 40, 50). The new size of 5 by 6 then
    // keeps the corner and gives (30, 40, 35, 46).
    EXPECT_EQ(control->GetControlRect(), CRect(30, 40, 35, 46));
    control->SetControlRect(CRect(1, 2, 3, 4));
    EXPECT_FALSE(root.NeedsUpdating());
    control->SetControlID(99);
    EXPECT_FALSE(root.NeedsUpdating()) << "an id is no drawing";
    // Showing the control requests the redraw that the changes made while it was hidden did not.
    control->Show(true);
    EXPECT_TRUE(root.NeedsUpdating());
}

TEST_F(ControlBaseTest, TheRightAndBottomEdgesLieOutside) {
    auto* control = Make<ProbeControl>(CRect(0, 0, 20, 10), &root);
    EXPECT_EQ(control->GetControlFromPoint(CPoint(0, 0)), control);
    EXPECT_EQ(control->GetControlFromPoint(CPoint(19, 9)), control);
    for (CPoint outside : {CPoint(20, 0), CPoint(0, 10), CPoint(-1, 5), CPoint(5, -1)})
        EXPECT_EQ(control->GetControlFromPoint(outside), nullptr) << outside.x << ", " << outside.y;
}

TEST_F(ControlBaseTest, PositionsInTheWindowAddUpThroughFramedContainers) {
    root.ModifyNonClientFlags(3, 0);
    auto* panel = Make<WGContainerControl>(CRect(10, 5, 110, 85), &root);
    panel->ModifyNonClientFlags(2, 0);
    auto* control = Make<ProbeControl>(CRect(4, 6, 20, 20), panel);
    // Each level adds its position and the origin of its client area. The root with frame and
    // caption adds (3, 19) and the panel with just a frame adds (3, 3), so the sum is (20, 33).
    EXPECT_EQ(control->GetPositionInWindow(), CPoint(3 + 10 + 3 + 4, 19 + 5 + 3 + 6));
    // A control counts as contained in itself, so callers need no separate comparison.
    EXPECT_TRUE(control->IsContainedIn(control));
    EXPECT_TRUE(control->IsContainedIn(&root));
    EXPECT_FALSE(panel->IsContainedIn(control));
}

TEST_F(ControlBaseTest, ALostCaptureIsAReleaseOutsideEveryControl) {
    auto* control = Make<ProbeControl>(CRect(0, 0, 10, 10), &root);
    control->OnLButtonCaptureLost();
    control->OnRButtonCaptureLost();
    // The point (-1, -1) lies outside because a control's own coordinates start at 0. A button
    // that loses the capture thus sees a release off its face and does not trigger.
    EXPECT_EQ(control->releases, (std::vector<CPoint>{CPoint(-1, -1), CPoint(-1, -1)}));
}

TEST_F(ControlBaseTest, DestroyTellsTheContainerWhichForgetsTheControl) {
    int deletions = 0;
    auto* control = new ProbeControl(&deletions);
    control->Create(CRect(0, 0, 10, 10), &root, "", 3);
    control->Destroy();
    // Destroy has deleted the object, so from here on the test looks at the root and no longer at
    // the control.
    EXPECT_EQ(deletions, 1);
    DWORD position = root.GetFrontPosition();
    EXPECT_EQ(root.GetNextControl(position), nullptr);
    EXPECT_EQ(root.GetControl(3), nullptr);
}

TEST_F(ControlBaseTest, TheLibrarysClickCodesAreTheFirstTwoAllocated) {
    // These numbers are fixed here because other tests compare clicks with the plain values 6000
    // and 6001.
    EXPECT_EQ(kWGNotify_LeftClickTriggered, 6000);
    EXPECT_EQ(kWGNotify_RightClickTriggered, 6001);
}

TEST_F(ControlBaseTest, ThePlaceholderIsOneObjectWithTheLastIdSet) {
    WGControl* first = _GetWGControlWithID(1001);
    WGControl* second = _GetWGControlWithID(42);
    EXPECT_EQ(first, second);
    // The second call has overwritten the id in the one shared object, so first, fetched for 1001,
    // now reports 42. Code must not keep the pointer and expect its id to stay.
    EXPECT_EQ(first->GetControlID(), 42u);
    EXPECT_EQ(first->GetCursor(), kWGNoCursor);
    EXPECT_EQ(first->GetToolTipText(), nullptr);
}

TEST_F(ControlBaseTest, ATakenOverControlCopiesTheTemplateControl) {
    TemplateHost host;
    CWnd* speed = host.Add("Static", "Speed", 0, CRect(10, 20, 110, 40), 77);
    // Disabled before the takeover, since ReplaceControl copies the state the window control has
    // at that moment.
    speed->EnableWindow(FALSE);
    auto* taken = new ProbeControl;
    taken->ReplaceControl(&root, speed);
    EXPECT_EQ(taken->GetParent(), &root);
    EXPECT_EQ(taken->GetControlRect(), CRect(10, 20, 110, 40));
    EXPECT_EQ(taken->GetControlID(), 77u);
    EXPECT_EQ(taken->GetControlText(), "Speed");
    EXPECT_FALSE(taken->IsEnabled());
    EXPECT_FALSE(taken->IsVisible()) << "the template control has no WS_VISIBLE";
    EXPECT_EQ(root.GetControl(77), taken);

    auto* named = new ProbeControl;
    // Text set beforehand is no longer the "@@" mark, so the takeover leaves it alone but still
    // copies the visibility.
    named->SetControlText("Mine");
    named->ReplaceControl(&root, host.Add("Static", "Theirs", WS_VISIBLE, CRect(0, 0, 5, 5), 78));
    EXPECT_EQ(named->GetControlText(), "Mine") << "text set before the takeover stays";
    EXPECT_TRUE(named->IsVisible());

    auto* marked = new ProbeControl;
    marked->ReplaceControl(&root, host.Add("Static", "@@", WS_VISIBLE, CRect(0, 0, 5, 5), 79));
    // A template caption that happens to equal the mark is kept as it is and not turned into an
    // empty text.
    EXPECT_EQ(marked->GetControlText(), "@@");
}

} // namespace
