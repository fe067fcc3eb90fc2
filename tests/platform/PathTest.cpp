/*
 * Tests that a GDI path records shapes without drawing them and then fills, strokes or becomes a
 * region as the direct calls would. A path runs from BeginPath through the drawing calls to
 * EndPath, and using it consumes it, so a second use fails. The table kPathCases pairs a recording
 * with the call that uses it and with the direct drawing it must match. Drawings are compared as
 * rows of characters taken from a PathCanvas.
 */
#include "PixelPicture.h"
#include "TestCanvas.h"

#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// A white canvas with a black pen and a grey brush; pictures show the pen as '#', the brush as 'o'.
class PathCanvas : public TestCanvas {
public:
    PathCanvas(int width, int height)
        : TestCanvas(width, height, 32), m_brush(CreateSolidBrush(RGB(9, 9, 9))) {
        ClearToWhite(*this);
        SelectObject(Dc(), m_brush.Get());
    }
    // The body runs before m_brush is destroyed, so the DC has already let go of the brush by
    // then.
    ~PathCanvas() { SelectObject(Dc(), GetStockObject(WHITE_BRUSH)); }

    // The brush colour has three equal bytes, so its raw value is 0x090909 whichever byte order
    // the pixels use.
    Rows Drawn() const { return Picture(*this, 0xFFFFFF, {{0x000000, '#'}, {0x090909, 'o'}}); }

private:
    Owned<HBRUSH> m_brush;
};

// The same scene drawn straight and through a path gives the same pixels.
struct PathCase {
    const char* name;
    std::function<void(HDC)> record;
    std::function<BOOL(HDC)> use;
    std::function<void(HDC)> direct;
};

const POINT kTriangle[] = {{2, 1}, {12, 3}, {4, 9}};

const PathCase kPathCases[] = {
    {"filled rectangle", [](HDC dc) { Rectangle(dc, 1, 2, 9, 8); }, FillPath,
     [](HDC dc) {
         // Without this, Rectangle would add its outline, which FillPath does not draw.
         SelectObject(dc, GetStockObject(NULL_PEN));
         Rectangle(dc, 1, 2, 9, 8);
     }},
    {"stroked rectangle", [](HDC dc) { Rectangle(dc, 1, 2, 9, 8); }, StrokePath,
     [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         Rectangle(dc, 1, 2, 9, 8);
     }},
    {"lines closed into a triangle",
     [](HDC dc) {
         MoveToEx(dc, 2, 1, nullptr);
         LineTo(dc, 12, 3);
         LineTo(dc, 4, 9);
         CloseFigure(dc);
     },
     StrokeAndFillPath, [](HDC dc) { Polygon(dc, kTriangle, 3); }},
    {"open polyline", [](HDC dc) { Polyline(dc, kTriangle, 3); }, StrokePath,
     [](HDC dc) { Polyline(dc, kTriangle, 3); }},
    {"wide polyline",
     [](HDC dc) {
         // This pen is deselected before EndPath, so its width cannot reach the stroke by itself;
         // the use step selects an equal pen around StrokePath.
         Owned<HPEN> pen(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
         SelectObject(dc, pen.Get());
         Polyline(dc, kTriangle, 3);
         SelectObject(dc, GetStockObject(BLACK_PEN));
     },
     [](HDC dc) {
         Owned<HPEN> pen(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
         SelectObject(dc, pen.Get());
         // The result is kept so that the pen can be deselected before it goes out of scope.
         const BOOL done = StrokePath(dc);
         SelectObject(dc, GetStockObject(BLACK_PEN));
         return done;
     },
     [](HDC dc) {
         Owned<HPEN> pen(CreatePen(PS_SOLID, 3, RGB(0, 0, 0)));
         SelectObject(dc, pen.Get());
         Polyline(dc, kTriangle, 3);
         SelectObject(dc, GetStockObject(BLACK_PEN));
     }},
};

TEST(PathTest, DrawsWhatTheShapeFunctionsDraw) {
    for (const PathCase& scene : kPathCases) {
        SCOPED_TRACE(scene.name);
        PathCanvas viaPath(14, 11);
        PathCanvas straight(14, 11);
        EXPECT_TRUE(BeginPath(viaPath.Dc()));
        scene.record(viaPath.Dc());
        EXPECT_EQ(viaPath.Drawn(), Rows(11, std::string(14, '.'))) << "recording draws nothing";
        EXPECT_TRUE(EndPath(viaPath.Dc()));
        EXPECT_TRUE(scene.use(viaPath.Dc()));
        scene.direct(straight.Dc());
        EXPECT_EQ(viaPath.Drawn(), straight.Drawn());
        EXPECT_FALSE(scene.use(viaPath.Dc())) << "the path is used up";
        // Some scenes leave NULL_PEN selected here, and the PathCanvas destructor puts back only
        // the brush.
        SelectObject(straight.Dc(), GetStockObject(BLACK_PEN));
    }
}

TEST(PathTest, KeepsTheDeviceCoordinatesItWasRecordedIn) {
    PathCanvas canvas(8, 6);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    SetViewportOrgEx(canvas.Dc(), 3, 2, nullptr);
    BeginPath(canvas.Dc());
    Rectangle(canvas.Dc(), 0, 0, 4, 3);
    EndPath(canvas.Dc());
    // Moving the origin back before the fill tells the two readings apart: device coordinates keep
    // the corner at (3,2), logical ones would put it at (0,0). The block is 3 by 2 pixels, as a 4
    // by 3 Rectangle without a pen gives.
    SetViewportOrgEx(canvas.Dc(), 0, 0, nullptr);
    EXPECT_TRUE(FillPath(canvas.Dc()));
    EXPECT_EQ(canvas.Drawn(), (Rows{"........", "........", "...ooo..", "...ooo..", "........", "........"}));
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
}

TEST(PathTest, BecomesTheRegionItsPolygonsMake) {
    const POINT star[] = {{10, 0}, {16, 18}, {0, 7}, {20, 7}, {4, 18}};
    for (int mode : {ALTERNATE, WINDING}) {
        SCOPED_TRACE(mode);
        // The canvas is much smaller than the star, so equality also shows that the region is not
        // cut to the bitmap.
        PathCanvas canvas(4, 4);
        SetPolyFillMode(canvas.Dc(), mode);
        BeginPath(canvas.Dc());
        Polygon(canvas.Dc(), star, 5);
        EndPath(canvas.Dc());
        Owned<HRGN> fromPath(PathToRegion(canvas.Dc()));
        Owned<HRGN> fromPolygon(CreatePolygonRgn(star, 5, mode));
        ASSERT_NE(fromPath.Get(), nullptr);
        EXPECT_TRUE(EqualRgn(fromPath.Get(), fromPolygon.Get()));
        EXPECT_EQ(PathToRegion(canvas.Dc()), nullptr);
    }
}

TEST(PathTest, FiguresCloseOpenAndRestartAsRecorded) {
    PathCanvas canvas(10, 6);
    BeginPath(canvas.Dc());
    EXPECT_FALSE(CloseFigure(canvas.Dc())) << "no figure yet";
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    LineTo(canvas.Dc(), 3, 0);
    LineTo(canvas.Dc(), 3, 3);
    EXPECT_TRUE(CloseFigure(canvas.Dc()));
    // CloseFigure adds the edge from (3,3) to (0,0) but leaves the current point at (3,3). This
    // line therefore paints columns 3 to 5 of row 3, its end point (6,3) being left out.
    LineTo(canvas.Dc(), 6, 3);
    MoveToEx(canvas.Dc(), 9, 0, nullptr);
    LineTo(canvas.Dc(), 9, 5);
    EndPath(canvas.Dc());
    EXPECT_TRUE(StrokePath(canvas.Dc()));
    EXPECT_EQ(canvas.Drawn(),
              (Rows{"####.....#", ".#.#.....#", "..##.....#", "...###...#", ".........#", ".........."}));
}

TEST(PathTest, NeedsAnEndedPathAndSurvivesSaveAndRestore) {
    PathCanvas canvas(6, 6);
    EXPECT_FALSE(FillPath(canvas.Dc()));
    EXPECT_FALSE(EndPath(canvas.Dc()));
    EXPECT_FALSE(CloseFigure(canvas.Dc()));

    BeginPath(canvas.Dc());
    Rectangle(canvas.Dc(), 0, 0, 3, 3);
    EXPECT_FALSE(StrokePath(canvas.Dc())) << "still recording";
    // SaveDC has to capture the half-recorded path: AbortPath drops the current one, EndPath then
    // fails, and RestoreDC brings the recording back so that it can be ended and stroked.
    const int saved = SaveDC(canvas.Dc());
    EXPECT_TRUE(AbortPath(canvas.Dc()));
    EXPECT_FALSE(EndPath(canvas.Dc()));
    RestoreDC(canvas.Dc(), saved);
    EXPECT_TRUE(EndPath(canvas.Dc()));
    EXPECT_TRUE(StrokePath(canvas.Dc()));
    EXPECT_EQ(canvas.Drawn(), (Rows{"###...", "#.#...", "###...", "......", "......", "......"}));

    BeginPath(canvas.Dc());
    Rectangle(canvas.Dc(), 3, 3, 6, 6);
    // Starting again discards the rectangle, so row 4 stays blank where it would have painted
    // columns 3 to 5. Using the empty path still succeeds.
    BeginPath(canvas.Dc());
    EndPath(canvas.Dc());
    EXPECT_TRUE(StrokeAndFillPath(canvas.Dc())) << "a new path drops the old one";
    EXPECT_EQ(canvas.Drawn()[4], "......");
    EXPECT_FALSE(BeginPath(nullptr));
}

TEST(PathTest, CurvesBecomeOutlinesInsideTheirBox) {
    PathCanvas canvas(16, 12);
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    BeginPath(canvas.Dc());
    Ellipse(canvas.Dc(), 1, 1, 15, 11);
    RoundRect(canvas.Dc(), 4, 4, 12, 8, 3, 3);
    EndPath(canvas.Dc());
    EXPECT_TRUE(FillPath(canvas.Dc()));
    const Rows drawn = canvas.Drawn();
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inBox = x >= 1 && x < 14 && y >= 1 && y < 10;
            // The hole is tested a little inside the rounded rectangle. Pixels along either curve
            // have no expectation, since their value depends on how the curve is split into lines.
            const bool inHole = x >= 5 && x < 10 && y >= 5 && y < 7;
            if (!inBox || inHole) {
                EXPECT_EQ(drawn[y][x], '.') << x << "," << y;
            }
        }
    }
    EXPECT_EQ(drawn[5][8], '.') << "the rounded rectangle is a hole by even-odd";
    EXPECT_EQ(drawn[2][8], 'o');
    EXPECT_EQ(drawn[1][1], '.') << "the ellipse leaves the box's corners";
    SelectObject(canvas.Dc(), GetStockObject(BLACK_PEN));
}

} // namespace
