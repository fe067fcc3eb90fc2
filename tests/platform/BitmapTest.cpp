/*
 * Checks bitmaps, device contexts and the handles that name them, mostly by setting a pixel and
 * reading it back through the API, as raw bytes or as a stored value. The first tests cover pixel
 * layout and colour conversion, the middle ones selection, deletion and stock objects, and the
 * last ones copying pixels to and from caller buffers. Two rules shape the order of calls: a
 * bitmap can be selected into one DC at a time, and it cannot be deleted while selected, so tests
 * delete the DC before its bitmap. Handle tests also compare the object count before and after to
 * show that nothing is left behind.
 */
#include "TestCanvas.h"

#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// GetObject returns the number of bytes it filled in, so a handle that is not a bitmap fails here
// as well as in the caller's checks.
BITMAP Describe(HGDIOBJ bitmap) {
    BITMAP description{};
    EXPECT_EQ(GetObject(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
    return description;
}

// One layout to try: the shape of the bitmap, the row length in bytes it should have, and the
// bytes its top right pixel should turn into.
struct DibCase {
    int bitsPerPixel;
    int width;
    bool topDown;
    int stride;
    COLORREF colour;
    std::vector<std::uint8_t> bytes; // the colour's encoding in memory
};

// Rows padded to four bytes, bottom-up unless the height is negative, pixels laid out as the
// platform lays them out: the last pixel of the top row lands where each layout puts it.
TEST(DibSectionTest, LaysOutPixelsAsThePlatformDoes) {
    // In one-bit rows the leftmost pixel is the highest bit: x 9 is bit 1 of byte 1, 0x40, and x
    // 32 opens byte 4 with 0x80. At 16 bits 0x11, 0x22 and 0x33 lose three bits each to become 2,
    // 4 and 6, packed as 0x0886 and stored low byte first. At 24 bits a row of 3 pixels takes 9
    // bytes and is padded to 12, while 4 pixels fill 12 exactly.
    const DibCase cases[] = {
        {1, 10, false, 4, RGB(255, 255, 255), {0x40}},
        {1, 33, true, 8, RGB(255, 255, 255), {0x80}},
        {16, 3, false, 8, RGB(0x11, 0x22, 0x33), {0x86, 0x08}},
        {24, 3, true, 12, RGB(0x11, 0x22, 0x33), {0x33, 0x22, 0x11}},
        {24, 4, false, 12, RGB(0x11, 0x22, 0x33), {0x33, 0x22, 0x11}},
        {32, 3, false, 12, RGB(0x11, 0x22, 0x33), {0x33, 0x22, 0x11, 0x00}},
    };
    const int height = 3;
    for (const DibCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.bitsPerPixel) + " bpp, width " + std::to_string(test.width));
        TestCanvas canvas(test.width, height, test.bitsPerPixel, test.topDown);
        const BITMAP description = Describe(canvas.Bitmap());
        EXPECT_EQ(description.bmWidthBytes, test.stride);
        EXPECT_EQ(description.bmHeight, height);
        EXPECT_EQ(description.bmBitsPixel, test.bitsPerPixel);
        EXPECT_EQ(description.bmBits, canvas.Bits());

        SetPixel(canvas.Dc(), test.width - 1, 0, test.colour);

        // A bottom-up bitmap keeps its top row last in memory, here row 2. The first case gives 2
        // * 4 + 9 / 8 = 9, the 33 pixel wide one 0 + 32 / 8 = 4.
        const int memoryRow = test.topDown ? 0 : height - 1;
        const int offset = memoryRow * test.stride + (test.width - 1) * test.bitsPerPixel / 8;
        // The whole buffer is compared, so a stray write to another pixel or to the padding fails
        // too. This counts on a new canvas being zeroed.
        std::vector<std::uint8_t> expected(static_cast<size_t>(test.stride * height), 0);
        std::copy(test.bytes.begin(), test.bytes.end(), expected.begin() + offset);
        EXPECT_EQ(std::vector<std::uint8_t>(canvas.Bits(), canvas.Bits() + expected.size()), expected);
    }
}

TEST(PixelFormatTest, SixteenBitsDropAndRestoreTheLowThreeBits) {
    TestCanvas canvas(2, 1, 16);
    EXPECT_EQ(SetPixel(canvas.Dc(), 0, 0, RGB(255, 128, 8)), RGB(248, 128, 8));
    // Five bits a channel make 255, 128 and 8 into 31, 16 and 1, and 31 << 10 | 16 << 5 | 1 is
    // 0x7E01. Reading shifts each back by three, so 31 returns as 248.
    EXPECT_EQ(canvas.Raw(0, 0), 0x7E01u);
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), RGB(248, 128, 8));
    EXPECT_EQ(SetPixel(canvas.Dc(), 1, 0, RGB(7, 15, 16)), RGB(0, 8, 16));
    // PALETTERGB sets a flag in the top byte of the colour, which must not reach the pixel.
    EXPECT_TRUE(SetPixelV(canvas.Dc(), 1, 0, PALETTERGB(255, 0, 0)));
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 0), RGB(248, 0, 0));
}

TEST(PixelFormatTest, MonochromeTakesTheNearerPaletteColour) {
    HBITMAP bitmap = CreateBitmap(2, 1, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    // The two colours sit on either side of the midpoint: the channels add up to 383 here and 382
    // on the next line, out of 765, so one step in green decides between white and black.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(128, 128, 127)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(dc, 1, 0, RGB(128, 127, 127)), RGB(0, 0, 0));
    DeleteDC(dc);
    DeleteObject(bitmap);

    // With a palette of red and blue the choice is between those two, not between black and white.
    TwoColourBitmapInfo info(2, 1, 1, RGB(255, 0, 0), RGB(0, 0, 255));
    HBITMAP tinted = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, tinted);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(200, 0, 30)), RGB(255, 0, 0));
    EXPECT_EQ(SetPixel(dc, 1, 0, RGB(30, 0, 200)), RGB(0, 0, 255));
    DeleteDC(dc);
    DeleteObject(tinted);
}

// Valid coordinates run from 0 to 1 both ways, so these calls miss by one on each of the four
// sides.
TEST(PixelTest, OutsideTheBitmapThereIsNoPixel) {
    TestCanvas canvas(2, 2, 32);
    EXPECT_EQ(GetPixel(canvas.Dc(), 2, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, -1), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.Dc(), -1, 0, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_FALSE(SetPixelV(canvas.Dc(), 0, 2, RGB(1, 1, 1)));
}

TEST(DeviceBitmapTest, RowsArePaddedToWordsAndTheInitialBitsAreTaken) {
    // Ten one-bit pixels fit in 2 bytes, and rows here are padded to 2 bytes, not to 4 as in a DIB
    // section. The rows come top first: 0x80 0x00 sets x 0, 0x00 0x40 sets x 9, and 0xFF 0xC0 sets
    // the full row.
    const std::uint8_t bits[] = {0x80, 0x00, 0x00, 0x40, 0xFF, 0xC0};
    HBITMAP bitmap = CreateBitmap(10, 3, 1, 1, bits);
    const BITMAP description = Describe(bitmap);
    EXPECT_EQ(description.bmType, 0);
    EXPECT_EQ(description.bmWidth, 10);
    EXPECT_EQ(description.bmWidthBytes, 2);
    EXPECT_EQ(description.bmPlanes, 1);
    EXPECT_EQ(description.bmBits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 9, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 9, 2), RGB(255, 255, 255));
    DeleteDC(dc);
    DeleteObject(bitmap);

    // Refused in turn: two planes, 8 bits a pixel, no width, and a width of 100000.
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(0, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 4, 1, 32, nullptr), nullptr);
}

TEST(CompatibleBitmapTest, TakesTheFormatOfWhatTheDcHolds) {
    HDC fresh = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(fresh), OBJ_MEMDC);
    // A new memory DC already holds a 1 by 1 monochrome bitmap, which is why a bitmap made
    // compatible with it has one bit a pixel.
    const BITMAP stock = Describe(GetCurrentObject(fresh, OBJ_BITMAP));
    EXPECT_EQ(stock.bmWidth, 1);
    EXPECT_EQ(stock.bmBitsPixel, 1);
    HBITMAP mono = CreateCompatibleBitmap(fresh, 8, 8);
    EXPECT_EQ(Describe(mono).bmBitsPixel, 1) << "a fresh memory DC holds a monochrome bitmap";
    EXPECT_EQ(GetCurrentObject(fresh, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(fresh, OBJ_FONT), GetStockObject(SYSTEM_FONT));

    TestCanvas dib(4, 4, 16, false);
    HBITMAP fromDib = CreateCompatibleBitmap(dib.Dc(), 5, 5);
    const BITMAP description = Describe(fromDib);
    EXPECT_EQ(description.bmBitsPixel, 16);
    EXPECT_NE(description.bmBits, nullptr) << "a DIB section makes DIB sections";
    // Five pixels of 16 bits take 10 bytes, padded to 12. The DC supplies the format, while the
    // size comes from the arguments.
    EXPECT_EQ(description.bmWidthBytes, 12);
    EXPECT_EQ(CreateCompatibleBitmap(dib.Dc(), 0, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(mono), static_cast<HGDIOBJ>(fromDib)})
        DeleteObject(object);
    DeleteDC(fresh);
}

TEST(SelectionTest, ABitmapLivesInOneDcAtATimeAndIsNotDeletedThere) {
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    // SelectObject returns what was selected before. The stock bitmap is kept because selecting it
    // again is how the first DC lets go of this one.
    const HGDIOBJ stock = SelectObject(first, bitmap);
    EXPECT_NE(stock, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again where it is works";
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_EQ(SelectObject(first, stock), bitmap);
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // The bitmap is still selected here, so it is the end of the DC that frees it for the
    // DeleteObject below.
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap)) << "deleting the DC releases its bitmap";
    DeleteDC(first);
}

TEST(HandleTest, DeletedAndWrongKindHandlesFailSafely) {
    GetStockObject(WHITE_BRUSH); // the stock objects come into being on first use
    // Counted after the stock objects exist; otherwise their creation could be mistaken for a
    // leak.
    const size_t objectsBefore = gdi::HandleTable::Instance().Count();
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HRGN region = CreateRectRgn(0, 0, 1, 1);
    ASSERT_TRUE(DeleteObject(bitmap));
    ASSERT_TRUE(DeleteDC(dc));
    ASSERT_TRUE(DeleteObject(region));
    EXPECT_EQ(gdi::HandleTable::Instance().Count(), objectsBefore);

    TestCanvas canvas(2, 2, 32);
    // A small number and a null handle join the deleted ones, so the calls meet values that never
    // named an object in this test as well.
    const HGDIOBJ small = reinterpret_cast<HGDIOBJ>(std::uintptr_t{6});
    for (HGDIOBJ dead : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(dc), static_cast<HGDIOBJ>(region),
                         small, HGDIOBJ{nullptr}}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(DeleteObject(dead));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(GetObjectType(dead), 0u);
        EXPECT_EQ(GetObject(dead, 0, nullptr), 0);
        EXPECT_EQ(SelectObject(canvas.Dc(), dead), nullptr);
        EXPECT_EQ(SelectObject(static_cast<HDC>(dead), GetStockObject(BLACK_BRUSH)), nullptr);
        EXPECT_EQ(GetPixel(static_cast<HDC>(dead), 0, 0), CLR_INVALID);
        EXPECT_FALSE(BitBlt(canvas.Dc(), 0, 0, 1, 1, static_cast<HDC>(dead), 0, 0, SRCCOPY));
        EXPECT_FALSE(BitBlt(static_cast<HDC>(dead), 0, 0, 1, 1, canvas.Dc(), 0, 0, SRCCOPY));
        // A null region is a valid request, to remove the clipping, so it succeeds where the dead
        // handles give ERROR.
        EXPECT_EQ(SelectClipRgn(canvas.Dc(), static_cast<HRGN>(dead)), dead ? ERROR : SIMPLEREGION);
        EXPECT_EQ(SaveDC(static_cast<HDC>(dead)), 0);
        EXPECT_EQ(SetBkColor(static_cast<HDC>(dead), 0), CLR_INVALID);
        EXPECT_EQ(GetDIBits(nullptr, static_cast<HBITMAP>(dead), 0, 1, nullptr, nullptr, DIB_RGB_COLORS), 0);
    }
    // A handle of one kind where another is wanted.
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(canvas.Bitmap()), GetStockObject(BLACK_BRUSH)), nullptr);
    EXPECT_EQ(SelectObject(canvas.Dc(), canvas.Dc()), nullptr);
    EXPECT_EQ(PtInRegion(reinterpret_cast<HRGN>(canvas.Bitmap()), 0, 0), FALSE);
    EXPECT_FALSE(DeleteObject(canvas.Dc())) << "DCs go with DeleteDC";
}

// Each thread remembers the objects it looked up last; a deletion on another thread must still reach
// it: the handle finds nothing, and the deleted DC's bitmap is free to be deleted here at once.
TEST(HandleTest, AnObjectDeletedOnAnotherThreadIsGoneWhereItWasLookedUpBefore) {
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, bitmap);
    // This lookup matters beyond its result: it makes the current thread remember the DC, which is
    // the state the deletion must then undo.
    ASSERT_NE(GetPixel(dc, 0, 0), CLR_INVALID);

    // Joining at once makes sure the deletion has finished before the checks below run.
    std::thread([dc] { EXPECT_TRUE(DeleteDC(dc)); }).join();

    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetBkColor(dc, 0), CLR_INVALID);
    EXPECT_TRUE(DeleteObject(bitmap)) << "the DC let go of its bitmap with its handle";
}

// Unlike a bitmap, a selected brush can be deleted. The handle stops working at once, while the DC
// goes on painting with the brush until another is selected.
TEST(HandleTest, ABrushDeletedWhileSelectedStaysInUseUntilDeselected) {
    TestCanvas canvas(2, 1, 32);
    // The canvas is already counted, so the brush is the one object the final comparison watches.
    const size_t objectsBefore = gdi::HandleTable::Instance().Count();
    HBRUSH brush =
        gdi::Register<HBRUSH>(std::make_shared<gdi::BrushObject>(LOGBRUSH{BS_SOLID, RGB(9, 8, 7), 0}));
    SelectObject(canvas.Dc(), brush);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 2, 1, PATCOPY));
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 0), RGB(9, 8, 7));
    // The old handle value still comes back although it names nothing now, and the count then
    // shows that the brush itself is gone.
    EXPECT_EQ(SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(gdi::HandleTable::Instance().Count(), objectsBefore);
}

TEST(StockObjectTest, StockObjectsAreSharedDescribedAndNeverDeleted) {
    const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    // Deleting a stock object reports success but does nothing: the handle still names a brush
    // afterwards.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetObjectType(white), OBJ_BRUSH);
    LOGBRUSH brush{};
    EXPECT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof brush, &brush), static_cast<int>(sizeof brush));
    EXPECT_EQ(brush.lbColor, RGB(192, 192, 192));
    GetObject(GetStockObject(HOLLOW_BRUSH), sizeof brush, &brush);
    EXPECT_EQ(brush.lbStyle, BS_NULL);
    LOGPEN pen{};
    GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnStyle, PS_NULL);
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_PEN)), OBJ_PEN);
    LOGFONT font{};
    EXPECT_EQ(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_STREQ(font.lfFaceName, "MS Shell Dlg");
    EXPECT_EQ(GetObject(GetStockObject(ANSI_VAR_FONT), 4, &font), 0) << "too small a buffer";
    // 9 is a gap in the numbering of stock objects, while -1 and 100 lie outside its range.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(100), nullptr);
}

// Starts from a 3 by 2 canvas with three pixels set, and the other three are expected to read as
// black. The canvas is initialised before the constructor body draws on it.
class DibTransferTest : public testing::Test {
protected:
    DibTransferTest() {
        SetPixel(canvas.Dc(), 0, 0, RGB(1, 2, 3));
        SetPixel(canvas.Dc(), 2, 0, RGB(4, 5, 6));
        SetPixel(canvas.Dc(), 0, 1, RGB(7, 8, 9));
    }

    TestCanvas canvas{3, 2, 32};
};

TEST_F(DibTransferTest, GetDIBitsConvertsToTheRequestedLayout) {
    // With no buffer and an empty header, the call fills in the bitmap's own format and returns
    // its line count. Three pixels of 4 bytes in two rows give the image size of 24.
    TwoColourBitmapInfo info(0, 0, 0);
    EXPECT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 0, nullptr, info.Info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.header.biWidth, 3);
    EXPECT_EQ(info.header.biHeight, 2);
    EXPECT_EQ(info.header.biBitCount, 32);
    EXPECT_EQ(info.header.biSizeImage, 24u);

    // The header filled in above is reused with another depth, so the call has to convert. A row
    // is now 9 bytes padded to 12, and the 0xEE filler shows that the 3 padding bytes are left as
    // they were.
    info.header.biBitCount = 24;
    std::vector<std::uint8_t> bits(24, 0xEE);
    EXPECT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 2, bits.data(), info.Info(), DIB_RGB_COLORS), 2);
    const std::vector<std::uint8_t> expected = {
        9, 8, 7, 0, 0, 0, 0, 0, 0, 0xEE, 0xEE, 0xEE,  // bottom row first
        3, 2, 1, 0, 0, 0, 6, 5, 4, 0xEE, 0xEE, 0xEE}; // padding untouched
    EXPECT_EQ(bits, expected);

    std::vector<std::uint8_t> line(12, 0);
    EXPECT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 1, 5, line.data(), info.Info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(line[8], 4) << "bottom-up line 1 is the top row";
    EXPECT_EQ(GetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 1, line.data(), info.Info(), 1), 0)
        << "palette indices";
}

TEST_F(DibTransferTest, SetDIBitsWritesConvertedLines) {
    // The negative height makes the source top-down, so its one line lands in row 0 and row 1
    // keeps its colour.
    TwoColourBitmapInfo info(3, -1, 16);
    // Each of the first three values fills one five-bit channel, and 31 reads back as 248. The
    // fourth pads the row from 6 bytes to 8.
    const std::uint16_t row[4] = {0x7C00, 0x03E0, 0x001F, 0};
    EXPECT_EQ(SetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 1, row, info.Info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), RGB(248, 0, 0));
    EXPECT_EQ(GetPixel(canvas.Dc(), 1, 0), RGB(0, 248, 0));
    EXPECT_EQ(GetPixel(canvas.Dc(), 2, 0), RGB(0, 0, 248));
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 1), RGB(7, 8, 9));

    info.header.biCompression = 1;
    EXPECT_EQ(SetDIBits(canvas.Dc(), canvas.Bitmap(), 0, 1, row, info.Info(), DIB_RGB_COLORS), 0);
}

TEST(DibSectionTest, RefusesWhatItCannotMake) {
    // Starts out non-null so that the check below can show that a refused call clears the pointer.
    void* bits = reinterpret_cast<void*>(1);
    TwoColourBitmapInfo eight(4, 4, 8);
    EXPECT_EQ(CreateDIBSection(nullptr, eight.Info(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // A height of zero is reported as invalid data, whereas the 8-bit depth above is reported as
    // not supported.
    TwoColourBitmapInfo flat(4, 0, 32);
    EXPECT_EQ(CreateDIBSection(nullptr, flat.Info(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    // This header is acceptable in itself, so the refusals come from the other arguments: a colour
    // usage of 1, then a section handle.
    TwoColourBitmapInfo fine(4, 4, 32);
    EXPECT_EQ(CreateDIBSection(nullptr, fine.Info(), 1, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, fine.Info(), DIB_RGB_COLORS, &bits, reinterpret_cast<HANDLE>(1), 0),
              nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

} // namespace
