/*
 * Tests the drawing of task icons, explosion frames and curves on small in-memory canvases. Cell
 * choice is checked by numbers, and drawing by single pixels, by counting the pixels that differ
 * between two canvases, or against golden pictures. Canvases start in the field colour, so a pixel
 * that still has it counts as not drawn.
 */
#include "GameArtFixture.h"

#include "foundation/KSMapViewOptions.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/icons/Win32Bezier.h"
#include "mapview/icons/Win32TaskIcons.h"
#include "mapview/media/Win32GameAnimAlphaSequence.h"
#include "platform/framework/CPen.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskIconRulesTest, TheRowComesFromTheStyleAndTheSelectedBit) {
    struct Case {
        int flags;
        int row;
    };
    // The row is twice the low three bits, plus one if bit 8 is set: 11 is 3 + 8, so row 7. Bit
    // 0x10 does not count: 0x12 gives row 4, as 2 would.
    const Case cases[] = {{0, 0}, {8, 1}, {3, 6}, {0x12, 4}, {11, 7}, {4, 8}, {12, 9}, {5, 10}, {7, 14}};
    for (const Case& c : cases)
        EXPECT_EQ(Win32TaskIcons::GetRow(c.flags), c.row) << c.flags;
    // The second argument is the flags, not the row. Cells of 15 by 16 pixels stand 16 apart
    // across and 17 down: flags 3 mean row 6, so the top is 6 * 17 = 102.
    EXPECT_EQ(Win32TaskIcons::GetCellRect(26, 3), CRect(416, 102, 431, 118));
    EXPECT_EQ(Win32TaskIcons::GetCellRect(27, 4), CRect(432, 136, 447, 152));
    // Rows past the sheet's ninth, and columns past its last, have no cell.
    EXPECT_TRUE(Win32TaskIcons::GetCellRect(0, 12).IsRectEmpty());
    EXPECT_TRUE(Win32TaskIcons::GetCellRect(0, 5).IsRectEmpty());
    EXPECT_TRUE(Win32TaskIcons::GetCellRect(28, 0).IsRectEmpty());
}

class TaskIconTest : public GameArtTest {
protected:
    Win32TaskIcons icons;
};

TEST_F(TaskIconTest, TheHighlightFramesOneAndTwoPixelsOutsideTheCell) {
    // The cell covers 3 to 17 across and 3 to 18 down. The outer frame runs from 1 to 19 and 1 to
    // 20, so this size leaves a free pixel all round.
    MemoryCanvas plain(21, 22, kField);
    MemoryCanvas highlighted(21, 22, kField);
    icons.DrawIcon(&plain.dc, CPoint(3, 3), 0, 0x02);
    icons.DrawIcon(&highlighted.dc, CPoint(3, 3), 0, 0x12);
    EXPECT_EQ(highlighted.Pixel(2, 10), RGB(0, 255, 0));
    EXPECT_EQ(highlighted.Pixel(18, 19), RGB(0, 255, 0));
    EXPECT_EQ(highlighted.Pixel(1, 10), RGB(0, 0, 0));
    EXPECT_EQ(highlighted.Pixel(19, 20), RGB(0, 0, 0));
    EXPECT_EQ(plain.Pixel(2, 10), kField);
    // Only the two frames differ, 17 × 18 and 19 × 20 around: the cell is row 4's either way.
    EXPECT_EQ(highlighted.DifferingPixels(plain), (2 * 17 + 2 * 16) + (2 * 19 + 2 * 18));
}

TEST_F(TaskIconTest, FlagsPastTheLastRowDrawNothing) {
    MemoryCanvas canvas(20, 20, kField);
    // Flags 0x0D are style 5 with the selected bit, row 11 of a sheet of nine.
    icons.DrawIcon(&canvas.dc, CPoint(2, 2), 3, 0x0D);
    icons.DrawInnerIcon(&canvas.dc, CPoint(2, 2), 3, 0x0D);
    EXPECT_EQ(canvas.CountPixels(kField), 400);
}

TEST_F(TaskIconTest, TheInnerIconIsTheCellWithoutItsBorderAndPointer) {
    MemoryCanvas whole(15, 16, kField);
    MemoryCanvas inner(11, 10, kField);
    icons.DrawIcon(&whole.dc, CPoint(0, 0), 13, 0);
    icons.DrawInnerIcon(&inner.dc, CPoint(0, 0), 13, 0);
    // The inner part starts 2 pixels in from the cell's left and top and is 11 by 10, which leaves
    // out 2 columns at the right and 4 rows at the bottom.
    EXPECT_EQ(inner.DifferingPixels(whole, 2, 2), 0);
    // Fewer than all 110 pixels in the field colour: two blank canvases would also match.
    EXPECT_LT(inner.CountPixels(kField), 110);
}

TEST_F(TaskIconTest, TheCellOutlineIsCyanAlongTheCellsBorder) {
    MemoryCanvas canvas(20, 20, kField);
    Win32TaskIcons::DrawCellOutline(&canvas.dc, CPoint(2, 2));
    // The right and bottom lines lie at 2 + 15 and 2 + 16, one pixel past the cell's last column
    // and row.
    for (const auto& [x, y] : {std::pair{2, 2}, {17, 2}, {17, 18}, {2, 18}, {9, 18}})
        EXPECT_EQ(canvas.Pixel(x, y), RGB(0, 255, 255)) << x << "," << y;
    EXPECT_EQ(canvas.Pixel(3, 3), kField);
}

TEST_F(TaskIconTest, EveryRowOfTheSheet) {
    MemoryCanvas canvas(28 * 18 + 4, 9 * 19 + 4, kField);
    for (int row = 0; row < 9; ++row)
        for (int icon = 0; icon < 28; ++icon)
            icons.DrawIcon(&canvas.dc, CPoint(3 + icon * 18, 3 + row * 19), icon, row / 2 + (row % 2) * 8);
    ExpectGolden(canvas, "task_icon_rows");
}

TEST_F(TaskIconTest, AnExplosionFrameOverTheMapsGround) {
    MemoryCanvas canvas(3 * 54, 54, kField);
    canvas.dc.FillSolidRect(54, 0, 54, 54, RGB(150, 122, 84));
    canvas.dc.FillSolidRect(108, 0, 54, 54, RGB(70, 96, 150));
    // The sequences are named by relative paths, so the directory must be changed before they are
    // constructed.
    ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
    Win32GameAnimAlphaSequence large("Graphics/Expl/Large/Size1/Lrg1", 32, 32, 16, 16);
    Win32GameAnimAlphaSequence bridge("Graphics/Expl/Bridge/Bdg", 50, 50, 25, 25);
    ASSERT_EQ(large.GetFrameCount(), 12);
    ASSERT_EQ(bridge.GetFrameCount(), 16);
    KSMapViewOptions options;
    options.SetZoomShift(1);
    Win32GameAnimRefreshContext context(&canvas.dc, 0, 0, &options);
    // Positions are in map units, halved by the zoom shift of 1: 27 << 1 lands on pixel 27, the
    // middle of the first 54-pixel square.
    large.Draw(4, KSPoint<int32_t>(27 << 1, 27 << 1), context);
    large.Draw(4, KSPoint<int32_t>(81 << 1, 27 << 1), context);
    bridge.Draw(6, KSPoint<int32_t>(135 << 1, 27 << 1), context);
    ExpectGolden(canvas, "explosion_frames");
}

TEST_F(TaskIconTest, ACurveOfOnePointDrawsNothingAndOfTwoOneSegment) {
    MemoryCanvas canvas(20, 10, kField);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 0));
    CPen* before = canvas.dc.SelectObject(&pen);
    Win32Bezier curve;
    curve.DrawPolyline(&canvas.dc);
    curve.AddCorner(KSPoint<int32_t>(2, 5), false);
    curve.Flush();
    curve.DrawPolyline(&canvas.dc);
    EXPECT_EQ(canvas.Pixel(2, 5), kField);
    // Without this the point of the first part would stay in the curve and add to the two corners
    // that follow.
    curve.Clear();
    curve.AddCorner(KSPoint<int32_t>(2, 5), false);
    curve.AddCorner(KSPoint<int32_t>(12, 5), false);
    curve.Flush();
    ASSERT_GE(curve.GetPoints().size(), 2u);
    curve.DrawPolyline(&canvas.dc);
    // The pen is destroyed before the canvas, so it must be taken out of the device context first.
    canvas.dc.SelectObject(before);
    EXPECT_EQ(canvas.Pixel(2, 5), RGB(255, 255, 0));
    // A GDI line leaves out its end point, so the last pixel checked is 11 and not 12.
    EXPECT_EQ(canvas.Pixel(11, 5), RGB(255, 255, 0));
    EXPECT_EQ(canvas.Pixel(7, 4), kField);
    EXPECT_EQ(canvas.Pixel(7, 6), kField);
}

} // namespace
