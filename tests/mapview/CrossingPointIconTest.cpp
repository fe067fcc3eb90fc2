#include "GameArtFixture.h"

#include "foundation/KSMapViewOptions.h"
#include "mapview/GameAnimCrossingPoints.h"
#include "mapview/Win32GameAnimCrossingPoints.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/icons/Win32CrossingPointIcons.h"
#include "persistence/CKepDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

// Charges count as laid once the preparation is past half the demolition work: for a ferry (work
// 1200) at 601, not at 600; a blown crossing has no work and is never prepared.
TEST(CrossingPointRulesTest, ChargesAreLaidPastHalfTheWork) {
    EXPECT_FALSE(GameAnimCrossingPoints::IsPrepared(600, 1200));
    EXPECT_TRUE(GameAnimCrossingPoints::IsPrepared(601, 1200));
    EXPECT_FALSE(GameAnimCrossingPoints::IsPrepared(5, 0));
    EXPECT_TRUE(GameAnimCrossingPoints::IsPrepared(4801, 9600));
}

TEST(CrossingPointRulesTest, CellsOfTheStrip) {
    struct Case {
        int kind;
        bool prepared;
        CRect cell;
    };
    const Case cases[] = {
        {0, false, CRect(0, 0, 16, 16)},
        {0, true, CRect(0, 0, 16, 16)},
        {1, false, CRect(17, 0, 33, 16)},
        {1, true, CRect(102, 0, 118, 16)},
        {5, false, CRect(85, 0, 101, 16)},
        {5, true, CRect(170, 0, 186, 16)},
        {6, false, CRect()},
        {-1, true, CRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Win32CrossingPointIcons::GetCellRect(c.kind, c.prepared), c.cell) << c.kind << c.prepared;
}

namespace {
using CrossingPointIconTest = GameArtTest;
} // namespace

// The icon is centred on its point; a kind outside the strip draws nothing. The picture of all
// eleven cells is kept for a person to look at.
TEST_F(CrossingPointIconTest, IconsAreCentredOnTheirPoints) {
    CKepDatabase database;
    std::unique_ptr<Win32GameAnimCrossingPoints> crossings(Win32GameAnimCrossingPoints::Create(database));
    EXPECT_TRUE(crossings->GetCrossings().empty());
    KSMapViewOptions options;
    MemoryCanvas canvas(240, 40, kField);
    Win32GameAnimRefreshContext context(&canvas.dc, 0, 0, &options);
    const auto draw = [&](int kind, bool prepared, int x) {
        GameAnimSetDrawOffset offset(context, -8, -8);
        crossings->DrawCrossingPoint(
            context,
            {kind, prepared, KSPoint<int32_t>(x << options.GetZoomShift(), 20 << options.GetZoomShift())});
    };
    draw(7, false, 20);
    draw(-1, true, 20);
    EXPECT_EQ(canvas.CountPixels(kField), 240 * 40);
    for (int kind = 0; kind < 6; ++kind)
        draw(kind, false, 12 + 20 * kind);
    for (int kind = 1; kind < 6; ++kind)
        draw(kind, true, 132 + 20 * kind);
    EXPECT_EQ(canvas.Pixel(3, 20), kField);
    EXPECT_NE(canvas.Pixel(12, 20), kField);
    EXPECT_NE(canvas.Pixel(17, 20), kField);
    EXPECT_EQ(canvas.Pixel(21, 20), kField);
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(canvas.SavePng(std::string(CORVANE_SCREENSHOT_DIR) + "/crossing_icons.png"));
}
