/*
 * Exercises the CDC wrapper and its window variants: selecting objects, ownership of the DC,
 * coordinates, clipping, blits, text and painting in a window. Most drawing goes into a DrawingDC,
 * a memory DC with its own bitmap, whose Picture is compared with rows of characters. The last
 * test uses a real window and reads its pixels back through ScreenCapture. Selected objects are
 * shared state between a DC and its caller, so the tests hold on to what SelectObject returned and
 * put it back before their own objects are destroyed.
 */
#include "PixelPicture.h"
#include "WindowFixture.h"

#include "platform/framework/CDC.h"
#include "platform/framework/CPaintDC.h"
#include "platform/testing/ScreenCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::test::ScreenCapture;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory CDC drawing into a white 32-bit bitmap of its own.
class DrawingDC : public CDC {
public:
    // The bitmap must be selected before anything is drawn, as a new memory DC holds just a 1x1
    // monochrome one. It is created without initial bits, so it is painted white to give Picture a
    // known start.
    DrawingDC(int width, int height) {
        CreateCompatibleDC(nullptr);
        m_bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        m_previous = SelectObject(&m_bitmap);
        PatBlt(0, 0, width, height, WHITENESS);
    }
    // Runs before m_bitmap and the CDC base are destroyed, so the bitmap is out of the DC by the
    // time it is deleted.
    ~DrawingDC() override { SelectObject(m_previous); }

    // One character a pixel: '.' for white, the legend's character for its colour, '?' for others.
    std::vector<std::string> Picture(const std::vector<std::pair<COLORREF, char>>& legend) const {
        // The size comes from the bitmap, but GetPixel below takes logical coordinates and obeys
        // the clip region. Picture therefore shows the full bitmap only with default origins and
        // no clipping; clipped pixels would read as CLR_INVALID and show as '?'.
        BITMAP size{};
        m_bitmap.GetBitmap(&size);
        std::vector<std::string> rows;
        for (int y = 0; y < size.bmHeight; ++y) {
            std::string row;
            for (int x = 0; x < size.bmWidth; ++x)
                row += Character(GetPixel(x, y), legend);
            rows.push_back(row);
        }
        return rows;
    }

private:
    // White is tested first, so a legend entry for white is never reached; of two entries with the
    // same colour, the first wins.
    static char Character(COLORREF colour, const std::vector<std::pair<COLORREF, char>>& legend) {
        if (colour == kWhite)
            return '.';
        for (const auto& [named, character] : legend)
            if (named == colour)
                return character;
        return '?';
    }

    CBitmap m_bitmap;
    // What the DC held before m_bitmap, kept for the destructor to put back.
    CBitmap* m_previous = nullptr;
};

// A negative height asks for the height of the characters themselves, a positive one for the whole
// line cell. The other fields stay zero, which leaves them to the font mapper's defaults.
LOGFONT Arial(int height) {
    LOGFONT description{};
    description.lfHeight = height;
    std::strcpy(description.lfFaceName, "Arial");
    return description;
}

} // namespace

TEST(CDCTest, SelectObjectAnswersThePreviousObjectsAsTheirWrappers) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* firstBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(firstBitmap, nullptr);
    BITMAP description{};
    firstBitmap->GetBitmap(&description);
    EXPECT_EQ(description.bmBitsPixel, 1) << "a new memory DC holds the 1x1 monochrome bitmap";
    EXPECT_EQ(dc.GetCurrentBitmap(), &bitmap);

    CPen pen(PS_SOLID, 1, kRed);
    CPen* firstPen = dc.SelectObject(&pen);
    ASSERT_NE(firstPen, nullptr);
    EXPECT_EQ(firstPen->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    // Answers the address of the test's own pen: a handle with a wrapper attached is reported as
    // that wrapper, not as a new temporary one.
    EXPECT_EQ(dc.SelectObject(firstPen), &pen);

    CBrush brush(kBlue);
    CFont font;
    const LOGFONT arial = Arial(-12);
    ASSERT_TRUE(font.CreateFontIndirect(&arial));
    EXPECT_EQ(dc.SelectObject(&brush)->m_hObject, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectObject(&font)->m_hObject, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.SelectStockObject(NULL_BRUSH), &brush);
    // Through the base class pointer the DC must find out for itself that the object is a brush,
    // and replace the brush rather than another object.
    EXPECT_EQ(dc.SelectObject(static_cast<CGdiObject*>(&brush))->m_hObject, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(dc.GetCurrentBrush(), &brush);

    CRgn region;
    ASSERT_TRUE(region.CreateRectRgn(1, 2, 3, 4));
    // Regions are the exception among these overloads: the result is the kind of the clip region,
    // not the previous object.
    EXPECT_EQ(dc.SelectObject(&region), SIMPLEREGION);
    CRect clip;
    EXPECT_EQ(dc.GetClipBox(clip), SIMPLEREGION);
    EXPECT_EQ(clip, CRect(1, 2, 3, 4));

    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(&dc));
    EXPECT_EQ(other.SelectObject(&bitmap), nullptr) << "a bitmap lives in one DC at a time";
    // The cast picks the pen overload; a null pointer alone would be ambiguous.
    EXPECT_EQ(other.SelectObject(static_cast<CPen*>(nullptr)), nullptr);

    // dc is declared first and so destroyed last. The font and bitmap have to leave it before
    // their own destructors run. firstBitmap must go back before DeleteTempMap, which discards
    // temporary wrappers.
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(SYSTEM_FONT);
    dc.SelectObject(firstBitmap);
    CGdiObject::DeleteTempMap();
}

TEST(CDCTest, TheDcLivesAsLongAsItsWrapperAndTemporariesLeaveItAlone) {
    HDC deleted = nullptr;
    HDC detached = nullptr;
    {
        CDC owner;
        CDC keeper;
        ASSERT_TRUE(owner.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(keeper.CreateCompatibleDC(nullptr));
        // The conversion only reads the handle, so owner still deletes the DC at the end of the
        // block. Detach in the next line gives the handle up, so that DC survives.
        deleted = owner;
        detached = keeper.Detach();
        EXPECT_EQ(CDC::FromHandle(deleted), &owner);
        EXPECT_EQ(owner.m_hAttribDC, owner.m_hDC);
    }
    EXPECT_EQ(GetObjectType(deleted), 0u);

    CDC* temporary = CDC::FromHandle(detached);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetSafeHdc(), detached);
    EXPECT_EQ(CDC::FromHandle(detached), temporary);
    EXPECT_EQ(temporary->GetDeviceCaps(PLANES), 1);
    // Discards the temporary wrapper, after which the pointer must not be used. The DC itself was
    // never the wrapper's to delete, as the next check shows.
    CDC::DeleteTempMap();
    EXPECT_EQ(GetObjectType(detached), OBJ_MEMDC);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
    // Detach passed ownership to the test, so nothing else would free this DC.
    DeleteDC(detached);
}

TEST(CDCTest, FillSolidRectAndDraw3dRectPaintExactEdges) {
    DrawingDC dc(8, 7);
    // The top and left edges are red, the bottom and right ones blue. Both corners where the
    // colours meet, top right and bottom left, go to blue.
    dc.Draw3dRect(1, 1, 5, 4, kRed, kBlue);
    // The corners are given in reverse, right before left and bottom before top, and the same
    // pixels are painted as for 5,5 to 7,6.
    dc.FillSolidRect(CRect(7, 6, 5, 5), kRed);
    EXPECT_EQ(dc.Picture({{kRed, 'R'}, {kBlue, 'B'}}), (std::vector<std::string>{
                                                           "........",
                                                           ".RRRRB..",
                                                           ".R...B..",
                                                           ".R...B..",
                                                           ".BBBBB..",
                                                           ".....RR.",
                                                           "........",
                                                       }));
    EXPECT_EQ(dc.GetBkColor(), kRed) << "the fill colour stays the background colour";

    // Repeats the drawing through the other overloads, a CRect for one call and position with size
    // for the other. Both pictures must agree.
    DrawingDC same(8, 7);
    same.Draw3dRect(CRect(1, 1, 6, 5), kRed, kBlue);
    same.FillSolidRect(5, 5, 2, 1, kRed);
    EXPECT_EQ(same.Picture({{kRed, 'R'}, {kBlue, 'B'}}), dc.Picture({{kRed, 'R'}, {kBlue, 'B'}}));
}

TEST(CDCTest, OriginsPositionsAndClipComeBackAsTheFrameworkGivesThem) {
    DrawingDC dc(10, 10);
    // The setters answer the value they replace, so each expected result is the state left by the
    // line before.
    EXPECT_EQ(dc.SetViewportOrg(3, 4), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetViewportOrg(1, 1), CPoint(3, 4));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(4, 5));
    EXPECT_EQ(dc.SetWindowOrg(CPoint(1, 2)), CPoint(0, 0));
    EXPECT_EQ(dc.OffsetWindowOrg(1, 0), CPoint(1, 2));
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(2, 2));
    CRect rect(2, 2, 3, 3);
    dc.LPtoDP(rect);
    // Device is logical minus window origin plus viewport origin: x is 2 - 2 + 4 = 4 and y is 2 -
    // 2 + 5 = 5.
    EXPECT_EQ(rect, CRect(4, 5, 5, 6));
    dc.DPtoLP(rect);
    EXPECT_EQ(rect, CRect(2, 2, 3, 3));

    EXPECT_EQ(dc.MoveTo(CPoint(2, 2)), CPoint(0, 0));
    EXPECT_TRUE(dc.LineTo(5, 2));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 2));
    EXPECT_EQ(dc.GetPixel(4, 2), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 2), kWhite) << "the end pixel is not drawn";
    EXPECT_EQ(dc.SetBrushOrg(3, 1), CPoint(0, 0));
    EXPECT_EQ(dc.GetBrushOrg(), CPoint(3, 1));

    EXPECT_EQ(dc.IntersectClipRect(CRect(0, 0, 4, 4)), SIMPLEREGION);
    // Cutting the left half off the 4x4 clip leaves columns 2 and 3, still one rectangle and
    // therefore SIMPLEREGION.
    EXPECT_EQ(dc.ExcludeClipRect(CRect(0, 0, 2, 4)), SIMPLEREGION);
    EXPECT_TRUE(dc.PtVisible(CPoint(3, 3)));
    EXPECT_FALSE(dc.PtVisible(1, 3));
    // Starts at column 4, where the clip ends. Right edges are exclusive, so touching rectangles
    // do not overlap.
    EXPECT_FALSE(dc.RectVisible(CRect(4, 0, 6, 2)));
    EXPECT_EQ(dc.SetPixel(CPoint(1, 1), kRed), CLR_INVALID);
    // A null region removes the clipping, and the same pixel that was refused in the line above
    // can then be set.
    EXPECT_EQ(dc.SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_EQ(dc.SetPixel(1, 1, kRed), kRed);
    EXPECT_TRUE(dc.SetPixelV(CPoint(2, 1), kBlue));
    EXPECT_EQ(dc.GetPixel(CPoint(2, 1)), kBlue);
}

TEST(CDCTest, BlitsTakeTheirSourceFromAnotherCdc) {
    DrawingDC source(4, 4);
    source.FillSolidRect(0, 0, 2, 4, kRed);
    DrawingDC target(8, 4);
    CBitmap mask;
    // Rows padded to words: 0101 on every row.
    const BYTE maskRows[8] = {0x50, 0, 0x50, 0, 0x50, 0, 0x50, 0};
    ASSERT_TRUE(mask.CreateBitmap(4, 4, 1, 1, maskRows));

    EXPECT_TRUE(target.BitBlt(0, 0, 4, 4, &source, 0, 0, SRCCOPY));
    EXPECT_TRUE(target.StretchBlt(4, 0, 2, 2, &source, 0, 0, 4, 4, SRCCOPY));
    // Where the mask has a 1 the source is copied, where it has a 0 the target turns black. Source
    // RR.. under mask 0101 gives #R#. in columns 4 to 7.
    EXPECT_TRUE(target.MaskBlt(4, 2, 4, 2, &source, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, BLACKNESS)));
    EXPECT_FALSE(target.BitBlt(0, 0, 4, 4, nullptr, 0, 0, SRCCOPY)) << "a source operation needs a source";
    // DSTINVERT reads just the target, so it works without a source DC.
    EXPECT_TRUE(target.BitBlt(7, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(target.Picture({{kRed, 'R'}, {RGB(0, 0, 0), '#'}}), (std::vector<std::string>{
                                                                      "RR..R..#",
                                                                      "RR..R...",
                                                                      "RR..#R#.",
                                                                      "RR..#R#.",
                                                                  }));

    target.PatBlt(0, 0, 8, 4, WHITENESS);
    EXPECT_TRUE(target.TransparentBlt(0, 0, 4, 4, &source, 0, 0, 4, 4, kRed));
    // Red is the transparent colour here, so the red source pixel leaves the white target as it
    // was.
    EXPECT_EQ(target.GetPixel(0, 0), kWhite);
    const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    EXPECT_TRUE(target.AlphaBlend(4, 0, 4, 4, &source, 0, 0, 4, 4, half));
    // Red over white at 128 of 255: red stays 255, while green and blue keep 255 * 127 / 255 = 127
    // of the white.
    EXPECT_EQ(target.GetPixel(4, 0), RGB(255, 127, 127));
}

// The halftone brush with white text and a black background, combined with AND (DPa), blacks out
// every second pixel in a checkerboard fixed to the device's origin and leaves the others as they
// were.
TEST(CDCTest, TheHalftoneBrushAndedDarkensEverySecondPixel) {
    constexpr DWORD kPatternAnd = 0x00A000C9;
    DrawingDC dc(6, 4);
    dc.FillSolidRect(0, 0, 6, 4, kRed);
    CBrush* old = dc.SelectObject(CDC::GetHalftoneBrush());
    dc.SetTextColor(kWhite);
    dc.SetBkColor(RGB(0, 0, 0));
    // Covers columns 1 to 5 of rows 1 to 3. Pixels whose x + y is odd turn black, such as 2,1 and
    // 1,2; row 0 and column 0 lie outside and stay red.
    EXPECT_TRUE(dc.PatBlt(1, 1, 5, 3, kPatternAnd));
    dc.SelectObject(old);
    // Each call answers the same brush object, so callers share it and do not delete it.
    EXPECT_EQ(CDC::GetHalftoneBrush(), CDC::GetHalftoneBrush());
    const std::vector<std::string> expected{"rrrrrr", "rr#r#r", "r#r#r#", "rr#r#r"};
    EXPECT_EQ(dc.Picture({{kRed, 'r'}, {RGB(0, 0, 0), '#'}}), expected);
}

TEST(CDCTest, TextCallsMeasureAndDrawAsThePlatformDoes) {
    DrawingDC dc(200, 60);
    CFont font;
    const LOGFONT arial = Arial(-16);
    ASSERT_TRUE(font.CreateFontIndirect(&arial));
    CFont* previous = dc.SelectObject(&font);
    const CString text("Hello, world");

    SIZE platformExtent{};
    // The expected size is asked from the platform with the same DC and font, so no font
    // measurements are written into the test.
    ASSERT_TRUE(GetTextExtentPoint32(dc, text, text.GetLength(), &platformExtent));
    EXPECT_EQ(dc.GetTextExtent(text), CSize(platformExtent));
    EXPECT_EQ(dc.GetOutputTextExtent("Hello", 5).cx, dc.GetTextExtent(text.Left(5)).cx);
    EXPECT_EQ(dc.GetTextExtent(nullptr, 3), CSize(0, 0));
    TEXTMETRIC metrics{};
    ASSERT_TRUE(dc.GetTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmHeight, platformExtent.cy);
    CString face;
    // The count includes the terminating null: five letters and one more.
    EXPECT_EQ(dc.GetTextFace(face), 6);
    EXPECT_EQ(face, "Arial");
    INT widths[2] = {};
    ASSERT_TRUE(dc.GetCharWidth('H', 'I', widths));
    EXPECT_GT(widths[0], widths[1]);

    CRect calculated(0, 0, 60, 0);
    // DT_CALCRECT measures without drawing and writes the size back into the rectangle. The given
    // width of 60 is what forces the break between the words.
    const int height = dc.DrawText(text, calculated, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 2 * metrics.tmHeight) << "two words on two lines";
    EXPECT_EQ(calculated.Height(), height);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlue);
    EXPECT_EQ(dc.SetTextAlign(TA_RIGHT | TA_TOP), TA_LEFT | TA_TOP);
    // With right alignment, x = 200 is where the text ends, so its ink has to lie in the last
    // platformExtent.cx columns of the bitmap.
    EXPECT_TRUE(dc.TextOut(200, 0, text));
    bool inkAtTheRight = false;
    for (int x = 200 - platformExtent.cx; x < 200; ++x)
        for (int y = 0; y < platformExtent.cy; ++y)
            inkAtTheRight = inkAtTheRight || dc.GetPixel(x, y) != kWhite;
    EXPECT_TRUE(inkAtTheRight);
    EXPECT_EQ(dc.GetPixel(0, 5), kWhite) << "right-aligned text ends at its reference point";
    // font is destroyed before dc, so it must be deselected first.
    dc.SelectObject(previous);
}

class CWindowDcTest : public WindowFixture {};

TEST_F(CWindowDcTest, PaintAndClientDcsDrawIntoTheWindowAndGiveTheirDcsBack) {
    // A popup without border or caption has no frame, so client coordinates and window coordinates
    // name the same pixels in the checks below.
    const HWND window = Create(WS_POPUP | WS_VISIBLE, RECT{10, 10, 60, 50});
    HDC painted = nullptr;
    // The handler writes to painted by reference and runs later, inside Pump. The CPaintDC has to
    // be destroyed within the handler, because its EndPaint completes the WM_PAINT.
    Handle(window, WM_PAINT, [&painted](HWND self, WPARAM, LPARAM) {
        CPaintDC dc(self);
        painted = dc;
        EXPECT_EQ(dc.m_ps.hdc, dc.m_hDC);
        dc.FillSolidRect(CRect(0, 0, 5, 5), kRed);
        return LRESULT{0};
    });
    Pump();
    ASSERT_NE(painted, nullptr);
    EXPECT_EQ(GetObjectType(painted), 0u) << "EndPaint gave the DC back";
    EXPECT_EQ(ScreenCapture::WindowPixel(window, 4, 4), kRed);

    HDC client = nullptr;
    {
        CClientDC dc(window);
        client = dc;
        // The right and bottom edges are exclusive, so 11,11 is the last pixel painted and the one
        // checked.
        dc.FillSolidRect(CRect(10, 10, 12, 12), kBlue);
    }
    EXPECT_EQ(GetObjectType(client), 0u);
    EXPECT_EQ(ScreenCapture::WindowPixel(window, 11, 11), kBlue);
    {
        CWindowDC dc(window);
        // A null window stands for the whole screen, which is 1024 pixels wide in this
        // environment.
        CClientDC screen(nullptr);
        EXPECT_NE(dc.m_hDC, nullptr);
        EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 1024);
    }
}
