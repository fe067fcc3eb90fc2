/*
 * Draws through device contexts over small in-memory bitmaps and checks what reaches the pixels,
 * along with what the query calls report. ExpectPaintedWhere ties the clipping tests together: it
 * floods the canvas through its DC and compares every pixel with a predicate, so a clip is judged
 * by its effect and not just by its bounding box. The remaining tests compute device positions by
 * hand and read the raw pixel there, or change attributes and read them back. Screen format is
 * process-wide state, so the test that alters it also puts it back.
 */
#include "SameRect.h"
#include "TestCanvas.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/ScreenFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

bool IsWhite(const TestCanvas& canvas, int x, int y) {
    return canvas.Pixels().GetColor(x, y) == RGB(255, 255, 255);
}

// Paints everything white and checks that exactly the pixels `inside` names turned white.
void ExpectPaintedWhere(const TestCanvas& canvas, const std::function<bool(int x, int y)>& inside) {
    // Clearing to black first matters because the helper is called repeatedly on one canvas; white
    // left by an earlier call would otherwise count as painted.
    canvas.Fill(0);
    // Spans -100 to 200 in both directions, far past these small canvases, so the clip alone
    // decides which pixels change.
    ASSERT_TRUE(PatBlt(canvas.Dc(), -100, -100, 300, 300, WHITENESS));
    for (int y = 0; y < canvas.Pixels().Height(); ++y)
        for (int x = 0; x < canvas.Pixels().Width(); ++x)
            ASSERT_EQ(IsWhite(canvas, x, y), inside(x, y)) << "at " << x << "," << y;
}

// Half-open like the platform's rectangles: with RECT{2, 3, 6, 8}, x = 5 is inside and x = 6 is
// not.
bool In(int x, int y, const RECT& rect) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

TEST(ClipTest, IntersectedRectangleLimitsDrawingAndIsReportedInLogicalUnits) {
    TestCanvas canvas(10, 10, 32);
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 2, 3, 6, 8), SIMPLEREGION);
    ExpectPaintedWhere(canvas, [](int x, int y) { return In(x, y, RECT{2, 3, 6, 8}); });

    RECT box;
    EXPECT_EQ(GetClipBox(canvas.Dc(), &box), SIMPLEREGION);
    EXPECT_TRUE(SameRect(box, RECT{2, 3, 6, 8}));
    // The clip stays at its device position when the origin moves, so its logical box shifts the
    // other way: device (2,3)-(6,8) less the origin (1,1) is (1,2)-(5,7).
    SetViewportOrgEx(canvas.Dc(), 1, 1, nullptr);
    GetClipBox(canvas.Dc(), &box);
    EXPECT_TRUE(SameRect(box, RECT{1, 2, 5, 7}));
    // Lies wholly outside the existing clip, and an empty intersection is reported as NULLREGION,
    // not as an error.
    EXPECT_EQ(IntersectClipRect(canvas.Dc(), 20, 20, 30, 30), NULLREGION);
}

TEST(ClipTest, ExcludedRectangleLeavesAHole) {
    TestCanvas canvas(10, 10, 32);
    const RECT hole{3, 3, 6, 5};
    EXPECT_EQ(ExcludeClipRect(canvas.Dc(), hole.left, hole.top, hole.right, hole.bottom), COMPLEXREGION);
    ExpectPaintedWhere(canvas, [&](int x, int y) { return !In(x, y, hole); });

    RECT box;
    EXPECT_EQ(GetClipBox(canvas.Dc(), &box), COMPLEXREGION);
    // The hole is strictly inside the bitmap, so the bounding box is still the full 10 x 10.
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(PtVisible(canvas.Dc(), 4, 4));
    // Row 5 is the hole's excluded bottom edge, hence visible, while row 4 is the last hidden one.
    EXPECT_TRUE(PtVisible(canvas.Dc(), 4, 5));
    EXPECT_FALSE(RectVisible(canvas.Dc(), &hole));
    // Covers two pixels, (5,4) in the hole and (6,4) beside it. One visible pixel is enough for
    // RectVisible.
    const RECT overlapping{5, 4, 7, 5};
    EXPECT_TRUE(RectVisible(canvas.Dc(), &overlapping));
    EXPECT_EQ(GetPixel(canvas.Dc(), 4, 4), CLR_INVALID);
    // A clipped SetPixel reports CLR_INVALID and must write nothing: the raw pixel still holds the
    // 0 from the Fill in ExpectPaintedWhere.
    EXPECT_EQ(SetPixel(canvas.Dc(), 4, 4, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(canvas.Raw(4, 4), 0u);
}

TEST(ClipTest, CombinedRegionsClipPixelForPixel) {
    TestCanvas canvas(16, 12, 32);
    const RECT a{1, 1, 8, 6};
    const RECT b{5, 3, 14, 10};
    const RECT c{3, 2, 11, 8};
    const RECT d{0, 4, 16, 12};
    HRGN region = CreateRectRgnIndirect(&a);
    HRGN second = CreateRectRgnIndirect(&b);
    HRGN third = CreateRectRgnIndirect(&c);
    // Builds (a or b) xor c in place; the destination may also be a source of CombineRgn.
    CombineRgn(region, region, second, RGN_OR);
    EXPECT_EQ(CombineRgn(region, region, third, RGN_XOR), COMPLEXREGION);

    EXPECT_EQ(SelectClipRgn(canvas.Dc(), region), COMPLEXREGION);
    // Comparing two bools with != is the exclusive or. Pixel (5,3) is in a, b and c, so it drops
    // out; (8,2) is in c alone, so it stays.
    const auto inRegion = [&](int x, int y) { return (In(x, y, a) || In(x, y, b)) != In(x, y, c); };
    ExpectPaintedWhere(canvas, inRegion);

    // SelectClipRgn takes a copy of the region. Moving and then deleting the caller's region must
    // therefore leave the DC's clip as it was, which the repeated painting proves.
    OffsetRgn(region, 3, 3);
    DeleteObject(region);
    ExpectPaintedWhere(canvas, inRegion);

    HRGN lower = CreateRectRgnIndirect(&d);
    EXPECT_EQ(ExtSelectClipRgn(canvas.Dc(), lower, RGN_AND), COMPLEXREGION);
    ExpectPaintedWhere(canvas, [&](int x, int y) { return inRegion(x, y) && In(x, y, d); });
    // The clip was just cut down to the part inside `lower`, so taking `lower` away leaves
    // nothing.
    EXPECT_EQ(ExtSelectClipRgn(canvas.Dc(), lower, RGN_DIFF), NULLREGION);
    // A null region has a meaning only when it replaces the clip; combined with RGN_AND it is an
    // error.
    EXPECT_EQ(ExtSelectClipRgn(canvas.Dc(), nullptr, RGN_AND), ERROR);

    // Null here removes the application's clip altogether, and the whole bitmap can be painted
    // again.
    EXPECT_EQ(SelectClipRgn(canvas.Dc(), nullptr), SIMPLEREGION);
    ExpectPaintedWhere(canvas, [](int, int) { return true; });
    for (HRGN used : {lower, second, third})
        DeleteObject(used);
}

TEST(ClipTest, ClipRegionIsLimitedToTheBitmap) {
    TestCanvas canvas(8, 8, 32);
    HRGN large = CreateRectRgn(-50, -50, 50, 4);
    // For a region SelectObject returns the resulting complexity in place of a previous object,
    // hence the cast of SIMPLEREGION to a handle type.
    EXPECT_EQ(SelectObject(canvas.Dc(), large), reinterpret_cast<HGDIOBJ>(SIMPLEREGION));
    RECT box;
    GetClipBox(canvas.Dc(), &box);
    // The region runs from -50 to 50 across and to 4 down; cut to the 8 x 8 bitmap, that leaves
    // (0,0)-(8,4).
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 8, 4}));
    DeleteObject(large);
}

TEST(OriginTest, LogicalCoordinatesMapThroughWindowAndViewportOrigins) {
    TestCanvas canvas(10, 10, 32);
    // Starts at -1 so that the 0 expected below shows the call really wrote the old origin.
    POINT previous{-1, -1};
    EXPECT_TRUE(SetWindowOrgEx(canvas.Dc(), 5, 4, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(SetViewportOrgEx(canvas.Dc(), 2, 1, nullptr));
    EXPECT_TRUE(OffsetViewportOrgEx(canvas.Dc(), 1, 1, &previous));
    EXPECT_EQ(previous.x, 2);
    EXPECT_EQ(previous.y, 1);

    // Device = logical - window origin + viewport origin. The viewport is now (2,1) + (1,1) =
    // (3,2), so x is 5 - 5 + 3 = 3 and y is 4 - 4 + 2 = 2.
    EXPECT_EQ(SetPixel(canvas.Dc(), 5, 4, RGB(255, 0, 0)), RGB(255, 0, 0));
    // The raw pixel keeps red in bits 16 to 23, whereas a COLORREF keeps it in the lowest byte.
    EXPECT_EQ(canvas.Raw(3, 2), 0x00FF0000u) << "logical (5,4) is device (3,2)";
    // The second point maps to a negative place, 0 - 5 + 3 = -2 and 0 - 4 + 2 = -2: conversion
    // does not clamp to the bitmap.
    POINT points[] = {{5, 4}, {0, 0}};
    LPtoDP(canvas.Dc(), points, 2);
    EXPECT_EQ(points[0].x, 3);
    EXPECT_EQ(points[1].y, -2);
    DPtoLP(canvas.Dc(), points, 2);
    EXPECT_EQ(points[1].x, 0);

    // Clip rectangles are logical, clip regions device units.
    IntersectClipRect(canvas.Dc(), 5, 4, 7, 6);
    RECT box;
    GetClipBox(canvas.Dc(), &box);
    EXPECT_TRUE(SameRect(box, RECT{5, 4, 7, 6}));
    // In device units, the region ends before column 4. Logical (5,4) is device (3,2) and inside;
    // logical (6,5) is device (4,3) and just outside.
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    SelectClipRgn(canvas.Dc(), region);
    EXPECT_TRUE(PtVisible(canvas.Dc(), 5, 4));
    EXPECT_FALSE(PtVisible(canvas.Dc(), 6, 5));
    DeleteObject(region);
}

TEST(OriginTest, BlitsMapBothRectanglesThroughTheirOwnDCs) {
    TestCanvas source(4, 4, 32);
    source.SetRaw(2, 3, 0x42);
    TestCanvas destination(4, 4, 32);
    SetWindowOrgEx(source.Dc(), 2, 2, nullptr);
    SetViewportOrgEx(destination.Dc(), 1, 0, nullptr);
    // Source (4,5) less its window origin (2,2) is pixel (2,3), where 0x42 was put. Destination
    // (0,0) plus its viewport origin (1,0) is pixel (1,0).
    ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 1, 1, source.Dc(), 4, 5, SRCCOPY));
    EXPECT_EQ(destination.Raw(1, 0), 0x42u);
}

TEST(SavedStateTest, RestoresEverythingSavedByNumberOrCountingBack) {
    TestCanvas canvas(6, 6, 32);
    HBITMAP other = CreateBitmap(6, 6, 1, 32, nullptr);
    const TestBrush brush(RGB(1, 2, 3));
    const HDC dc = canvas.Dc();

    // SaveDC returns the depth of the stack, which RestoreDC later accepts as a number.
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(9, 9, 9));
    SetBkMode(dc, TRANSPARENT);
    SetViewportOrgEx(dc, 3, 3, nullptr);
    IntersectClipRect(dc, 0, 0, 1, 1);
    SelectObject(dc, brush.Get());
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(7, 7, 7));
    SelectObject(dc, other);
    SetROP2(dc, R2_XORPEN);

    // Goes back one save, to level 2. Changes made between the two saves survive, while the later
    // text colour, bitmap and drawing mode are undone.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), canvas.Bitmap());
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush.Get());
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The viewport origin (3,3) comes back together with the clip, so device pixel (3,3) again
    // reads as logical (0,0)-(1,1).
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 1, 1}));
    EXPECT_TRUE(DeleteObject(other)) << "the bitmap selected after the save is released by the restore";

    // Restoring level 2 also removed it from the stack, so the next save gets the number 2 again.
    EXPECT_EQ(SaveDC(dc), 2);
    EXPECT_TRUE(RestoreDC(dc, 1)) << "restoring the first state drops the later ones";
    // The stack is empty by now, so neither a number nor a count back finds a state, and the DC
    // keeps its values.
    EXPECT_FALSE(RestoreDC(dc, 1));
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 6, 6}));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

TEST(AttributeTest, SettersReturnThePreviousValueAndRefuseInvalidOnes) {
    TestCanvas canvas(1, 1, 32);
    const HDC dc = canvas.Dc();
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetROP2(dc, R2_NOT), R2_COPYPEN);
    // Drawing modes run from 1 to 16, so 17 is the first value past the range. A refused call
    // returns 0 and leaves R2_NOT in place.
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(GetROP2(dc), R2_NOT);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 2), 0);
    POINT origin;
    EXPECT_TRUE(SetBrushOrgEx(dc, 3, 4, nullptr));
    EXPECT_TRUE(GetBrushOrgEx(dc, &origin));
    EXPECT_EQ(origin.y, 4);
}

TEST(DeviceCapsTest, ReportTheScreenFormat) {
    TestCanvas canvas(1, 1, 32);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), LOGPIXELSY), 96);
    EXPECT_TRUE(GetDeviceCaps(canvas.Dc(), RASTERCAPS) & RC_STRETCHBLT);

    // Capabilities are looked up when asked for: this DC was made before the change and still
    // reports 16 bits and 800 pixels afterwards.
    EXPECT_TRUE(gdi::SetScreenFormat({800, 600, 16}));
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(canvas.Dc(), HORZRES), 800);
    EXPECT_FALSE(gdi::SetScreenFormat({800, 600, 8}));
    EXPECT_FALSE(gdi::SetScreenFormat({0, 600, 32}));
    // Puts the default format back, since the setting outlives this test's canvas and later tests
    // depend on it.
    EXPECT_TRUE(gdi::SetScreenFormat(gdi::ScreenFormat{}));
    EXPECT_EQ(GetDeviceCaps(nullptr, BITSPIXEL), 0);
}

// How the window system hands out DCs: a device origin inside a larger bitmap and a visible region.
TEST(DisplayDcTest, DrawsAtItsOriginInsideItsVisibleRegion) {
    TestCanvas backing(20, 16, 32);
    const auto bitmap = gdi::Find<gdi::BitmapObject>(backing.Bitmap());
    // A 10 x 8 area with a 2 x 2 hole, given relative to the DC's origin and not to the bitmap.
    const gdi::Region visible =
        gdi::Region::Combine(gdi::Region(RECT{0, 0, 10, 8}), gdi::Region(RECT{2, 2, 4, 4}), RGN_DIFF);
    const HDC dc = gdi::Register<HDC>(gdi::DeviceContext::CreateDisplay(bitmap, POINT{5, 4}, visible));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);

    backing.Fill(0);
    // Backing pixel (x,y) is DC pixel (x - 5, y - 4): (7,6) becomes (2,2), which is in the hole
    // and must stay black.
    ASSERT_TRUE(PatBlt(dc, -50, -50, 100, 100, WHITENESS));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(IsWhite(backing, x, y), visible.Contains(x - 5, y - 4)) << x << "," << y;

    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_TRUE(SameRect(box, RECT{0, 0, 10, 8}));
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0, 0, 255)), RGB(0, 0, 255));
    EXPECT_EQ(backing.Raw(5, 4), 0x000000FFu);
    HBITMAP other = CreateBitmap(2, 2, 1, 32, nullptr);
    EXPECT_EQ(SelectObject(dc, other), nullptr) << "no bitmap goes into a display DC";
    HBITMAP compatible = CreateCompatibleBitmap(dc, 2, 2);
    BITMAP description;
    GetObject(compatible, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_TRUE(DeleteDC(dc));
    DeleteObject(compatible);
    DeleteObject(other);
}

} // namespace
