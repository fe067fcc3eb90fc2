/*
 * Checks how GDI brushes, pens, stock objects and regions paint, by drawing into small in-memory
 * canvases and comparing the pixels. A test makes its objects, paints through the canvas's DC and
 * lets Drawn turn the canvas into rows of characters, so that the expected image can be read in
 * the source. The DC carries state from step to step: origins, colours, mix mode and selected
 * objects stay set until changed. A test's own brush that was selected into the DC is swapped for
 * a stock one before it goes.
 */
#include "PixelPicture.h"
#include "TestCanvas.h"

#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

constexpr COLORREF kGrey = RGB(128, 128, 128);

// The colours go through FromColor first, so the comparison is made in the canvas's own pixel
// format and one legend serves canvases of 32, 24, 16 and 1 bits.
Rows Drawn(const TestCanvas& canvas) {
    return Picture(canvas, canvas.Pixels().FromColor(RGB(255, 255, 255)),
                   {{canvas.Pixels().FromColor(RGB(0, 0, 0)), '#'},
                    {canvas.Pixels().FromColor(kGrey), '-'},
                    {canvas.Pixels().FromColor(RGB(255, 0, 0)), 'r'},
                    {canvas.Pixels().FromColor(RGB(0, 0, 255)), 'b'}});
}

// The rectangle is in logical units, so it covers the whole canvas only while the viewport origin
// is still at 0,0. Tests that move the origin pass their own rectangles afterwards.
void FillWhole(const TestCanvas& canvas, HBRUSH brush) {
    const RECT whole{0, 0, canvas.Pixels().Width(), canvas.Pixels().Height()};
    EXPECT_TRUE(FillRect(canvas.Dc(), &whole, brush));
}

TEST(HatchBrushTest, PaintsThePlatformsPatterns) {
    struct Case {
        int hatch;
        Rows rows;
    };
    // Each pattern is one 8x8 tile. The horizontal line lies in row 7 and the vertical one in
    // column 4; HS_CROSS is the union of those two, and HS_DIAGCROSS the union of both diagonals.
    const Case cases[] = {
        {HS_HORIZONTAL,
         {"........", "........", "........", "........", "........", "........", "........", "########"}},
        {HS_VERTICAL,
         {"....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#..."}},
        {HS_FDIAGONAL,
         {"#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#"}},
        {HS_BDIAGONAL,
         {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."}},
        {HS_CROSS,
         {"....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "....#...", "########"}},
        {HS_DIAGCROSS,
         {"#......#", ".#....#.", "..#..#..", "...##...", "...##...", "..#..#..", ".#....#.", "#......#"}},
    };
    for (const Case& hatch : cases) {
        SCOPED_TRACE(hatch.hatch);
        TestCanvas canvas(8, 8, 32);
        // A colour outside the legend. The '.' pixels expected below must therefore have been
        // painted by the brush, using the DC's default opaque mode and white background.
        canvas.Fill(0x123456);
        Owned<HBRUSH> brush(CreateHatchBrush(hatch.hatch, RGB(0, 0, 0)));
        FillWhole(canvas, brush.Get());
        EXPECT_EQ(Drawn(canvas), hatch.rows);
    }
}

TEST(HatchBrushTest, FollowsTheBrushOriginAndTheBackgroundMode) {
    TestCanvas canvas(10, 10, 32);
    canvas.Fill(canvas.Pixels().FromColor(kGrey));
    Owned<HBRUSH> brush(CreateHatchBrush(HS_CROSS, RGB(0, 0, 0)));
    // Shifts the tile by 3,2: the vertical line moves from column 4 to 7, and the horizontal one
    // from row 7 to 9, which repeats eight rows higher in row 1.
    SetBrushOrgEx(canvas.Dc(), 3, 2, nullptr);
    // In this mode the gaps between the lines are left alone, so the grey fill shows through.
    SetBkMode(canvas.Dc(), TRANSPARENT);
    FillWhole(canvas, brush.Get());
    EXPECT_EQ(Drawn(canvas), (Rows{"-------#--", "##########", "-------#--", "-------#--", "-------#--",
                                   "-------#--", "-------#--", "-------#--", "-------#--", "##########"}));

    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(255, 0, 0));
    SetViewportOrgEx(canvas.Dc(), 5, 5, nullptr);
    // With the viewport origin at 5,5 this is the device square from 0,0 up to but not including
    // 2,2. Row 0 holds no hatch line, so its first two pixels are gaps, which the opaque mode now
    // paints red.
    const RECT corner{-5, -5, -3, -3};
    FillRect(canvas.Dc(), &corner, brush.Get());
    EXPECT_EQ(Drawn(canvas)[0], "rr-----#--") << "the origin is in device pixels, not logical units";
}

// Pattern brushes tile a copy of their bitmap; a monochrome one takes the DC's text and background
// colours for its 0 and 1 bits.
TEST(PatternBrushTest, TilesAMonochromeBitmapInTheTextAndBackgroundColours) {
    // Rows are padded to 16 bits, hence the zero bytes. The upper four bits count: row 0 is 1111
    // and row 1 is 0011.
    const std::uint8_t bits[] = {0xF0, 0, 0x30, 0};
    HBITMAP bitmap = CreateBitmap(4, 2, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(bitmap);
    ASSERT_NE(brush, nullptr);
    HDC bitmapDc = CreateCompatibleDC(nullptr);
    HGDIOBJ original = SelectObject(bitmapDc, bitmap);
    // Clears the source bitmap to 0 bits after the brush was made. A brush that still read this
    // bitmap would paint solid text colour below.
    PatBlt(bitmapDc, 0, 0, 4, 2, BLACKNESS);
    SelectObject(bitmapDc, original);
    DeleteDC(bitmapDc);

    TestCanvas canvas(9, 3, 32);
    SetTextColor(canvas.Dc(), RGB(255, 0, 0));
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    SetBrushOrgEx(canvas.Dc(), 1, 0, nullptr);
    FillWhole(canvas, brush);
    // The brush origin of 1,0 makes column x show pattern column (x - 1) mod 4. Row 1 therefore
    // starts with pattern column 3, a 1 bit in blue, followed by two 0 bits in red.
    EXPECT_EQ(Drawn(canvas), (Rows{"bbbbbbbbb", "brrbbrrbb", "bbbbbbbbb"}));

    LOGBRUSH description;
    ASSERT_EQ(GetObject(brush, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.lbStyle, BS_PATTERN);
    // The description names the handle the brush was made from, even though the brush paints from
    // its own copy.
    EXPECT_EQ(description.lbHatch, reinterpret_cast<ULONG_PTR>(bitmap));

    DeleteObject(bitmap);
    SelectObject(canvas.Dc(), brush);
    // The colours change after the brush was selected, and the blit must still use the new ones:
    // they are looked up when painting, not fixed at creation or selection.
    SetTextColor(canvas.Dc(), RGB(0, 0, 0));
    SetBkColor(canvas.Dc(), RGB(255, 255, 255));
    EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 9, 3, PATCOPY)) << "blits read the brush too";
    EXPECT_EQ(Drawn(canvas), (Rows{".........", ".##..##..", "........."}));
    // Takes the brush out of the DC first, since an object should not be deleted while it is
    // selected.
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(PatternBrushTest, TilesAColourBitmapConvertedToTheTarget) {
    TestCanvas pattern(2, 2, 32);
    // Raw 32-bit pixels are 0xRRGGBB, the reverse byte order of a COLORREF, so this row is red and
    // black.
    pattern.SetRow(0, {0xFF0000, 0x000000});
    pattern.SetRow(1, {0x0000FF, 0xFFFFFF});
    // One brush is reused for all three depths, so the conversion has to follow the canvas being
    // painted.
    Owned<HBRUSH> brush(CreatePatternBrush(pattern.Bitmap()));
    for (int depth : {32, 16, 1}) {
        SCOPED_TRACE(depth);
        TestCanvas canvas(5, 3, depth);
        FillWhole(canvas, brush.Get());
        // Red and blue are nearer black than white.
        const Rows expected = depth == 1 ? Rows{"#####", "#.#.#", "#####"} : Rows{"r#r#r", "b.b.b", "r#r#r"};
        EXPECT_EQ(Drawn(canvas), expected);
    }
}

TEST(BrushTest, DescribeThemselvesAndRefuseBadStyles) {
    Owned<HBITMAP> bitmap(CreateBitmap(8, 8, 1, 1, nullptr));
    for (const LOGBRUSH& asked : {LOGBRUSH{BS_SOLID, RGB(1, 2, 3), 0}, LOGBRUSH{BS_NULL, 0, 0},
                                  LOGBRUSH{BS_HATCHED, RGB(4, 5, 6), HS_BDIAGONAL},
                                  LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap.Get())}}) {
        SCOPED_TRACE(asked.lbStyle);
        Owned<HBRUSH> brush(CreateBrushIndirect(&asked));
        ASSERT_NE(brush.Get(), nullptr);
        EXPECT_EQ(GetObjectType(brush.Get()), OBJ_BRUSH);
        // Zeroed so that a GetObject that wrote nothing is noticed: each of the descriptions asked
        // for has a nonzero style or colour.
        LOGBRUSH told{};
        GetObject(brush.Get(), sizeof told, &told);
        EXPECT_EQ(told.lbStyle, asked.lbStyle);
        EXPECT_EQ(told.lbColor, asked.lbColor);
        EXPECT_EQ(told.lbHatch, asked.lbHatch);
    }
    // One past the last of the six hatch styles drawn in the first test.
    EXPECT_EQ(CreateHatchBrush(HS_DIAGCROSS + 1, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    const LOGBRUSH unknown{7, 0, 0};
    EXPECT_EQ(CreateBrushIndirect(&unknown), nullptr);
    EXPECT_EQ(CreatePatternBrush(nullptr), nullptr);
}

TEST(PenTest, DescribeThemselvesAndRefuseBadStyles) {
    const LOGPEN asked{PS_DASHDOT, POINT{0, 0}, RGB(7, 8, 9)};
    Owned<HPEN> pen(CreatePenIndirect(&asked));
    LOGPEN told{};
    ASSERT_EQ(GetObject(pen.Get(), sizeof told, &told), static_cast<int>(sizeof told));
    EXPECT_EQ(told.lopnStyle, PS_DASHDOT);
    // Width 0 is reported as asked and not rounded up to the one pixel such a pen draws.
    EXPECT_EQ(told.lopnWidth.x, 0);
    EXPECT_EQ(told.lopnColor, RGB(7, 8, 9));
    EXPECT_EQ(GetObjectType(pen.Get()), OBJ_PEN);

    EXPECT_EQ(CreatePen(7, 1, 0), nullptr);
    // Read directly after the refused call, because a later call could replace the error code.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);
    EXPECT_EQ(CreatePenIndirect(nullptr), nullptr);
}

TEST(StockObjectTest, PensAndBrushesDrawInTheirColours) {
    TestCanvas canvas(6, 6, 32);
    canvas.Fill(0x123456);
    SelectObject(canvas.Dc(), GetStockObject(WHITE_PEN));
    SelectObject(canvas.Dc(), GetStockObject(LTGRAY_BRUSH));
    Rectangle(canvas.Dc(), 0, 0, 6, 6);
    EXPECT_EQ(canvas.Raw(0, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.Raw(2, 2), 0xC0C0C0u);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.Dc(), GetStockObject(DKGRAY_BRUSH));
    Rectangle(canvas.Dc(), 0, 0, 6, 6);
    EXPECT_EQ(canvas.Raw(0, 0), 0x404040u);
    // Without a pen, Rectangle stops one pixel short at the right and bottom, so this corner keeps
    // the white border of the first rectangle.
    EXPECT_EQ(canvas.Raw(5, 5), 0xFFFFFFu);
    SelectObject(canvas.Dc(), GetStockObject(HOLLOW_BRUSH));
    Rectangle(canvas.Dc(), 0, 0, 6, 6);
    // A hollow brush and no pen paint nothing, so the dark grey stays.
    EXPECT_EQ(canvas.Raw(2, 2), 0x404040u);
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
}

// FillRect, FrameRect and FillRgn copy their brush whatever the mix mode; PaintRgn mixes.
TEST(RectPaintTest, FillFrameAndInvertInLogicalUnits) {
    TestCanvas canvas(8, 6, 24);
    ClearToWhite(canvas);
    // Under this mix mode black would leave white pixels unchanged, so the black frame and filling
    // below show that the mode is ignored.
    SetROP2(canvas.Dc(), R2_XORPEN);
    SetViewportOrgEx(canvas.Dc(), 1, 1, nullptr);
    Owned<HBRUSH> black(CreateSolidBrush(RGB(0, 0, 0)));
    const RECT frame{0, 0, 5, 4};
    EXPECT_TRUE(FrameRect(canvas.Dc(), &frame, black.Get()));
    const RECT inside{1, 1, 3, 3};
    EXPECT_TRUE(FillRect(canvas.Dc(), &inside, black.Get()));
    // In device pixels this covers columns 3 to 7 of rows 1 and 2. Row 1 was black in columns 1 to
    // 5, so 3 to 5 turn white and 6 and 7 turn black.
    const RECT inverted{2, 0, 7, 2};
    EXPECT_TRUE(InvertRect(canvas.Dc(), &inverted));
    EXPECT_EQ(Drawn(canvas), (Rows{"........", ".##...##", ".##.#.##", ".###.#..", ".#####..", "........"}));

    const RECT reversed{3, 3, 1, 1};
    EXPECT_TRUE(FillRect(canvas.Dc(), &reversed, black.Get())) << "nothing to paint";
    EXPECT_FALSE(FillRect(canvas.Dc(), &inside, nullptr));
    EXPECT_FALSE(FrameRect(canvas.Dc(), nullptr, black.Get()));
}

TEST(RegionPaintTest, FillFramePaintAndInvertRegions) {
    TestCanvas canvas(9, 7, 24);
    ClearToWhite(canvas);
    SetViewportOrgEx(canvas.Dc(), 1, 0, nullptr);
    Owned<HRGN> shape(CreateRectRgn(0, 0, 4, 7));
    Owned<HRGN> arm(CreateRectRgn(0, 4, 8, 7));
    // Joins an upright four pixels wide and an arm eight pixels wide into an L, which gives the
    // frame an inner corner to follow.
    CombineRgn(shape.Get(), shape.Get(), arm.Get(), RGN_OR);
    Owned<HBRUSH> black(CreateSolidBrush(RGB(0, 0, 0)));

    EXPECT_TRUE(FrameRgn(canvas.Dc(), shape.Get(), black.Get(), 1, 1));
    // The inner corner at logical 3,4 stays white: its neighbours left, right, above and below are
    // inside the region, and only the diagonal one is not.
    EXPECT_EQ(Drawn(canvas), (Rows{".####....", ".#..#....", ".#..#....", ".#..#....", ".#...####",
                                   ".#......#", ".########"}));

    ClearToWhite(canvas);
    // Vertical edges are now two pixels thick and horizontal ones one, so the two edges of the
    // four-pixel upright meet and fill it.
    EXPECT_TRUE(FrameRgn(canvas.Dc(), shape.Get(), black.Get(), 2, 1));
    EXPECT_EQ(Drawn(canvas), (Rows{".####....", ".####....", ".####....", ".####....", ".##..####",
                                   ".##....##", ".########"}));

    ClearToWhite(canvas);
    Owned<HBRUSH> grey(CreateSolidBrush(kGrey));
    SelectObject(canvas.Dc(), grey.Get());
    // Combines pen and destination with AND. PaintRgn then turns white into grey but leaves the
    // black arm black, where a plain copy would have made it grey.
    SetROP2(canvas.Dc(), R2_MASKPEN);
    EXPECT_TRUE(FillRgn(canvas.Dc(), arm.Get(), black.Get()));
    EXPECT_TRUE(PaintRgn(canvas.Dc(), shape.Get()));
    EXPECT_EQ(Drawn(canvas), (Rows{".----....", ".----....", ".----....", ".----....", ".########",
                                   ".########", ".########"}));
    EXPECT_TRUE(InvertRgn(canvas.Dc(), arm.Get()));
    EXPECT_EQ(canvas.Raw(1, 6), 0xFFFFFFu);
    // The grey brush is destroyed before the canvas, being declared later, so it has to leave the
    // DC here.
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));

    EXPECT_FALSE(FrameRgn(canvas.Dc(), shape.Get(), black.Get(), 0, 1));
    EXPECT_FALSE(PaintRgn(canvas.Dc(), nullptr));
}

} // namespace
