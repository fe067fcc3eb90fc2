/*
 * Checks the pane that shows a task without letting the player change it, the angle dial on it,
 * and the dial's own dragging. The pane tests pick a task with SelectTask, alter its record
 * through Data() and call ShowIfApplicable, which must run again before changed values can be read
 * from the controls. The drag tests put a dial in a container that notes each angle it is told,
 * then press, move and release over the dial. A last test measures the bitmap files on disk.
 */
#include "TaskPaneFixture.h"

#include "interface/panes/KVAngleControl.h"
#include "interface/panes/KVPaneArtFiles.h"
#include "interface/panes/KVTaskViewPane.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/BitmapFileSize.h"
#include "wgui/controls/WGContainerControl.h"

#include <cmath>
#include <numbers>

namespace {

class KVTaskViewPaneTest : public TaskPaneFixture {
protected:
    KVTaskViewPaneTest() {
        pane = new KVTaskViewPane;
        pane->Create(area);
        pane->Show(true);
    }

    std::string Text(UINT id) { return std::string(pane->GetControl(id)->GetControlText()); }

    KVTaskViewPane* pane = nullptr;
};

// A task of a force's plan (kind 10) or a third kind of marker (9) shows here; an objective's marker
// (11) and the player's own orders (13) do not.
TEST_F(KVTaskViewPaneTest, ShowsTheTasksTheEditPaneLeaves) {
    // Only the first element names std::pair; the list takes its type from that one, which lets
    // the others be plain braces.
    for (const auto& [kind, shown] : {std::pair{9, true}, {10, true}, {11, false}, {13, false}}) {
        SelectTask(kTaskMove, 60, kind);
        EXPECT_EQ(pane->ShowIfApplicable(), shown) << kind;
    }
}

// 10:00 to 10:59 lasts an hour; a frontage of 0 is automatic; the facing shows on the dial.
TEST_F(KVTaskViewPaneTest, ShowsTheTaskWithItsFacingOnTheDial) {
    SelectTask(kTaskAttack, 60, 10);
    Data().frontage = 400;
    Data().depth = 0;
    Data().autoFacing = false;
    // The record holds the facing in units of 1/4096 radian. Here pi / 4 * 4096 rounds to 3217,
    // and 3217 / 4096 is 0.785400 against the exact 0.785398, so the dial is compared with a
    // tolerance.
    Data().facing = int32_t(std::lround(std::numbers::pi / 4 * 4096));
    Data().formationType = 6;
    Data().routeType = 1;
    Data().moveMode = 0;
    Data().rateOfFire = 2;
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_EQ(Text(KVTaskViewPane::kHeading), "Attack task");
    EXPECT_EQ(Text(KVTaskViewPane::kFormation), "Left  Echelon");
    EXPECT_EQ(Text(KVTaskViewPane::kStart), "Day 1, 10:00");
    EXPECT_EQ(Text(KVTaskViewPane::kEnd), "Day 1, 10:59");
    EXPECT_EQ(Text(KVTaskViewPane::kDuration), "1 hour");
    EXPECT_EQ(Text(KVTaskViewPane::kFrontage), "400");
    EXPECT_EQ(Text(KVTaskViewPane::kDepth), "Auto");
    EXPECT_EQ(Text(KVTaskViewPane::kRoute), "Covered");
    EXPECT_EQ(Text(KVTaskViewPane::kMoveMode), "Max");
    EXPECT_EQ(Text(KVTaskViewPane::kRateOfFire), "Rapid");
    // The dial and the Auto text stand in for each other: a fixed facing shows the dial, an
    // automatic one the text.
    EXPECT_TRUE(pane->GetFacingControl()->IsVisible());
    EXPECT_FALSE(pane->GetControl(KVTaskViewPane::kAutoFacing)->IsVisible());
    EXPECT_NEAR(pane->GetFacingControl()->GetAngle(), std::numbers::pi / 4, 1e-3);
    SavePicture("task_view.png");
    // Turning the dial here changes nothing: it shows the task's facing again.
    KVAngleControl* dial = pane->GetFacingControl();
    // This point is straight below the centre (17, 17), half a turn from up, so an accepted turn
    // would differ plainly from pi / 4.
    platform::test::InputInjector::PressButton(ScreenPoint(dial, 17, 30));
    Pump();
    platform::test::InputInjector::ReleaseButton(ScreenPoint(dial, 17, 30));
    Pump();
    EXPECT_NEAR(dial->GetAngle(), std::numbers::pi / 4, 1e-3);
    EXPECT_EQ(Data().facing, int32_t(std::lround(std::numbers::pi / 4 * 4096)));

    // These values reach the controls only with the next ShowIfApplicable. Route type 6 gives an
    // empty text.
    Data().autoFacing = true;
    Data().routeType = 6;
    ASSERT_TRUE(pane->ShowIfApplicable());
    EXPECT_FALSE(pane->GetFacingControl()->IsVisible());
    EXPECT_TRUE(pane->GetControl(KVTaskViewPane::kAutoFacing)->IsVisible());
    EXPECT_EQ(Text(KVTaskViewPane::kAutoFacing), "Auto");
    EXPECT_EQ(Text(KVTaskViewPane::kRoute), "");
}

// The dial's centre is (17, 17): straight above is 0, to the left a quarter turn anticlockwise.
TEST(KVAngleControlTest, TheAngleOfAPointIsMeasuredFromTheCentreAnticlockwiseFromUp) {
    EXPECT_EQ(KVAngleControl::AngleOfPoint(CPoint(17, 0)), 0.0);
    EXPECT_DOUBLE_EQ(KVAngleControl::AngleOfPoint(CPoint(0, 17)), std::numbers::pi / 2);
    // Angles to the right are negative, so a quarter turn clockwise is -pi / 2 and not 3 * pi / 2.
    EXPECT_DOUBLE_EQ(KVAngleControl::AngleOfPoint(CPoint(34, 17)), -std::numbers::pi / 2);
}

// A dial in a container that records what reaches it.
class AngleDragTest : public TaskPaneFixture {
protected:
    class Recorder : public WGContainerControl {
    public:
        // Reads the angle while the notification is under way, so the dial must hold its new value
        // before it tells its parent. The base class still gets the code afterwards.
        void ReceiveNotification(int code, WGControl* sender) override {
            if (code == KVAngleControl::kNotifyAngleChanged)
                changes.push_back(dynamic_cast<KVAngleControl*>(sender)->GetAngle());
            WGContainerControl::ReceiveNotification(code, sender);
        }
        std::vector<double> changes;
    };

    AngleDragTest() {
        recorder = new Recorder;
        recorder->Create(CRect(4, 4, 200, 200), &window, "", UINT(-1));
        dial = new KVAngleControl;
        dial->Create(CRect(60, 60, 95, 95), recorder, "", 5152);
        // A start angle that none of the points used below gives, so a test can tell an untouched
        // dial from one that took a press.
        dial->SetAngle(0.5);
    }
    // Press, Drag and Release take points relative to the dial's top left corner, negative ones
    // included, and pump so that the outcome can be checked straight after the call.
    void Press(int x, int y) {
        platform::test::InputInjector::PressButton(ScreenPoint(dial, x, y));
        Pump();
    }
    void Drag(int x, int y) {
        platform::test::InputInjector::MoveMouse(ScreenPoint(dial, x, y));
        Pump();
    }
    void Release(int x, int y) {
        platform::test::InputInjector::ReleaseButton(ScreenPoint(dial, x, y));
        Pump();
    }

    Recorder* recorder = nullptr;
    KVAngleControl* dial = nullptr;
};

TEST_F(AngleDragTest, ADragShowsTheEnlargedDialAndTheReleaseTellsTheFinalAngleOnce) {
    Press(17, 2);
    KVAngleSettingControl* enlarged = dial->GetSettingControl();
    ASSERT_NE(enlarged, nullptr);
    // The enlarged dial is 62 wide and the small one 35. Half of the difference, 27 / 2, is cut to
    // 13, which is how far it starts up and left to lie centred over the small dial.
    EXPECT_EQ(enlarged->GetControlRect(), CRect(60 - 13, 60 - 13, 60 - 13 + 62, 60 - 13 + 62));
    // The press already counts: (17, 2) is straight above the centre, so the angle is 0 and no
    // longer the start value.
    EXPECT_EQ(enlarged->GetAngle(), 0.0);
    Drag(2, 17);
    EXPECT_DOUBLE_EQ(enlarged->GetAngle(), std::numbers::pi / 2);
    // The drag goes on outside the dial. This point is 23 left of the centre and 13 below it, so
    // its angle is pi / 2 + atan(13 / 23), about 2.085.
    Drag(-6, 30);
    SavePicture("angle_drag.png");
    EXPECT_TRUE(recorder->changes.empty()) << "nothing is told during the drag";
    Release(-6, 30);
    const double final = KVAngleControl::AngleOfPoint(CPoint(-6, 30));
    // Comparing the whole list checks the number of notifications as well as the value.
    EXPECT_EQ(recorder->changes, std::vector<double>{final});
    EXPECT_EQ(dial->GetSettingControl(), nullptr);
    EXPECT_EQ(dial->GetAngle(), final);
    EXPECT_FALSE(dial->IsAutomatic());
}

TEST_F(AngleDragTest, ALostCaptureTakesTheEnlargedDialAwayWithoutAChange) {
    Press(17, 2);
    ASSERT_NE(dial->GetSettingControl(), nullptr);
    // Called directly in place of a real loss of capture. The enlarged dial has taken 0 from the
    // press by now, so 0.5 afterwards shows that the small dial never took it over.
    dial->OnLButtonCaptureLost();
    EXPECT_EQ(dial->GetSettingControl(), nullptr);
    EXPECT_EQ(dial->GetAngle(), 0.5);
    EXPECT_TRUE(recorder->changes.empty());
}

TEST_F(AngleDragTest, ADisabledDialIgnoresADrag) {
    dial->Enable(false);
    Press(17, 2);
    EXPECT_EQ(dial->GetSettingControl(), nullptr);
    Release(2, 17);
    EXPECT_EQ(dial->GetAngle(), 0.5);
    EXPECT_TRUE(recorder->changes.empty());
    SavePicture("angle_disabled.png");
}

// The pictures the panes read, at the sizes they draw them.
TEST(KVPaneArtFilesTest, EveryPanePictureIsThereAtItsSize) {
    struct ArtFile {
        const char* path;
        int width;
        int height;
    };
    const ArtFile files[] = {
        {KVPaneArtFiles::kFormationIcons, 160, 16}, {KVPaneArtFiles::kDial, 35, 35},
        {KVPaneArtFiles::kGreyDial, 35, 35},        {KVPaneArtFiles::kZoomDial, 62, 62},
        {KVPaneArtFiles::kNeedle, 35, 35},          {KVPaneArtFiles::kNeedleAlpha, 35, 35},
    };
    for (const ArtFile& file : files) {
        // The size is empty when it can't be had, so the ASSERT has to come before the
        // dereferences.
        const std::optional<SIZE> size = BitmapFileSize(std::string(CORVANE_DATA_DIR) + "/" + file.path);
        ASSERT_TRUE(size.has_value()) << file.path;
        EXPECT_EQ(size->cx, file.width) << file.path;
        EXPECT_EQ(size->cy, file.height) << file.path;
    }
}

} // namespace
