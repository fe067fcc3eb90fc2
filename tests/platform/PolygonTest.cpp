/*
 * Checks which pixels polygon fills cover, under both fill modes, and that regions built from the
 * same points hold the same pixels. FillCanvas fills in black without a pen, so a picture shows
 * the fill alone. Small shapes are compared with written-out rows, larger ones pixel by pixel
 * between the bitmap and the region. The last test covers refused input and coordinates so large
 * that the number of row bands decides whether a region can be held.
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

// A white canvas that fills polygons in black with no pen.
class FillCanvas : public TestCanvas {
public:
    FillCanvas(int width, int height) : TestCanvas(width, height, 32) {
        ClearToWhite(*this);
        SelectObject(Dc(), GetStockObject(NULL_PEN));
        SelectObject(Dc(), GetStockObject(BLACK_BRUSH));
    }
    ~FillCanvas() {
        SelectObject(Dc(), GetStockObject(BLACK_PEN));
        SelectObject(Dc(), GetStockObject(WHITE_BRUSH));
    }
};

// A five-pointed star drawn in one stroke: its middle is inside twice.
const POINT kStar[] = {{10, 0}, {16, 18}, {0, 7}, {20, 7}, {4, 18}};

// An irregular polygon of many vertices that crosses itself, from a fixed sequence.
std::vector<POINT> Scribble(int count, int width, int height) {
    std::vector<POINT> points;
    // The sequence restarts here on each call, so for equal sizes the 7-point scribble is the
    // start of the 40-point one. The seed must not be 0, because shifts and XOR would keep it 0.
    std::uint32_t state = 2463534242u;
    for (int i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Coordinates run from -4 to 3 beyond the size, so some vertices may fall outside the
        // canvas. For 60 by 45 the first state is 723471715: modulo 68 it gives 63, so x is 59,
        // and shifted right by 12 and taken modulo 53 it gives 32, so y is 28.
        points.push_back(
            POINT{static_cast<LONG>(state % static_cast<std::uint32_t>(width + 8)) - 4,
                  static_cast<LONG>((state >> 12) % static_cast<std::uint32_t>(height + 8)) - 4});
    }
    return points;
}

TEST(PolygonTest, ARectangleCoversItsCornersLeftAndTopButNotRightAndBottom) {
    FillCanvas canvas(9, 7);
    const POINT box[] = {{2, 1}, {7, 1}, {7, 5}, {2, 5}};
    EXPECT_TRUE(Polygon(canvas.Dc(), box, 4));
    EXPECT_EQ(BlackOnWhite(canvas), (Rows{".........", "..#####..", "..#####..", "..#####..", "..#####..",
                                          ".........", "........."}));

    ClearToWhite(canvas);
    SelectObject(canvas.Dc(), GetStockObject(WHITE_PEN));
    EXPECT_TRUE(Polygon(canvas.Dc(), box, 4));
    // The white outline runs along columns 2 and 7 and rows 1 and 5. It takes the fill's left
    // column and top row, leaving columns 3 to 6 of rows 2 to 4.
    EXPECT_EQ(Picture(canvas, 0xFFFFFF, {{0, 'o'}}), (Rows{".........", ".........", "...oooo..", "...oooo..",
                                                           "...oooo..", ".........", "........."}))
        << "the pen's outline runs over every edge, right and bottom too";
}

TEST(PolygonTest, ATriangleFollowsItsSlantedEdge) {
    FillCanvas canvas(9, 9);
    const POINT triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    EXPECT_TRUE(Polygon(canvas.Dc(), triangle, 3));
    // The slanted edge crosses row y at x = 8 - y and that pixel is left out, so the rows shrink
    // from 8 pixels to none.
    EXPECT_EQ(BlackOnWhite(canvas), (Rows{"########.", "#######..", "######...", "#####....", "####.....",
                                          "###......", "##.......", "#........", "........."}));
}

TEST(PolygonTest, EvenOddLeavesTheStarsMiddleOutAndWindingFillsIt) {
    FillCanvas canvas(21, 19);
    EXPECT_EQ(GetPolyFillMode(canvas.Dc()), ALTERNATE);
    EXPECT_TRUE(Polygon(canvas.Dc(), kStar, 5));
    const Rows evenOdd = BlackOnWhite(canvas);
    EXPECT_EQ(evenOdd[10][10], '.');
    EXPECT_EQ(evenOdd[3][10], '#');
    EXPECT_EQ(evenOdd[7][1], '#');

    ClearToWhite(canvas);
    EXPECT_EQ(SetPolyFillMode(canvas.Dc(), WINDING), ALTERNATE);
    EXPECT_TRUE(Polygon(canvas.Dc(), kStar, 5));
    const Rows winding = BlackOnWhite(canvas);
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 21; ++x) {
            // Winding may only add pixels: a point crossed an odd number of times cannot have a
            // winding number of 0.
            if (evenOdd[y][x] == '#') {
                ASSERT_EQ(winding[y][x], '#') << x << "," << y;
            }
        }
    }
    EXPECT_EQ(winding[10][10], '#');
    // An unknown mode returns 0 and leaves the current one in place.
    EXPECT_EQ(SetPolyFillMode(canvas.Dc(), 3), 0);
    EXPECT_EQ(GetPolyFillMode(canvas.Dc()), WINDING);
}

TEST(PolygonTest, PolyPolygonFillsItsPolygonsTogether) {
    FillCanvas canvas(8, 6);
    const POINT squares[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}, {2, 2}, {7, 2}, {7, 6}, {2, 6}};
    const INT counts[] = {4, 4};
    EXPECT_TRUE(PolyPolygon(canvas.Dc(), squares, counts, 2));
    EXPECT_EQ(BlackOnWhite(canvas),
              (Rows{"#####...", "#####...", "##...##.", "##...##.", "..#####.", "..#####."}));

    ClearToWhite(canvas);
    SetPolyFillMode(canvas.Dc(), WINDING);
    // Both squares run the same way round, so their overlap, columns 2 to 4 of rows 2 and 3, has
    // winding number 2 and is filled. Even-odd counted two crossings there and left it out.
    EXPECT_TRUE(PolyPolygon(canvas.Dc(), squares, counts, 2));
    EXPECT_EQ(BlackOnWhite(canvas),
              (Rows{"#####...", "#####...", "#######.", "#######.", "..#####.", "..#####."}));

    const INT tooFew[] = {4, 1};
    EXPECT_FALSE(PolyPolygon(canvas.Dc(), squares, tooFew, 2));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(Polygon(canvas.Dc(), nullptr, 3));
}

// Regions come from the same scan conversion as the fills, so they agree pixel for pixel.
TEST(PolygonRegionTest, HoldsExactlyThePixelsPolygonFills) {
    const std::vector<POINT> shapes[] = {std::vector<POINT>(std::begin(kStar), std::end(kStar)),
                                         Scribble(40, 60, 45), Scribble(7, 60, 45)};
    for (const std::vector<POINT>& points : shapes) {
        for (int mode : {ALTERNATE, WINDING}) {
            SCOPED_TRACE(std::to_string(points.size()) + " points, mode " + std::to_string(mode));
            FillCanvas canvas(60, 45);
            SetPolyFillMode(canvas.Dc(), mode);
            Polygon(canvas.Dc(), points.data(), static_cast<int>(points.size()));
            Owned<HRGN> region(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), mode));
            ASSERT_NE(region.Get(), nullptr);
            for (int y = 0; y < 45; ++y)
                for (int x = 0; x < 60; ++x)
                    ASSERT_EQ(PtInRegion(region.Get(), x, y) != FALSE, canvas.Pixels().GetColor(x, y) == 0)
                        << x << "," << y;
        }
    }
}

TEST(PolygonRegionTest, PolyPolygonAndEllipseRegionsMatchTheirShapes) {
    const POINT squares[] = {{0, 0}, {5, 0}, {5, 4}, {0, 4}, {2, 2}, {7, 2}, {7, 6}, {2, 6}};
    const INT counts[] = {4, 4};
    Owned<HRGN> evenOdd(CreatePolyPolygonRgn(squares, counts, 2, ALTERNATE));
    Owned<HRGN> expected(CreateRectRgn(0, 0, 5, 4));
    Owned<HRGN> second(CreateRectRgn(2, 2, 7, 6));
    // XOR of the two rectangles is even-odd by construction: what lies in both drops out.
    CombineRgn(expected.Get(), expected.Get(), second.Get(), RGN_XOR);
    EXPECT_TRUE(EqualRgn(evenOdd.Get(), expected.Get()));

    TestCanvas canvas(30, 20, 32);
    ClearToWhite(canvas);
    SelectObject(canvas.Dc(), GetStockObject(BLACK_BRUSH));
    Ellipse(canvas.Dc(), 3, 2, 27, 17);
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    // The corners are given in reverse order and must still yield the ellipse drawn above.
    Owned<HRGN> ellipse(CreateEllipticRgn(27, 17, 3, 2));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(PtInRegion(ellipse.Get(), x, y) != FALSE, canvas.Pixels().GetColor(x, y) == 0)
                << x << "," << y;
}

TEST(PolygonRegionTest, RefusesBadInputAndShapesTooBigToHold) {
    const POINT line[] = {{0, 0}, {5, 5}};
    EXPECT_EQ(CreatePolygonRgn(line, 1, ALTERNATE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreatePolygonRgn(line, 2, 7), nullptr);
    EXPECT_EQ(CreatePolygonRgn(nullptr, 2, ALTERNATE), nullptr);
    // Two points are accepted but enclose nothing, so the region exists and is empty.
    Owned<HRGN> flat(CreatePolygonRgn(line, 2, ALTERNATE));
    RECT box;
    EXPECT_EQ(GetRgnBox(flat.Get(), &box), NULLREGION);

    // The sides are vertical, so 200 million rows still form one rectangle.
    const POINT tall[] = {{-5, -100000000}, {5, -100000000}, {5, 100000000}, {-5, 100000000}};
    Owned<HRGN> column(CreatePolygonRgn(tall, 4, WINDING));
    EXPECT_EQ(GetRgnBox(column.Get(), &box), SIMPLEREGION);
    EXPECT_EQ(box.top, -100000000);
    EXPECT_EQ(box.right, 5);

    // The slanted side moves 7 columns over 200 million rows, so rows of equal width merge into a
    // handful of bands.
    const POINT sliver[] = {{0, -100000000}, {7, 100000000}, {0, 100000000}};
    Owned<HRGN> slanted(CreatePolygonRgn(sliver, 3, WINDING));
    EXPECT_EQ(GetRgnBox(slanted.Get(), &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 7);

    // Here the side moves one column every two rows, which would need about 100 million bands, and
    // the call fails instead.
    const POINT wedge[] = {{0, -100000000}, {100000000, 100000000}, {0, 100000000}};
    EXPECT_EQ(CreatePolygonRgn(wedge, 3, WINDING), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

} // namespace
