/*
 * Draws rectangles, ellipses, round rectangles, polygons and lines through GDI calls into small
 * test canvases and compares the pixels with expected pictures or raw values. The shape tests use
 * a ShapeCanvas, which comes with its own pen and brush selected; they draw on its device context
 * and read the result back through Drawn, where '.' is white, '#' the pen and 'o' the brush. The
 * mix mode tests take a bare TestCanvas and select their own objects, because they compare raw
 * pixel values or black and white pictures.
 */
#include "PixelPicture.h"
#include "TestCanvas.h"

#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Dark and light grey differ from each other and from white, so Drawn can tell all three apart. At
// one bit per pixel the pen turns black and the brush white.
constexpr COLORREF kPen = RGB(40, 40, 40);
constexpr COLORREF kBrush = RGB(200, 200, 200);

// A white canvas with a dark pen and a light brush: pictures show the pen as '#', the brush as 'o'.
class ShapeCanvas : public TestCanvas {
public:
    // The canvas base is built before the pen and the brush, so the device context exists by the
    // time the body selects them.
    ShapeCanvas(int width, int height, int bitsPerPixel = 32, UINT penStyle = PS_SOLID, int penWidth = 1)
        : TestCanvas(width, height, bitsPerPixel),
          m_pen(CreatePen(static_cast<int>(penStyle), penWidth, kPen)), m_brush(CreateSolidBrush(kBrush)) {
        ClearToWhite(*this);
        SelectObject(Dc(), m_pen.Get());
        SelectObject(Dc(), m_brush.Get());
    }
    // The members are destroyed after this body, and a GDI object must not be deleted while it is
    // selected into a device context. The stock objects therefore take their places first.
    ~ShapeCanvas() {
        SelectObject(Dc(), GetStockObject(BLACK_PEN));
        SelectObject(Dc(), GetStockObject(WHITE_BRUSH));
    }

    // Each colour goes through the canvas's own conversion, so the comparison uses the pixel value
    // this depth stores and the same picture holds at 16, 24 and 32 bits.
    Rows Drawn() const {
        return Picture(*this, Pixels().FromColor(RGB(255, 255, 255)),
                       {{Pixels().FromColor(kPen), '#'}, {Pixels().FromColor(kBrush), 'o'}});
    }

private:
    Owned<HPEN> m_pen;
    Owned<HBRUSH> m_brush;
};

TEST(RectangleTest, OutlinesWithThePenAndFillsWithTheBrushLeavingRightAndBottomOut) {
    // The box from 1,1 to 6,5 paints columns 1 to 5 and rows 1 to 4: a ring one pixel wide around
    // a brush area of 3 by 2.
    ShapeCanvas canvas(8, 6);
    EXPECT_TRUE(Rectangle(canvas.Dc(), 1, 1, 6, 5));
    EXPECT_EQ(canvas.Drawn(), (Rows{"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}));

    // Without clearing, the pixels of the first rectangle would satisfy the same picture again
    // even if this call drew nothing.
    ClearToWhite(canvas);
    EXPECT_TRUE(Rectangle(canvas.Dc(), 6, 5, 1, 1)) << "corners in any order";
    EXPECT_EQ(canvas.Drawn(), (Rows{"........", ".#####..", ".#ooo#..", ".#ooo#..", ".#####..", "........"}));

    ClearToWhite(canvas);
    // With the null pen the fill ends at column 4 and row 3, where the outlined shape reached
    // column 5 and row 4.
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(canvas.Dc(), 1, 1, 6, 5));
    EXPECT_EQ(canvas.Drawn(), (Rows{"........", ".oooo...", ".oooo...", ".oooo...", "........", "........"}))
        << "without a pen the brush covers one pixel less each way";

    ClearToWhite(canvas);
    SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
    // The stock black pen is not a colour Drawn knows, so this picture is read with BlackOnWhite.
    // A box two wide and one high has no inside: only pixels 2 and 3 of row 2 are set.
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(Rectangle(canvas.Dc(), 2, 2, 4, 3));
    EXPECT_EQ(BlackOnWhite(canvas),
              (Rows{"........", "........", "..##....", "........", "........", "........"}));
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
}

TEST(RectangleTest, WidePensCentreOnTheEdgeOrStayInsideTheFrame) {
    // The outline runs along columns 1 and 10 and rows 1 and 8. A pen three wide adds one pixel on
    // both sides, so it covers columns 0 to 2 and 9 to 11, and the brush keeps columns 3 to 8.
    ShapeCanvas centred(12, 10, 32, PS_SOLID, 3);
    EXPECT_TRUE(Rectangle(centred.Dc(), 1, 1, 11, 9));
    EXPECT_EQ(centred.Drawn(),
              (Rows{"############", "############", "############", "###oooooo###", "###oooooo###",
                    "###oooooo###", "###oooooo###", "############", "############", "############"}));

    // The same box with an inside-frame pen never leaves columns 1 to 10 and rows 1 to 8. The
    // whole width goes inwards, so the brush shrinks to columns 4 to 7 and rows 4 and 5.
    ShapeCanvas inside(12, 10, 32, PS_INSIDEFRAME, 3);
    EXPECT_TRUE(Rectangle(inside.Dc(), 1, 1, 11, 9));
    EXPECT_EQ(inside.Drawn(),
              (Rows{"............", ".##########.", ".##########.", ".##########.", ".###oooo###.",
                    ".###oooo###.", ".##########.", ".##########.", ".##########.", "............"}));
}

TEST(EllipseTest, CoversTheBoxWithAThinRingAroundTheBrush) {
    ShapeCanvas canvas(10, 10);
    EXPECT_TRUE(Ellipse(canvas.Dc(), 0, 0, 10, 10));
    EXPECT_EQ(canvas.Drawn(), (Rows{"...####...", ".##oooo##.", ".#oooooo#.", "#oooooooo#", "#oooooooo#",
                                    "#oooooooo#", "#oooooooo#", ".#oooooo#.", ".##oooo##.", "...####..."}));
}

TEST(EllipseTest, ReachesEveryEdgeOfTheBoxAndNoFurther) {
    // The boxes measure 19x7, 6x21, 3x2 and 24x24, so odd and even sizes, flat and tall ones are
    // covered. None goes past 24, which leaves a free column and row on the canvas of 25 where an
    // overshoot would show.
    for (const RECT& box : {RECT{1, 2, 20, 9}, RECT{3, 1, 9, 22}, RECT{2, 2, 5, 4}, RECT{0, 0, 24, 24}}) {
        SCOPED_TRACE(std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top));
        ShapeCanvas canvas(25, 25);
        Ellipse(canvas.Dc(), box.left, box.top, box.right, box.bottom);
        // Starts inside out, so the first painted pixel sets all four sides. If nothing is
        // painted, it stays that way and every comparison below fails.
        RECT reached{25, 25, -1, -1};
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 25; ++x) {
                if (canvas.Pixels().GetColor(x, y) == RGB(255, 255, 255))
                    continue;
                // Right and bottom are exclusive as in the box itself: a last painted pixel at
                // column 19 gives 20.
                reached = RECT{std::min<LONG>(reached.left, x), std::min<LONG>(reached.top, y),
                               std::max<LONG>(reached.right, x + 1), std::max<LONG>(reached.bottom, y + 1)};
            }
        }
        EXPECT_EQ(reached.left, box.left);
        EXPECT_EQ(reached.top, box.top);
        EXPECT_EQ(reached.right, box.right);
        EXPECT_EQ(reached.bottom, box.bottom);
    }
}

TEST(RoundRectTest, CutsTheCornersByTheirEllipse) {
    ShapeCanvas canvas(10, 8);
    // The last two arguments are the full width and height of the corner ellipse, not its radii.
    // At 4 by 4 each corner loses a single pixel.
    EXPECT_TRUE(RoundRect(canvas.Dc(), 0, 0, 10, 8, 4, 4));
    EXPECT_EQ(canvas.Drawn(), (Rows{".########.", "#oooooooo#", "#oooooooo#", "#oooooooo#", "#oooooooo#",
                                    "#oooooooo#", "#oooooooo#", ".########."}));
}

TEST(ShapeTest, AStyledPenFollowsTheOutlineClockwiseFromTheTopLeft) {
    // The dots are three pixels on and three off, counted on through the corners. On this ring of
    // 20 pixels the run begun at 6 in the top right corner takes 7 and 8 down the right side, 12
    // to 14 lie on the bottom row, and 18 and 19 climb the left side.
    ShapeCanvas canvas(7, 5, 32, PS_DOT, 1);
    // In transparent mode the gaps are not painted with the background colour.
    SetBkMode(canvas.Dc(), TRANSPARENT);
    EXPECT_TRUE(Rectangle(canvas.Dc(), 0, 0, 7, 5));
    EXPECT_EQ(canvas.Drawn(), (Rows{"###...#", "#ooooo#", "#ooooo#", ".ooooo.", "..###.."}));
}

TEST(ShapeTest, EveryDepthGetsTheColoursByItsOwnRule) {
    for (int depth : {1, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        ShapeCanvas canvas(6, 5, depth);
        Rectangle(canvas.Dc(), 0, 0, 6, 5);
        // With two colours the light brush cannot be told from the background, so only the outline
        // is left to compare.
        if (depth == 1) {
            EXPECT_EQ(BlackOnWhite(canvas), (Rows{"######", "#....#", "#....#", "#....#", "######"}));
        } else {
            EXPECT_EQ(canvas.Drawn(), (Rows{"######", "#oooo#", "#oooo#", "#oooo#", "######"}));
        }
    }
}

// A shape drawn through shifted origins and a clip equals the plain shape moved and cut by the clip.
TEST(ShapeTest, OriginsAndClipApplyToEveryShape) {
    // Each scene gets nothing but the device context, so the same logical coordinates run under
    // both sets of origins.
    const std::function<void(HDC)> scenes[] = {
        [](HDC dc) { Rectangle(dc, 1, 2, 12, 9); },
        [](HDC dc) { Ellipse(dc, 0, 0, 13, 11); },
        [](HDC dc) { RoundRect(dc, 2, 1, 14, 10, 6, 5); },
        [](HDC dc) {
            const POINT points[] = {{1, 1}, {13, 3}, {4, 10}};
            Polygon(dc, points, 3);
        },
        [](HDC dc) {
            MoveToEx(dc, 0, 9, nullptr);
            LineTo(dc, 14, 1);
        },
    };
    const RECT clip{3, 2, 11, 8};
    for (std::size_t i = 0; i < std::size(scenes); ++i) {
        SCOPED_TRACE(i);
        ShapeCanvas plain(20, 16);
        ShapeCanvas moved(20, 16);
        // A device position is the logical one minus the window origin plus the viewport origin.
        // Here that adds 4, 3; the other canvas gets 6 - 2 = 4 and 5 - 2 = 3, so the two pictures
        // may differ only by the clip.
        SetViewportOrgEx(plain.Dc(), 4, 3, nullptr);
        scenes[i](plain.Dc());
        SetViewportOrgEx(moved.Dc(), 6, 5, nullptr);
        SetWindowOrgEx(moved.Dc(), 2, 2, nullptr);
        // The rectangle is in logical units and is converted with the origins in force at the
        // call, so it has to follow them.
        IntersectClipRect(moved.Dc(), clip.left, clip.top, clip.right, clip.bottom);
        scenes[i](moved.Dc());
        Rows expected = plain.Drawn();
        // Cuts the plain picture by hand: the clip moved by 4, 3 keeps columns 7 to 14 and rows 5
        // to 10.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x)
                if (x < clip.left + 4 || x >= clip.right + 4 || y < clip.top + 3 || y >= clip.bottom + 3)
                    expected[static_cast<size_t>(y)][static_cast<size_t>(x)] = '.';
        EXPECT_EQ(moved.Drawn(), expected);
    }
}

struct MixMode {
    int mode;
    // Takes the pen or brush value p and the pixel d already there. It works on 32 bits, so an
    // inversion also sets the top byte, which the caller has to mask off.
    std::function<std::uint32_t(std::uint32_t p, std::uint32_t d)> expected;
};

// Holds the sixteen possible Boolean functions of two bits, one for each mode.
const MixMode kMixModes[] = {
    {R2_BLACK, [](std::uint32_t, std::uint32_t) { return 0u; }},
    {R2_NOTMERGEPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p | d); }},
    {R2_MASKNOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p & d; }},
    {R2_NOTCOPYPEN, [](std::uint32_t p, std::uint32_t) { return ~p; }},
    {R2_MASKPENNOT, [](std::uint32_t p, std::uint32_t d) { return p & ~d; }},
    {R2_NOT, [](std::uint32_t, std::uint32_t d) { return ~d; }},
    {R2_XORPEN, [](std::uint32_t p, std::uint32_t d) { return p ^ d; }},
    {R2_NOTMASKPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p & d); }},
    {R2_MASKPEN, [](std::uint32_t p, std::uint32_t d) { return p & d; }},
    {R2_NOTXORPEN, [](std::uint32_t p, std::uint32_t d) { return ~(p ^ d); }},
    {R2_NOP, [](std::uint32_t, std::uint32_t d) { return d; }},
    {R2_MERGENOTPEN, [](std::uint32_t p, std::uint32_t d) { return ~p | d; }},
    {R2_COPYPEN, [](std::uint32_t p, std::uint32_t) { return p; }},
    {R2_MERGEPENNOT, [](std::uint32_t p, std::uint32_t d) { return p | ~d; }},
    {R2_MERGEPEN, [](std::uint32_t p, std::uint32_t d) { return p | d; }},
    {R2_WHITE, [](std::uint32_t, std::uint32_t) { return ~0u; }},
};

// Row 0 takes a pen line, rows 1 and 2 a brush fill; pixel 4 stays out of both.
TEST(MixModeTest, EveryModeCombinesPenAndBrushWithTheDestination) {
    // Against the colour below, the top bytes 0x3C and 0x0F already contain all four pairings of a
    // set and a clear bit. Each of the sixteen modes therefore gives a different result, and no
    // mode can pass for another.
    constexpr std::uint32_t kDestination = 0x3C5A96;
    constexpr COLORREF kColour = RGB(0x0F, 0x33, 0xA5);
    // A COLORREF keeps red in its lowest byte, the raw pixel keeps blue there, so the same colour
    // needs a second constant.
    constexpr std::uint32_t kColourRaw = 0x0F33A5;
    for (const MixMode& mix : kMixModes) {
        SCOPED_TRACE(mix.mode);
        TestCanvas canvas(5, 3, 24);
        canvas.Fill(kDestination);
        Owned<HPEN> pen(CreatePen(PS_SOLID, 1, kColour));
        Owned<HBRUSH> brush(CreateSolidBrush(kColour));
        SelectObject(canvas.Dc(), pen.Get());
        SelectObject(canvas.Dc(), brush.Get());
        // SetROP2 returns the mode it replaces, and a new context starts with R2_COPYPEN.
        EXPECT_EQ(SetROP2(canvas.Dc(), mix.mode), R2_COPYPEN);
        MoveToEx(canvas.Dc(), 0, 0, nullptr);
        // A line leaves out its end point: pixels 0 to 3 are drawn.
        LineTo(canvas.Dc(), 4, 0);
        SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
        // Without a pen the fill is one pixel short each way, so this box covers columns 0 to 3
        // and rows 1 and 2.
        Rectangle(canvas.Dc(), 0, 1, 5, 4);

        // For R2_XORPEN, 0x0F33A5 ^ 0x3C5A96 gives 0x336933. R2_WHITE gives 32 set bits, of which
        // the mask leaves the 24 a pixel has.
        const std::uint32_t expected = mix.expected(kColourRaw, kDestination) & 0xFFFFFF;
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(canvas.Raw(0, y), expected) << "row " << y;
            EXPECT_EQ(canvas.Raw(3, y), expected) << "row " << y;
            EXPECT_EQ(canvas.Raw(4, y), kDestination) << "row " << y;
        }
        // The pen and the brush end before the canvas does, so they must be out of the context by
        // then.
        SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
        SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    }
}

// Pen and brush meet without overlapping: inverted, the shape shows no pixel inverted twice.
TEST(MixModeTest, ShapesPaintEachPixelOnce) {
    const std::function<void(HDC)> shapes[] = {
        [](HDC dc) { Ellipse(dc, 1, 1, 18, 13); },
        [](HDC dc) { RoundRect(dc, 2, 2, 18, 14, 7, 9); },
        [](HDC dc) { Rectangle(dc, 3, 1, 15, 12); },
    };
    for (const auto& shape : shapes) {
        TestCanvas copied(20, 16, 24);
        TestCanvas inverted(20, 16, 24);
        for (const TestCanvas* canvas : {&copied, &inverted}) {
            ClearToWhite(*canvas);
            // White XORed onto white gives black, the same as the copied shape. A pixel painted
            // twice would turn white again and break the match.
            const COLORREF colour = canvas == &inverted ? RGB(255, 255, 255) : RGB(0, 0, 0);
            Owned<HPEN> pen(CreatePen(PS_SOLID, 3, colour));
            Owned<HBRUSH> brush(CreateSolidBrush(colour));
            SelectObject(canvas->Dc(), pen.Get());
            SelectObject(canvas->Dc(), brush.Get());
            SetROP2(canvas->Dc(), canvas == &inverted ? R2_XORPEN : R2_COPYPEN);
            shape(canvas->Dc());
            SelectObject(canvas->Dc(), GetStockObject(BLACK_PEN));
            SelectObject(canvas->Dc(), GetStockObject(WHITE_BRUSH));
        }
        EXPECT_EQ(BlackOnWhite(inverted), BlackOnWhite(copied));
    }
}

TEST(MixModeTest, RefusesUnknownModes) {
    TestCanvas canvas(1, 1, 32);
    // A mode other than the default shows that a refused call keeps the current mode instead of
    // resetting it.
    SetROP2(canvas.Dc(), R2_XORPEN);
    EXPECT_EQ(SetROP2(canvas.Dc(), 0), 0);
    EXPECT_EQ(SetROP2(canvas.Dc(), R2_WHITE + 1), 0);
    EXPECT_EQ(GetROP2(canvas.Dc()), R2_XORPEN);
}

} // namespace
