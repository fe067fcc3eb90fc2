/*
 * Checks how containers keep, draw, find, size and delete their children. Invalidated children are
 * recorded in their container, which is itself recorded in its parent, and the next Redraw of the
 * root works through these records and clears them. Probe controls count whole drawings and
 * redraws separately, so tests can tell the two ways of painting apart. The other tests cover
 * lookup by point and by id, the frame and caption bands, and the ownership of children.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGNotification.h"

namespace {

class ContainerTest : public WGTest {
protected:
    RecordingContainer root{CRect(0, 0, 300, 200)};
    ControlPicture picture{300, 200};
};

TEST_F(ContainerTest, InvalidationRecordsVisibleChildrenOnceUntilTheNextDrawing) {
    auto* panel = Make<WGContainerControl>(CRect(10, 10, 110, 110), &root);
    auto* first = Make<ProbeControl>(CRect(0, 0, 10, 10), panel);
    auto* second = Make<ProbeControl>(CRect(20, 0, 30, 10), panel);
    auto* hidden = Make<ProbeControl>(CRect(40, 0, 50, 10), panel);
    hidden->Show(false);
    // New controls leave the root in need of updating, so everything is drawn once to start from
    // empty records.
    picture.DrawAll(root);
    EXPECT_FALSE(root.NeedsUpdating());

    hidden->Invalidate();
    EXPECT_FALSE(panel->NeedsUpdating()) << "a hidden control records nothing";
    const int before = root.invalidations;
    second->Invalidate();
    first->Invalidate();
    second->Invalidate();
    // Three calls on two children add just one invalidation to the root, since a panel already
    // recorded there is not recorded again.
    EXPECT_EQ(root.invalidations, before + 1) << "the panel is recorded once in the root";
    root.Redraw(picture.Dc());
    EXPECT_EQ(first->redraws, 1);
    EXPECT_EQ(second->redraws, 1);
    EXPECT_EQ(hidden->redraws, 0);
    EXPECT_FALSE(root.NeedsUpdating());
    EXPECT_FALSE(panel->NeedsUpdating());
}

TEST_F(ContainerTest, AfterInvalidateAllNothingIsRecordedUntilTheNextDrawing) {
    auto* child = Make<ProbeControl>(CRect(0, 0, 10, 10), &root);
    picture.DrawAll(root);
    root.InvalidateAll();
    // The whole root is due for drawing already, so this adds no record and the child is not
    // painted twice.
    child->Invalidate();
    root.Redraw(picture.Dc());
    EXPECT_EQ(child->redraws, 0) << "drawn whole instead";
    // One drawing comes from DrawAll and the other from the Redraw after InvalidateAll.
    EXPECT_EQ(child->draws, 2);
    EXPECT_FALSE(root.NeedsUpdating());
}

TEST_F(ContainerTest, AChildDestroyedAfterItsInvalidationIsNotRedrawn) {
    auto* panel = Make<WGContainerControl>(CRect(0, 0, 100, 100), &root);
    auto* child = Make<ProbeControl>(CRect(0, 0, 10, 10), panel);
    picture.DrawAll(root);
    child->Invalidate();
    // The panel still has this child on record. Destroy must remove that entry too, or the Redraw
    // below would call a deleted object.
    child->Destroy();
    root.Redraw(picture.Dc());
    EXPECT_FALSE(root.NeedsUpdating());
}

TEST_F(ContainerTest, TheTopmostVisibleChildWinsAndEmptyPanelAreasFallThrough) {
    auto* below = Make<ProbeControl>(CRect(0, 0, 100, 100), &root);
    auto* panel = Make<WGContainerControl>(CRect(0, 0, 100, 100), &root);
    auto* onPanel = Make<ProbeControl>(CRect(10, 10, 20, 20), panel);
    // Children added later lie on top, so this one would win at (15, 15) if it were visible.
    auto* hiddenOnTop = Make<ProbeControl>(CRect(10, 10, 20, 20), &root);
    hiddenOnTop->Show(false);
    EXPECT_EQ(root.GetControlFromPoint(CPoint(15, 15)), onPanel);
    EXPECT_EQ(root.GetControlFromPoint(CPoint(50, 50)), below) << "the panel's empty area is transparent";
    EXPECT_EQ(root.GetControlFromPoint(CPoint(150, 150)), &root) << "the top container is not transparent";
    // The root is 300 wide, so x 300 is the first column outside it.
    EXPECT_EQ(root.GetControlFromPoint(CPoint(300, 10)), nullptr);
}

TEST_F(ContainerTest, FrameAndCaptionBandsAroundTheClientArea) {
    RecordingContainer framed(CRect(0, 0, 100, 80));
    framed.ModifyNonClientFlags(3, 0);
    // Flags 3 switch on both frame and caption. The frame takes 3 pixels on each side and the
    // caption 16 more at the top, so the client area starts at 3 + 16 = 19 and ends at 80 - 3 =
    // 77.
    EXPECT_EQ(framed.GetClientRect(), CRect(3, 19, 97, 77));
    // Item 1 is the caption, 2 the frame, and 0 both the client area and points outside. Rows 18
    // and 19 are the last of the caption and the first of the client area, and row 2 still belongs
    // to the frame above the caption.
    const struct {
        CPoint point;
        int item;
    } cases[] = {{{50, 10}, 1}, {{1, 40}, 2},   {{50, 40}, 0}, {{50, 2}, 2},
                 {{99, 79}, 2}, {{100, 40}, 0}, {{50, 18}, 1}, {{50, 19}, 0}};
    for (const auto& sample : cases)
        EXPECT_EQ(framed.GetNonClientItemAt(sample.point), sample.item)
            << sample.point.x << ", " << sample.point.y;

    auto* child = Make<ProbeControl>(CRect(0, 0, 10, 10), &framed);
    EXPECT_EQ(framed.GetControlFromPoint(CPoint(3, 19)), child) << "children sit in client coordinates";
}

TEST_F(ContainerTest, ModifyNonClientFlagsClearsBeforeItSets) {
    root.ModifyNonClientFlags(2, 0);
    root.ModifyNonClientFlags(1, 2);
    EXPECT_EQ(root.GetNonClientFlags(), 1);
    // Bit 2 is named in both arguments. It is cleared first and then set, so it ends up on and the
    // flags are 1 + 2 = 3.
    root.ModifyNonClientFlags(2, 2);
    EXPECT_EQ(root.GetNonClientFlags(), 3);
}

TEST_F(ContainerTest, ResizeToFitTakesTheFarthestEdgesOfNonEmptyChildren) {
    auto* panel = Make<WGContainerControl>(CRect(40, 30, 45, 35), &root);
    panel->ResizeToFit();
    // Without children the panel shrinks to nothing, but its top left corner stays where it was.
    EXPECT_EQ(panel->GetControlRect(), CRect(40, 30, 40, 30));
    Make<ProbeControl>(CRect(10, 10, 50, 20), panel);
    Make<ProbeControl>(CRect(5, 30, 25, 60), panel);
    Make<ProbeControl>(CRect(200, 200, 200, 300), panel);
    panel->ResizeToFit();
    // The farthest right edge is 50 and the farthest bottom edge 60, from two different children.
    // Added to the corner (40, 30), they give (90, 90). The child without width is ignored,
    // although its edges lie farther out.
    EXPECT_EQ(panel->GetControlRect(), CRect(40, 30, 90, 90));
}

TEST_F(ContainerTest, GetControlSearchesDepthFirstInListOrder) {
    auto* panel = Make<WGContainerControl>(CRect(0, 0, 50, 50), &root, "", 1);
    // The panel was added before the other control with id 5, and its children are searched before
    // the root's next child, so this one is found.
    auto* deep = Make<ProbeControl>(CRect(0, 0, 5, 5), panel, "", 5);
    Make<ProbeControl>(CRect(0, 0, 5, 5), &root, "", 5);
    EXPECT_EQ(root.GetControl(5), deep);
    EXPECT_EQ(root.GetControl(1), panel);
    EXPECT_EQ(root.GetControl(6), nullptr);
}

TEST_F(ContainerTest, NotificationsPassUpwardUnchanged) {
    auto* outer = Make<WGContainerControl>(CRect(0, 0, 50, 50), &root);
    auto* inner = Make<WGContainerControl>(CRect(0, 0, 50, 50), outer);
    auto* sender = Make<ProbeControl>(CRect(0, 0, 5, 5), inner);
    inner->ReceiveNotification(1234, sender);
    EXPECT_EQ(root.notifications, (std::vector<Notification>{{1234, sender}}));
}

TEST_F(ContainerTest, AControlAddedTwiceIsKeptOnceAndDeletedOnce) {
    int deletions = 0;
    {
        RecordingContainer owner;
        auto* child = new ProbeControl(&deletions);
        child->Create(CRect(0, 0, 5, 5), &owner, "", 0);
        // Debug builds run the call in a separate process that must die with this message. Release
        // builds run it right here, so the second add must then leave the list as it was.
        EXPECT_DEBUG_DEATH(owner.AddControl(child), "added to its container once");
        DWORD position = owner.GetFrontPosition();
        EXPECT_EQ(owner.GetNextControl(position), child);
        EXPECT_EQ(owner.GetNextControl(position), nullptr);
    }
    // Counted after the inner scope has destroyed the owner. A child listed twice would have been
    // deleted twice.
    EXPECT_EQ(deletions, 1);
}

TEST_F(ContainerTest, TheDestructorDeletesEveryChildStillThere) {
    int deletions = 0;
    {
        RecordingContainer owner;
        for (int child = 0; child < 3; ++child)
            (new ProbeControl(&deletions))->Create(CRect(0, 0, 5, 5), &owner, "", 0);
    }
    EXPECT_EQ(deletions, 3);
}

} // namespace
