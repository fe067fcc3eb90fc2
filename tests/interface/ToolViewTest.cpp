#include "game/Win32GameDocument.h"
#include "interface/ToolSelections.h"
#include "tests/fixtures/CountingToolView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A view hears the selection set's changes without being attached by hand.
TEST(ToolViewTest, AViewFollowsTheSelectionSet) {
    CountingToolView view;
    ToolSelections::Instance().Notify(ToolSelections::kDragFinished);
    EXPECT_EQ(view.redraws, 1);
    ToolSelections::Destroy();
}

TEST(ToolViewTest, ToolSwitchesReachEveryViewInCreationOrder) {
    CountingToolView first, second;
    ToolView::ForEachErase();
    ToolView::ForEachAfterSwitch();
    EXPECT_EQ(first.calls, (std::vector<std::string>{"erase feedback", "after switch"}));
    EXPECT_EQ(second.calls, first.calls);
}

// The main view is the current document's first: a view that another document still has open is
// passed over until that document is the current one again.
TEST(ToolViewTest, TheMainViewIsTheFirstViewOfTheCurrentDocument) {
    auto older = std::make_unique<Win32GameDocument>(GameFileLocations{});
    CountingToolView olderView;
    auto current = std::make_unique<Win32GameDocument>(GameFileLocations{});
    CountingToolView first, second;
    EXPECT_EQ(ToolView::GetMain(), &first);
    current.reset();
    ASSERT_EQ(ScenarioDocument::GetCurrent(), older.get());
    EXPECT_EQ(ToolView::GetMain(), &olderView);
}

// The view is 400 x 300 pixels scrolled to (100, 50) at shift 2: the points on its outermost
// pixels, and beyond, recentre it; those one pixel in do not.
TEST(ToolViewTest, EnsureVisibleRecentresUnlessThePointIsInsideTheOutermostPixels) {
    struct Case {
        int32_t x, y;
        bool recentres;
    };
    const Case cases[] = {
        {101 << 2, 51 << 2, false},       {499 << 2, 349 << 2, false}, {100 << 2, 200 << 2, true},
        {300 << 2, 50 << 2, true},        {500 << 2, 200 << 2, true},  {300 << 2, 350 << 2, true},
        {(101 << 2) - 1, 200 << 2, true},
    };
    for (const Case& c : cases) {
        CountingToolView view;
        view.SetZoomShift(2);
        view.originX = 100;
        view.originY = 50;
        view.EnsureVisible({c.x, c.y});
        const std::vector<std::string> expected =
            c.recentres
                ? std::vector<std::string>{"show 2 " + std::to_string(c.x) + " " + std::to_string(c.y)}
                : std::vector<std::string>{};
        EXPECT_EQ(view.calls, expected) << c.x << ", " << c.y;
    }
}

// The nearest zoom at which the rectangle fits the 400 x 300 view, centred; 5 when none of 1 to 4
// does, however large the rectangle.
TEST(ToolViewTest, ZoomToFitTakesTheNearestZoomThatFits) {
    struct Case {
        KSRect<int32_t> rect;
        std::string shown;
    };
    const Case cases[] = {
        {{0, 0, 800, 600}, "show 1 400 300"},
        {{0, 0, 801, 600}, "show 2 400 300"},
        {{1000, 1000, 1000 + 3200, 1000 + 2401}, "show 4 2600 2200"},
        {{0, 0, 6401, 100}, "show 5 3200 50"},
        {{-100000, -100000, 100000, 100000}, "show 5 0 0"},
    };
    for (const Case& c : cases) {
        CountingToolView view;
        view.ZoomToFit(c.rect);
        EXPECT_EQ(view.calls, std::vector<std::string>{c.shown});
    }
}

TEST(ToolViewTest, SightResultsAreKeptUntilClearedAndRedraw) {
    CountingToolView view;
    const std::vector<ToolView::SightRecord> line = {{{100, 200}, 4096}, {{150, 200}, 2048}};
    view.SetSightLines(line);
    view.SetSightArea({{{0, 0}, -4095}});
    EXPECT_EQ(view.GetSightLines(), line);
    EXPECT_EQ(view.GetSightArea().size(), 1u);
    view.ClearSightLines();
    view.ClearSightArea();
    EXPECT_TRUE(view.GetSightLines().empty());
    EXPECT_TRUE(view.GetSightArea().empty());
    EXPECT_EQ(view.redraws, 4);
}

TEST(ToolViewTest, MovingTheRubberBandErasesTheOldOneFirst) {
    CountingToolView view;
    view.MoveRubberBand({0, 0, 10, 10}, {0, 0, 5, 5});
    EXPECT_EQ(view.calls, (std::vector<std::string>{"erase band", "band"}));
}

} // namespace
