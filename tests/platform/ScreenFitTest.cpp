/*
 * Checks how a screen of fixed size is laid out in a window and how window points lead back to
 * screen pixels. Both tests build a ScreenFit from a screen size and a window size; one reads the
 * picture's rectangle and smoothing flag, the other sends points through ToScreen.
 */
#include "platform/backend/ScreenFit.h"
#include "SameRect.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenFit;

// The largest whole factor that fits, centred; a smaller window shrinks the picture smoothly.
TEST(ScreenFitTest, TheScreenGrowsByWholeFactorsAndShrinksSmoothly) {
    struct Case {
        SIZE screen;
        SIZE window;
        RECT shown;
        bool smooth;
    };
    // For 640x480 in 1920x1080 the height allows 2.25, cut to 2: 1280x960 with borders of 320 and
    // 60. In 1000x500 the width 1024*500/768 is cut to 666, which leaves 167 on either side.
    const Case cases[] = {
        {{1024, 768}, {1024, 768}, {0, 0, 1024, 768}, false},
        {{1024, 768}, {1440, 1080}, {208, 156, 1232, 924}, false},
        {{800, 600}, {1920, 1200}, {160, 0, 1760, 1200}, false},
        {{640, 480}, {1920, 1080}, {320, 60, 1600, 1020}, false},
        {{1024, 768}, {800, 600}, {0, 0, 800, 600}, true},
        {{1024, 768}, {1000, 500}, {167, 0, 833, 500}, true},
    };
    for (const Case& test : cases) {
        const ScreenFit fit(test.screen, test.window);
        EXPECT_TRUE(SameRect(fit.Shown(), test.shown))
            << test.window.cx << "x" << test.window.cy << " shows " << fit.Shown().left << ","
            << fit.Shown().top << "," << fit.Shown().right << "," << fit.Shown().bottom;
        EXPECT_EQ(fit.Smooth(), test.smooth);
    }
}

// Motion, buttons and the wheel all come through here, so every point agrees with the picture.
TEST(ScreenFitTest, WindowPointsMapToTheScreenPixelsUnderThem) {
    const ScreenFit doubled(SIZE{640, 480}, SIZE{1920, 1080});
    struct Case {
        POINT window;
        POINT screen;
    };
    // The picture starts at (320, 60) with factor 2, so x = 321 gives 1/2 = 0 and 322 gives 1.
    // Points in the border clamp to the nearest edge pixel.
    const Case cases[] = {
        {{320, 60}, {0, 0}},        {{321, 61}, {0, 0}}, {{322, 62}, {1, 1}},
        {{1599, 1019}, {639, 479}}, {{0, 0}, {0, 0}},    {{1919, 1079}, {639, 479}},
    };
    for (const Case& test : cases) {
        const POINT screen = doubled.ToScreen(test.window);
        EXPECT_EQ(screen.x, test.screen.x) << test.window.x;
        EXPECT_EQ(screen.y, test.screen.y) << test.window.y;
    }
    const ScreenFit same(SIZE{1024, 768}, SIZE{1024, 768});
    EXPECT_EQ(same.ToScreen(POINT{500, 300}).x, 500);
    EXPECT_EQ(same.ToScreen(POINT{500, 300}).y, 300);
}

} // namespace
