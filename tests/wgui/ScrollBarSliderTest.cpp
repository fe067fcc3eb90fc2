/*
 * Checks scroll bars and sliders by sending mouse events straight to the controls and reading back
 * their value, notch or drawn pixels. The controls are children of a recording container, whose
 * log shows which actions report and which stay silent. Since that log accumulates until it is
 * taken, a test that checks for silence has to clear out the notifications of earlier presses
 * first. The notch arithmetic is tested through static functions that need no control, and the
 * drawing tests render a slider over a magenta ground to see which pixels it touched.
 */
#include "WGTestSupport.h"

#include "wgui/controls/WGNotification.h"
#include "wgui/controls/WGScrollBarControl.h"
#include "wgui/controls/WGSliderControl.h"
#include "wgui/skin/WGGraphics.h"

namespace {

class ScrollBarSliderTest : public WGTest {
protected:
    // The bar is always 14 pixels wide, and each end button takes 14 pixels of the height, so a
    // height of 128 leaves 100 for the thumb's track.
    WGScrollBarControl* ScrollBar(int height) {
        auto* bar = new WGScrollBarControl;
        bar->Create(CRect(0, 0, 14, height), &root);
        return bar;
    }

    RecordingContainer root{CRect(0, 0, 300, 200)};
};

TEST_F(ScrollBarSliderTest, TheValueIsKeptWithinMinimumAndMaximumLessThePage) {
    WGScrollBarControl* bar = ScrollBar(100);
    // A new bar holds -2 until SetScrollParams gives it a range, and its ID is -1 read as an
    // unsigned 32-bit number.
    EXPECT_EQ(bar->GetScrollValue(), -2);
    EXPECT_EQ(bar->GetControlID(), 4294967295u);
    // The arguments are minimum, maximum, page, step and value. The highest value is 160 - 98 =
    // 62, so 200 is cut to 62, and 62 - 100 = -38 is then raised to 0.
    bar->SetScrollParams(0, 160, 98, 15, 200);
    EXPECT_EQ(bar->GetScrollValue(), 62);
    bar->ChangeScrollValueBy(-100);
    EXPECT_EQ(bar->GetScrollValue(), 0);
    // Here the upper limit is 60 - 98 = -38. The value is cut to it and not raised to the minimum
    // again, although GetMaxScrollValue itself doesn't go below 0.
    bar->SetScrollParams(0, 60, 98, 15, 10);
    EXPECT_EQ(bar->GetMaxScrollValue(), 0);
    EXPECT_EQ(bar->GetScrollValue(), -38) << "a page beyond the range puts the value below the minimum";
}

TEST_F(ScrollBarSliderTest, EachPartOfTheBarDoesItsOwnStepAndEveryPressReports) {
    // 128 pixels, range 100, page 10: the thumb is 16 pixels (10 computed), from 14 to 30 at value 0.
    const struct {
        int y;
        int value;
        int expected;
    } cases[] = {{5, 40, 39}, {13, 40, 39}, {114, 40, 41}, {127, 40, 41}, {14, 0, 0},
                 {29, 0, 0},  {30, 0, 10},  {30, 85, 75},  {100, 40, 50}, {20, 40, 30}};
    // The thumb moves with the value, so the same y can mean different parts. At value 0, y 30 is
    // just below the thumb and pages down; at 85 the thumb starts near 14 + 85 * 84 / 90 = 93, so
    // y 30 pages up.
    for (const auto& sample : cases) {
        WGScrollBarControl* bar = ScrollBar(128);
        bar->SetScrollParams(0, 100, 10, 1, sample.value);
        bar->OnLButtonDown(CPoint(5, sample.y));
        bar->OnLButtonUp(CPoint(5, sample.y));
        EXPECT_EQ(bar->GetScrollValue(), sample.expected) << "y " << sample.y << ", from " << sample.value;
        // Press and release together give exactly one notification, even on the thumb, where the
        // value doesn't change.
        EXPECT_EQ(root.Take(), (std::vector<Notification>{{kWGNotify_ScrollBarPressed, bar}}));
        bar->Destroy();
    }
}

TEST_F(ScrollBarSliderTest, DraggingTheThumbSetsTheValueSilently) {
    WGScrollBarControl* bar = ScrollBar(128);
    bar->SetScrollParams(0, 100, 10, 1, 0);
    bar->OnLButtonDown(CPoint(5, 20));
    root.Take();
    // The thumb travels 128 - 28 - 16 = 84 pixels for 90 values.
    bar->OnLButtonMove(CPoint(5, 62));
    // The pointer moved 62 - 20 = 42 pixels from the press, and 42 * 90 / 84 = 45.
    EXPECT_EQ(bar->GetScrollValue(), 45);
    bar->OnLButtonMove(CPoint(5, 400));
    EXPECT_EQ(bar->GetScrollValue(), 90);
    bar->OnLButtonMove(CPoint(5, -400));
    EXPECT_EQ(bar->GetScrollValue(), 0);
    bar->OnLButtonCaptureLost();
    bar->OnLButtonMove(CPoint(5, 62));
    EXPECT_EQ(bar->GetScrollValue(), 0) << "the drag ended";
    EXPECT_TRUE(root.notifications.empty());
}

// One notch of the wheel is one step of 15. Three steps down from 15 give 60, and a fourth would
// give 75 but stops at 160 - 98 = 62.
TEST_F(ScrollBarSliderTest, TheWheelStepsAwayUpAndTowardsDown) {
    WGScrollBarControl* bar = ScrollBar(100);
    bar->SetScrollParams(0, 160, 98, 15, 30);
    bar->OnMouseWheel(CPoint(1, 1), MouseWheelAwayFromUser);
    EXPECT_EQ(bar->GetScrollValue(), 15);
    bar->OnMouseWheel(CPoint(1, 1), MouseWheelTowardsUser);
    bar->OnMouseWheel(CPoint(1, 1), MouseWheelTowardsUser);
    bar->OnMouseWheel(CPoint(1, 1), MouseWheelTowardsUser);
    EXPECT_EQ(bar->GetScrollValue(), 60);
    bar->OnMouseWheel(CPoint(1, 1), MouseWheelTowardsUser);
    EXPECT_EQ(bar->GetScrollValue(), 62);
    EXPECT_TRUE(root.notifications.empty());
}

TEST_F(ScrollBarSliderTest, ARangeOfNothingDrawsAndHitTestsWithoutDividingByZero) {
    WGScrollBarControl* bar = ScrollBar(60);
    // Maximum, page and value are all 0, so both the thumb's size and a drag's value would have a
    // zero divisor. Drawing, pressing and dragging each have to get through this.
    bar->SetScrollParams(0, 0, 0, 1, 0);
    ControlPicture picture(14, 60);
    picture.DrawControl(*bar);
    bar->OnLButtonDown(CPoint(5, 30));
    bar->OnLButtonMove(CPoint(5, 40));
    EXPECT_EQ(bar->GetScrollValue(), 0);
}

TEST_F(ScrollBarSliderTest, NotchesSpreadOverTheWidthLessFourteen) {
    // The usable width is 214 - 14 = 200, which ten intervals divide into 20 pixels each, starting
    // at 4.
    std::vector<int> positions;
    for (int notch = 0; notch < 11; ++notch)
        positions.push_back(WGGraphics::Slider_GetNotchPosition(214, 11, notch));
    EXPECT_EQ(positions, (std::vector<int>{4, 24, 44, 64, 84, 104, 124, 144, 164, 184, 204}));
    const struct {
        int width;
        int count;
        int x;
        int notch;
    } cases[] = {{214, 11, 13, 0},   {214, 11, 18, 1}, {214, 11, -50, 0}, {214, 11, 500, 10},
                 {214, 11, 207, 10}, {1, 11, 40, 10},  {14, 3, 7, 0},     {14, 3, 8, 2},
                 {214, 1, 150, 0},   {214, 0, 150, 0}};
    // An x outside the slider gives the first or last notch. At width 14 the whole span is a
    // single pixel, so x 7 gives notch 0 and x 8 already notch 2. With a count of 1 or 0 there is
    // no interval to divide by, and the answer is notch 0.
    for (const auto& sample : cases)
        EXPECT_EQ(WGGraphics::Slider_FindClosestNotch(sample.width, sample.count, sample.x), sample.notch)
            << sample.width << " " << sample.count << " " << sample.x;
    EXPECT_EQ(WGGraphics::Slider_GetNotchPosition(214, 1, 0), 4);
    // Width 15 leaves a span of 1 pixel, so the last of three notches lies at 4 + 1 = 5.
    EXPECT_EQ(WGGraphics::Slider_GetNotchPosition(10, 3, 2), 5) << "a width of 14 or less counts as 15";
}

TEST_F(ScrollBarSliderTest, ASliderReportsEachChangeOfNotch) {
    auto* slider = Make<WGSliderControl>(CRect(0, 0, 100, 11), &root);
    slider->SetNotchCount(5);
    slider->OnLButtonDown(CPoint(0, 5));
    EXPECT_TRUE(root.notifications.empty()) << "notch 0 was already selected";
    slider->OnLButtonDown(CPoint(99, 5));
    EXPECT_EQ(slider->GetSelectedNotch(), 4);
    slider->OnLButtonDown(CPoint(99, 5));
    // The drag passes notches 3, 2, 1 and 0, one report each. With the jump to notch 4 that makes
    // five; the repeated press on notch 4 adds none.
    for (int x = 99; x >= 0; --x)
        slider->OnLButtonMove(CPoint(x, 5));
    EXPECT_EQ(slider->GetSelectedNotch(), 0);
    EXPECT_EQ(root.Codes(), std::vector<int>(5, kWGNotify_SliderNotchChanged));
    // Setting the notch from the program is silent, so the count stays at five.
    slider->SetSelectedNotch(2);
    EXPECT_EQ(root.Codes().size(), 5u);
}

TEST_F(ScrollBarSliderTest, NoSelectedNotchDrawsNoThumb) {
    auto* slider = Make<WGSliderControl>(CRect(0, 0, 100, 11), &root);
    slider->SetNotchCount(3);
    // Each call draws on a fresh picture, so an earlier thumb can't be counted. Magenta has a red
    // value of 255 and would pass the brightness test, so it is excluded by name.
    const auto thumbPixels = [slider] {
        ControlPicture picture(100, 11);
        picture.Fill(RGB(255, 0, 255));
        picture.DrawControl(*slider);
        // The thumb is the only thing drawn across the groove's middle row in a light colour.
        int thumb = 0;
        for (int x = 0; x < 100; ++x)
            thumb += GetRValue(picture.Pixel(x, 5)) > 120 && picture.Pixel(x, 5) != RGB(255, 0, 255);
        return thumb;
    };
    slider->SetSelectedNotch(1);
    EXPECT_GT(thumbPixels(), 3);
    slider->SetSelectedNotch(-1);
    EXPECT_EQ(thumbPixels(), 0);
}

// The slider's picture is drawn with white left out: what lay below shows around the groove.
TEST_F(ScrollBarSliderTest, TheSlidersWhiteIsTransparent) {
    auto* slider = Make<WGSliderControl>(CRect(0, 0, 100, 11), &root);
    slider->SetNotchCount(2);
    ControlPicture picture(100, 11);
    picture.Fill(RGB(255, 0, 255));
    picture.DrawControl(*slider);
    EXPECT_EQ(picture.Pixel(50, 0), RGB(255, 0, 255)) << "above the groove";
    EXPECT_EQ(picture.Pixel(50, 10), RGB(255, 0, 255)) << "below it";
    EXPECT_NE(picture.Pixel(50, 5), RGB(255, 0, 255)) << "the groove";
    // Notch 0 is selected without being set, and its thumb starts at x 4, so column 5 is inside it
    // while column 50 is clear of it.
    EXPECT_EQ(picture.Pixel(5, 0), RGB(32, 32, 16)) << "the selected notch's thumb";
}

} // namespace
