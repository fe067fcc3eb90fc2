#include "interface/OpeningView.h"

#include <gtest/gtest.h>

namespace {

// The widest zoom at which the map covers the view both ways: the sample's 16 x 13.4 km map in the
// 814 x 768 view of a 1024 x 768 screen opens at 16 m a pixel; a small map at the closest zoom.
TEST(OpeningViewTest, TheMapFillsTheViewAtTheWidestZoomThatCoversIt) {
    struct Case {
        KSSize<int32_t> map;
        KSSize<int32_t> view;
        int32_t shift;
    };
    const Case cases[] = {
        {{16000, 13440}, {814, 768}, 4}, {{16000, 13440}, {1070, 1024}, 3}, {{100000, 100000}, {814, 768}, 6},
        {{1200, 900}, {814, 768}, 1},    {{52096, 200}, {814, 768}, 1},     {{13024, 12288}, {814, 768}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpeningView::FillingZoomShift(c.map, c.view), c.shift)
            << c.map.GetCX() << "x" << c.view.GetCX();
}

} // namespace
