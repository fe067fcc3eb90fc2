#include "tests/fixtures/CountingToolView.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolViewTest, RedrawAllReachesEveryLiveViewWithoutARunningGame) {
    CountingToolView first;
    { CountingToolView gone; }
    CountingToolView second;
    ToolView::RedrawAll();
    EXPECT_EQ(first.redraws, 1);
    EXPECT_EQ(second.redraws, 1);

    first.ReceiveNotification(1001, nullptr);
    first.ReceiveNotification(ToolView::kRefreshTick, nullptr);
    first.ReceiveNotification(9001, nullptr);
    EXPECT_EQ(first.redraws, 3);
}

} // namespace
