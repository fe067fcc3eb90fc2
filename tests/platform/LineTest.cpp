/*
 * Draws lines, polylines and pens into small in-memory canvases and compares the result pixel by
 * pixel. Thin lines are read back as sets of black pixels and checked against a reference worked
 * out in floating point, or against pictures written as strings in which # is black and a dot is
 * background. The later tests cover dash patterns and wide pens. Inverting pens are used where a
 * pixel painted twice has to show, since the second painting undoes the first.
 */
#include "PixelPicture.h"
#include "TestCanvas.h"

#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Collects canvas coordinates of exactly black pixels. A set has no drawing order and no
// duplicates, so two lines compare equal when they cover the same pixels, whatever their
// direction.
Pixels BlackPixels(const TestCanvas& canvas) {
    Pixels pixels;
    for (int y = 0; y < canvas.Pixels().Height(); ++y)
        for (int x = 0; x < canvas.Pixels().Width(); ++x)
            if (canvas.Pixels().GetColor(x, y) == RGB(0, 0, 0))
                pixels.emplace(x, y);
    return pixels;
}

// The documented rule, from the exact line: one pixel per step along the major axis, the end
// excluded, the minor coordinate rounded to the nearest pixel with halves to the smaller one.
Pixels ReferenceLine(POINT from, POINT to) {
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    // Two equal points give 0 steps; the loop then never runs, so the division by steps cannot
    // meet a zero and the result is an empty set.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    Pixels pixels;
    for (int i = 0; i < steps; ++i) {
        const double along = static_cast<double>(i) / steps;
        const double exactX = from.x + dx * along;
        const double exactY = from.y + dy * along;
        // ceil(v - 0.5) sends halves down: 0.5 gives 0, 1.5 gives 1 and -0.5 gives -1. lround
        // would send them away from zero, so it serves only for the major coordinate, which is a
        // whole number but for floating-point error.
        const auto nearest = [](double value) { return static_cast<int>(std::ceil(value - 0.5)); };
        pixels.emplace(xMajor ? static_cast<int>(std::lround(exactX)) : nearest(exactX),
                       xMajor ? nearest(exactY) : static_cast<int>(std::lround(exactY)));
    }
    return pixels;
}

// Clears the canvas first, so each call returns only its own line. The checks are EXPECT because a
// fatal ASSERT cannot stand in a function that returns a value.
Pixels DrawLine(const TestCanvas& canvas, POINT from, POINT to) {
    ClearToWhite(canvas);
    EXPECT_TRUE(MoveToEx(canvas.Dc(), from.x, from.y, nullptr));
    EXPECT_TRUE(LineTo(canvas.Dc(), to.x, to.y));
    return BlackPixels(canvas);
}

// Ends around a centre in every octant, on the axes and diagonals, and with exact halves on the
// minor axis (4, 1 at its middle step; 6, 3 and 3, -6 at every other step).
const POINT kEnds[] = {{7, 3},   {3, 7},  {-3, 7},  {-7, 3}, {-7, -3}, {-3, -7}, {3, -7},
                       {7, -3},  {9, 0},  {0, 9},   {-9, 0}, {0, -9},  {6, 6},   {-6, 6},
                       {-6, -6}, {6, -6}, {4, 1},   {-4, 1}, {4, -1},  {-4, -1}, {1, 4},
                       {-1, 4},  {1, -4}, {-1, -4}, {6, 3},  {3, -6},  {-9, 5},  {9, -8}};

// The reach of the ends is at most 9 around the centre 10, so coordinates stay within 1 to 19 and
// the canvas border never cuts a line. Size, start and end are also checked on their own, so that
// a mistake in the reference could not hide them.
TEST(LineTest, FollowsTheExactLineInEveryDirectionWithoutItsEndPixel) {
    TestCanvas canvas(21, 21, 32);
    const POINT centre{10, 10};
    for (const POINT& end : kEnds) {
        const POINT to{centre.x + end.x, centre.y + end.y};
        SCOPED_TRACE(std::to_string(end.x) + "," + std::to_string(end.y));
        const Pixels drawn = DrawLine(canvas, centre, to);
        EXPECT_EQ(drawn, ReferenceLine(centre, to));
        EXPECT_EQ(drawn.size(), static_cast<size_t>(std::max(std::abs(end.x), std::abs(end.y))));
        EXPECT_TRUE(drawn.count({centre.x, centre.y}));
        EXPECT_FALSE(drawn.count({to.x, to.y}));

        // Drawn the other way, the same pixels but for the two ends.
        Pixels reversed = DrawLine(canvas, to, centre);
        // The reversed line paints its own start, which was the excluded end before, and leaves
        // out the centre. Swapping those two pixels must give the same set, which holds only if
        // halves are rounded by coordinate and not by drawing direction.
        reversed.erase({to.x, to.y});
        reversed.emplace(centre.x, centre.y);
        EXPECT_EQ(reversed, drawn);
    }
}

// From (0, 0) to (4, 1) the exact y values are 0, 0.25, 0.5 and 0.75. The half at x = 2 goes to
// row 0 in both directions, so only the end pixels differ between the two pictures.
TEST(LineTest, HalvesGoToTheSmallerCoordinate) {
    TestCanvas canvas(5, 2, 32);
    DrawLine(canvas, POINT{0, 0}, POINT{4, 1});
    EXPECT_EQ(BlackOnWhite(canvas), (std::vector<std::string>{"###..", "...#."}));
    DrawLine(canvas, POINT{4, 1}, POINT{0, 0});
    EXPECT_EQ(BlackOnWhite(canvas), (std::vector<std::string>{".##..", "...##"}));
}

// A clipped line has to show the very pixels of the full one. Starting afresh from the point where
// the line enters the clip would round differently and shift some of them.
TEST(LineTest, ClippingKeepsThePixelsOfTheWholeLine) {
    TestCanvas canvas(21, 21, 32);
    // The first and third clip leave out the line's start at (10, 10), the second cuts just right
    // of the centre column, and the last is that one pixel alone.
    const RECT clips[] = {{12, 11, 15, 16}, {0, 0, 11, 21}, {4, 4, 17, 9}, {10, 10, 11, 11}};
    const POINT centre{10, 10};
    for (const POINT& end : kEnds) {
        const POINT to{centre.x + end.x, centre.y + end.y};
        const Pixels whole = DrawLine(canvas, centre, to);
        for (const RECT& clip : clips) {
            SCOPED_TRACE(std::to_string(end.x) + "," + std::to_string(end.y) + " in " +
                         std::to_string(clip.left) + "," + std::to_string(clip.top));
            // IntersectClipRect can only shrink the clip. Without saving and restoring, the second
            // rectangle would meet the first, which starts at x = 12, and leave nothing to draw
            // in.
            SaveDC(canvas.Dc());
            IntersectClipRect(canvas.Dc(), clip.left, clip.top, clip.right, clip.bottom);
            // The full line is still on the canvas at this point, so the comparison needs
            // ClearToWhite, called in DrawLine, to wipe the pixels outside the clip as well.
            const Pixels clipped = DrawLine(canvas, centre, to);
            RestoreDC(canvas.Dc(), -1);
            Pixels expected;
            for (const auto& [x, y] : whole)
                if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
                    expected.emplace(x, y);
            EXPECT_EQ(clipped, expected);
        }
    }
}

TEST(LineTest, ALineToItsOwnStartDrawsNothingAndTheCurrentPositionMoves) {
    TestCanvas canvas(4, 4, 32);
    ClearToWhite(canvas);
    // Starts at -1 so that the 0 read back must have been written by the call; a new canvas has
    // its current position at the origin.
    POINT previous{-1, -1};
    EXPECT_TRUE(MoveToEx(canvas.Dc(), 2, 2, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    EXPECT_TRUE(LineTo(canvas.Dc(), 2, 2));
    EXPECT_TRUE(BlackPixels(canvas).empty());

    // The first line paints (2, 2) and (2, 1), the second goes on with (2, 0) and (1, 0). The last
    // end, (0, 0), stays white although the current position has moved there.
    EXPECT_TRUE(LineTo(canvas.Dc(), 2, 0));
    EXPECT_TRUE(LineTo(canvas.Dc(), 0, 0));
    MoveToEx(canvas.Dc(), 0, 0, &previous);
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    EXPECT_EQ(BlackOnWhite(canvas), (std::vector<std::string>{".##.", "..#.", "..#.", "...."}));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
}

TEST(LineTest, PolylinesPaintEachCornerOnceAndLeaveTheCurrentPosition) {
    TestCanvas canvas(6, 5, 24);
    ClearToWhite(canvas);
    // A white pen in XOR mode turns white to black and a second pass turns it back. A corner
    // painted by both of its sides would therefore show as a hole.
    SetROP2(canvas.Dc(), R2_XORPEN);
    Owned<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    SelectObject(canvas.Dc(), pen.Get());
    // Each side leaves out its end, which the next side paints as its start; the last end is the
    // first start. The sides add 3 + 2 + 3 + 2 = 10 pixels, just the outline.
    const POINT square[] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}};
    EXPECT_TRUE(Polyline(canvas.Dc(), square, 5));
    EXPECT_EQ(BlackOnWhite(canvas),
              (std::vector<std::string>{"......", ".####.", ".#..#.", ".####.", "......"}));
    POINT position;
    MoveToEx(canvas.Dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 0);

    // One point makes no line: the call is refused with an error code instead of succeeding with
    // nothing drawn.
    EXPECT_FALSE(Polyline(canvas.Dc(), square, 1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(Polyline(canvas.Dc(), nullptr, 2));
    // The stock pen goes back in before the test's own pen goes out of scope, since a pen should
    // not be deleted while a device context has it selected.
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
}

TEST(LineTest, PolylineToAndPolyPolylineDrawEveryRun) {
    TestCanvas canvas(6, 4, 32);
    ClearToWhite(canvas);
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    // PolylineTo starts from the current position, so two points make two lines, (0, 0) to (3, 0)
    // to (3, 3), and the position ends on the last point.
    const POINT run[] = {{3, 0}, {3, 3}};
    EXPECT_TRUE(PolylineTo(canvas.Dc(), run, 2));
    // Two runs of two points each, with no line between them. The first runs one past the bottom
    // row, so all 4 rows of column 5 are painted. The position read afterwards is still (3, 3), as
    // PolyPolyline does not move it.
    const POINT more[] = {{5, 0}, {5, 4}, {0, 3}, {2, 3}};
    const DWORD counts[] = {2, 2};
    EXPECT_TRUE(PolyPolyline(canvas.Dc(), more, counts, 2));
    POINT position;
    MoveToEx(canvas.Dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 3);
    EXPECT_EQ(position.y, 3);
    EXPECT_EQ(BlackOnWhite(canvas), (std::vector<std::string>{"####.#", "...#.#", "...#.#", "##...#"}));
}

TEST(LineTest, LinesGoThroughTheOriginsAndTheClip) {
    TestCanvas canvas(8, 4, 32);
    ClearToWhite(canvas);
    // A logical point is moved by viewport origin minus window origin: 3 - 1 = 2 across and 2 - 1
    // = 1 down. The line from -2 to 6 thus covers columns 0 to 7 of row 1, and the excluded
    // logical column 3 is the hole at column 5.
    SetViewportOrgEx(canvas.Dc(), 3, 2, nullptr);
    SetWindowOrgEx(canvas.Dc(), 1, 1, nullptr);
    ExcludeClipRect(canvas.Dc(), 3, 0, 4, 4);
    MoveToEx(canvas.Dc(), -2, 0, nullptr);
    LineTo(canvas.Dc(), 6, 0);
    EXPECT_EQ(BlackOnWhite(canvas),
              (std::vector<std::string>{"........", "#####.##", "........", "........"}));
}

// Each style's dashes and gaps along a straight line, with the gaps in the background colour.
TEST(PenStyleTest, DashPatternsAlongALine) {
    struct Case {
        UINT style;
        const char* opaque;
    };
    // Thirty pixels show one full period and the start of the next: the dash patterns repeat after
    // 24 pixels, for instance 18 on and 6 off, or 9, 6, 3, 6; the dots repeat after 6.
    const Case cases[] = {
        {PS_SOLID, "##############################"},      {PS_DOT, "###www###www###www###www###www"},
        {PS_DASH, "##################wwwwww######"},       {PS_DASHDOT, "#########wwwwww###wwwwww######"},
        {PS_DASHDOTDOT, "#########www###www###www######"}, {PS_INSIDEFRAME, "##############################"},
        {PS_NULL, ".............................."},
    };
    TestCanvas canvas(30, 1, 32);
    // Grey differs from both pen and background colour, so a gap painted white can be told from
    // one left untouched.
    const COLORREF grey = RGB(128, 128, 128);
    SetBkColor(canvas.Dc(), RGB(255, 255, 255));
    for (const Case& style : cases) {
        for (int mode : {OPAQUE, TRANSPARENT}) {
            SCOPED_TRACE(std::to_string(style.style) + (mode == OPAQUE ? " opaque" : " transparent"));
            canvas.Fill(canvas.Pixels().FromColor(grey));
            Owned<HPEN> pen(CreatePen(static_cast<int>(style.style), 1, RGB(0, 0, 0)));
            SelectObject(canvas.Dc(), pen.Get());
            SetBkMode(canvas.Dc(), mode);
            MoveToEx(canvas.Dc(), 0, 0, nullptr);
            LineTo(canvas.Dc(), 30, 0);
            std::string expected = style.opaque;
            // In transparent mode the gaps are not painted, so the same pattern is expected with
            // each w turned into untouched background.
            if (mode == TRANSPARENT)
                std::replace(expected.begin(), expected.end(), 'w', '.');
            EXPECT_EQ(Picture(canvas, canvas.Pixels().FromColor(grey), {{0, '#'}, {0xFFFFFF, 'w'}}),
                      std::vector<std::string>{expected});
            SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
        }
    }
}

TEST(PenStyleTest, ThePatternRunsOnAroundCornersAndRestartsWithEachCall) {
    TestCanvas canvas(6, 5, 32);
    ClearToWhite(canvas);
    Owned<HPEN> pen(CreatePen(PS_DOT, 0, RGB(0, 0, 0)));
    SelectObject(canvas.Dc(), pen.Get());
    SetBkMode(canvas.Dc(), TRANSPARENT);
    // The bent line has 9 pixels: 3 on along the top, 3 off across the corner, then 3 on down
    // column 4 from row 2. The two LineTo calls each begin with a dash; had the pattern run on,
    // (3, 2) to (3, 4) would be a gap.
    const POINT corner[] = {{0, 0}, {4, 0}, {4, 5}};
    Polyline(canvas.Dc(), corner, 3);
    MoveToEx(canvas.Dc(), 0, 2, nullptr);
    LineTo(canvas.Dc(), 3, 2);
    LineTo(canvas.Dc(), 3, 5);
    EXPECT_EQ(BlackOnWhite(canvas),
              (std::vector<std::string>{"###...", "......", "#####.", "...##.", "...##."}));
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
}

// With a width of 3 the band covers rows 3 to 5, and the caps reach one pixel past both ends,
// columns 1 to 11 for a line from 2 to 10.
TEST(WidePenTest, ABandOfThePensWidthWithRoundEnds) {
    TestCanvas canvas(13, 9, 32);
    ClearToWhite(canvas);
    Owned<HPEN> pen(CreatePen(PS_DASH, 3, RGB(0, 0, 0)));
    SelectObject(canvas.Dc(), pen.Get());
    MoveToEx(canvas.Dc(), 2, 4, nullptr);
    LineTo(canvas.Dc(), 10, 4);
    EXPECT_EQ(BlackOnWhite(canvas),
              (std::vector<std::string>{".............", ".............", ".............", ".###########.",
                                        ".###########.", ".###########.", ".............", ".............",
                                        "............."}))
        << "a styled wide pen draws solid, end points included";

    ClearToWhite(canvas);
    Owned<HPEN> wider(CreatePen(PS_SOLID, 7, RGB(0, 0, 0)));
    SelectObject(canvas.Dc(), wider.Get());
    // A wide pen marks even a line to its own start, unlike the one pixel pen: 7 pixels across
    // around (6, 4), columns 3 to 9 and rows 1 to 7.
    MoveToEx(canvas.Dc(), 6, 4, nullptr);
    LineTo(canvas.Dc(), 6, 4);
    EXPECT_EQ(BlackOnWhite(canvas),
              (std::vector<std::string>{".............", ".....###.....", "....#####....", "...#######...",
                                        "...#######...", "...#######...", "....#####....", ".....###.....",
                                        "............."}))
        << "a dot is the pen's round cap";
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
}

// Pieces of a wide line overlap at every joint; inverted, the line shows no pixel inverted twice.
TEST(WidePenTest, APolylinePaintsEachPixelOnce) {
    TestCanvas copied(40, 30, 24);
    TestCanvas mixed(40, 30, 24);
    // Besides the overlaps at the joints, the last piece crosses the first two, so places where
    // separate pieces meet are covered too.
    const POINT zigzag[] = {{3, 3}, {35, 8}, {6, 25}, {30, 27}, {20, 2}};
    for (const TestCanvas* canvas : {&copied, &mixed}) {
        ClearToWhite(*canvas);
        const bool inverting = canvas == &mixed;
        Owned<HPEN> pen(CreatePen(PS_SOLID, 5, inverting ? RGB(255, 255, 255) : RGB(0, 0, 0)));
        SelectObject(canvas->Dc(), pen.Get());
        SetROP2(canvas->Dc(), inverting ? R2_XORPEN : R2_COPYPEN);
        EXPECT_TRUE(Polyline(canvas->Dc(), zigzag, 5));
        SelectObject(canvas->Dc(), GetStockObject(BLACK_PEN));
    }
    // The copying pen shows which pixels belong to the line. The inverting one gives the same
    // black picture only if it touched each of them an odd number of times, so a pixel painted
    // twice would stand out as white.
    EXPECT_EQ(BlackOnWhite(mixed), BlackOnWhite(copied));
}

} // namespace
