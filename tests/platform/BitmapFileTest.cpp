/*
 * Checks saving bitmaps to files and loading them back, down to single bytes. Pictures are drawn
 * on a canvas, written with SaveBitmapFile, and then either read as raw bytes to check the layout
 * or loaded again to check pixels and format. The refusal test takes one valid file, damages a
 * fresh copy for each case and expects no handle, a given error code and an unchanged count of
 * graphics objects. The byte offsets used throughout are those of a 14-byte file header followed
 * by a 40-byte info header.
 */
#include "TestCanvas.h"

#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/HandleTable.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into the result.
Bytes ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Truncation matters because the damaged files share one path: a shorter file must not keep the
// tail of a longer one. An empty vector leaves an empty file.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stores the low byte first, as bitmap files do, and drops whatever lies above 16 bits; Put32
// relies on that when it passes its whole value for the lower half.
void Put16(Bytes& bytes, size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(Bytes& bytes, size_t at, std::uint32_t value) {
    Put16(bytes, at, value);
    Put16(bytes, at + 2, value >> 16);
}

// The top byte is widened to unsigned before the shift, since 0x80 or more moved up by 24 does not
// fit a signed int.
std::uint32_t Get32(const Bytes& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Zero for width and height keeps the size stored in the file. The default flags ask for a DIB
// section, which keeps the file's depth; the device bitmap test passes flags without that.
HBITMAP Load(const std::string& path, UINT flags = LR_LOADFROMFILE | LR_CREATEDIBSECTION, int width = 0,
             int height = 0) {
    return static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, width, height, flags));
}

BITMAP DescribeLoaded(HBITMAP bitmap) {
    BITMAP description{};
    GetObject(bitmap, sizeof description, &description);
    return description;
}

class BitmapFileTest : public testing::Test {
protected:
    TempDir folder;
};

// A width of 13 makes padding matter: a row takes 2 bytes at 1 bit, 26 at 16 bits and 39 at 24
// bits, padded to 4, 28 and 40.
TEST_F(BitmapFileTest, EveryDepthAndOrientationSurvivesARoundTrip) {
    for (int depth : {1, 16, 24, 32}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(depth) + (topDown ? " top-down" : " bottom-up"));
            TestCanvas original(13, 5, depth, topDown);
            // A multiplicative sequence that wraps at 32 bits fills the picture with varied
            // values, the same on each run. They may be wider than a pixel, so the loaded pixels
            // are compared with what the canvas stored, not with the sequence.
            std::uint32_t value = 7;
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 13; ++x, value = value * 2654435761u + 1)
                    original.SetRaw(x, y, value >> 3);
            const std::string path = folder.File("round.bmp");

            ASSERT_TRUE(SaveBitmapFile(original.Bitmap(), path.c_str()));
            // Offset 22 holds the height as a signed number, and a positive one means the bottom
            // row comes first, even when the source was top-down.
            EXPECT_GT(static_cast<std::int32_t>(Get32(ReadBytes(path), 22)), 0)
                << "files are written bottom-up";
            HBITMAP loaded = Load(path);
            ASSERT_NE(loaded, nullptr);

            const BITMAP description = DescribeLoaded(loaded);
            EXPECT_EQ(description.bmBitsPixel, depth);
            EXPECT_EQ(description.bmWidth, 13);
            EXPECT_EQ(description.bmHeight, 5);
            // The surface belongs to the object behind the handle, so it is read before
            // DeleteObject.
            const gdi::Surface& pixels = gdi::Find<gdi::BitmapObject>(loaded)->GetSurface();
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(pixels.GetRaw(x, y), original.Raw(x, y)) << x << "," << y;
            DeleteObject(loaded);
        }
    }
}

TEST_F(BitmapFileTest, WritesTheHeadersPaletteAndPaddedRows) {
    TestCanvas picture(3, 2, 24);
    // Row 1 is the bottom row and so comes first in the file, where its first pixel is stored as
    // blue, green, red: 3, 2, 1.
    SetPixel(picture.Dc(), 0, 1, RGB(1, 2, 3));
    const std::string path = folder.File("small.bmp");
    ASSERT_TRUE(SaveBitmapFile(picture.Bitmap(), path.c_str()));
    const Bytes bytes = ReadBytes(path);
    // Three pixels take 9 bytes, padded to 12, and two rows make 24. With both headers that gives
    // 78 bytes, and the pixels start at 54.
    ASSERT_EQ(bytes.size(), 14u + 40u + 24u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Get32(bytes, 2), 78u);
    EXPECT_EQ(Get32(bytes, 10), 54u);
    EXPECT_EQ(Get32(bytes, 14), 40u);
    EXPECT_EQ(Get32(bytes, 34), 24u);
    EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.begin() + 66), (Bytes{3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // Nine one-bit pixels need 2 bytes, padded to 4. The palette adds two entries of 4 bytes
    // between the headers and the pixels, each stored as blue, green, red and a zero.
    TwoColourBitmapInfo info(9, 1, 1, RGB(255, 0, 0), RGB(0, 0, 255));
    HBITMAP mono = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    ASSERT_TRUE(SaveBitmapFile(mono, path.c_str()));
    const Bytes monoBytes = ReadBytes(path);
    ASSERT_EQ(monoBytes.size(), 14u + 40u + 8u + 4u);
    EXPECT_EQ(Get32(monoBytes, 46), 2u);
    EXPECT_EQ(Bytes(monoBytes.begin() + 54, monoBytes.begin() + 62), (Bytes{0, 0, 255, 0, 255, 0, 0, 0}));

    HBITMAP reloaded = Load(path);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, reloaded);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0)) << "the colour table comes back";
    // The DC goes first, because a bitmap still selected into one is not deleted.
    DeleteDC(dc);
    for (HBITMAP bitmap : {mono, reloaded})
        DeleteObject(bitmap);
    EXPECT_FALSE(SaveBitmapFile(picture.Bitmap(), folder.File("missing/folder.bmp").c_str()));
}

TEST_F(BitmapFileTest, DeviceBitmapsTakeTheScreensDepthOrMonochrome) {
    TestCanvas picture(2, 1, 24);
    SetPixel(picture.Dc(), 1, 0, RGB(10, 20, 30));
    const std::string path = folder.File("colour.bmp");
    SaveBitmapFile(picture.Bitmap(), path.c_str());

    HBITMAP device = Load(path, LR_LOADFROMFILE);
    BITMAP description = DescribeLoaded(device);
    EXPECT_EQ(description.bmBitsPixel, 32);
    EXPECT_EQ(description.bmBits, nullptr);
    HBITMAP mono = Load(path, LR_LOADFROMFILE | LR_MONOCHROME);
    EXPECT_EQ(DescribeLoaded(mono).bmBitsPixel, 1);

    // Doubling a 2 by 1 picture turns each pixel into a 2 by 2 block: columns 0 and 1 stay black,
    // columns 2 and 3 take the colour set at x 1.
    HBITMAP stretched = Load(path, LR_LOADFROMFILE, 4, 2);
    description = DescribeLoaded(stretched);
    EXPECT_EQ(description.bmWidth, 4);
    EXPECT_EQ(description.bmHeight, 2);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, stretched);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(10, 20, 30));
    DeleteDC(dc);
    for (HBITMAP bitmap : {device, mono, stretched})
        DeleteObject(bitmap);

    EXPECT_EQ(LoadImage(nullptr, path.c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr) << "icons are not bitmaps";
    EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr) << "resources come later";
    EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, -1, 0, LR_LOADFROMFILE), nullptr);
}

// One way to spoil a valid file: a name for the failure trace, a change made in place, and the
// error that loading must then report.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    DWORD error;
};

// Every damaged or unsupported file is refused with a reason and leaves no object behind.
TEST_F(BitmapFileTest, DamagedOrUnsupportedFilesAreRefused) {
    // The valid file is 4 by 3 at 24 bits: 54 bytes of headers and 36 of pixels, 90 in all. A
    // width of 400 would need 3600 bytes of pixels, and a pixel offset of 90 leaves none. At 1 bit
    // the palette would end at 62, past a file cut to 58. The height 0x80000000 has no positive
    // counterpart in 32 bits.
    const Damage damages[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, ERROR_INVALID_DATA},
        {"wrong signature", [](Bytes& b) { b[0] = 'X'; }, ERROR_INVALID_DATA},
        {"header cut short", [](Bytes& b) { b.resize(30); }, ERROR_INVALID_DATA},
        {"pixels cut short", [](Bytes& b) { b.pop_back(); }, ERROR_INVALID_DATA},
        {"info header larger than the file", [](Bytes& b) { Put32(b, 14, 0xFFFFFFF0); }, ERROR_INVALID_DATA},
        {"info header too small", [](Bytes& b) { Put32(b, 14, 12); }, ERROR_INVALID_DATA},
        {"two planes", [](Bytes& b) { Put16(b, 26, 2); }, ERROR_INVALID_DATA},
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, ERROR_INVALID_DATA},
        {"negative width", [](Bytes& b) { Put32(b, 18, static_cast<std::uint32_t>(-4)); },
         ERROR_INVALID_DATA},
        {"zero height", [](Bytes& b) { Put32(b, 22, 0); }, ERROR_INVALID_DATA},
        {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000); }, ERROR_INVALID_DATA},
        {"absurd sides", [](Bytes& b) { Put32(b, 18, 100000), Put32(b, 22, 100000); }, ERROR_INVALID_DATA},
        {"image beyond the memory limit", [](Bytes& b) { Put32(b, 18, 60000), Put32(b, 22, 60000); },
         ERROR_INVALID_DATA},
        {"sides larger than the pixels", [](Bytes& b) { Put32(b, 18, 400); }, ERROR_INVALID_DATA},
        {"run-length compression", [](Bytes& b) { Put32(b, 30, 1); }, ERROR_NOT_SUPPORTED},
        {"bit fields", [](Bytes& b) { Put32(b, 30, 3); }, ERROR_NOT_SUPPORTED},
        {"8 bits per pixel", [](Bytes& b) { Put16(b, 28, 8); }, ERROR_NOT_SUPPORTED},
        {"pixels past the end", [](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size())); },
         ERROR_INVALID_DATA},
        {"pixels inside the header", [](Bytes& b) { Put32(b, 10, 20); }, ERROR_INVALID_DATA},
        {"colour table cut off", [](Bytes& b) { Put16(b, 28, 1), b.resize(58); }, ERROR_INVALID_DATA},
    };
    TestCanvas picture(4, 3, 24);
    const std::string good = folder.File("good.bmp");
    ASSERT_TRUE(SaveBitmapFile(picture.Bitmap(), good.c_str()));
    const Bytes valid = ReadBytes(good);
    // Counted after the canvas exists, so a difference inside the loop can come just from a failed
    // load.
    const size_t objectsBefore = gdi::HandleTable::Instance().Count();
    const std::string path = folder.File("damaged.bmp");
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes bytes = valid;
        damage.apply(bytes);
        WriteBytes(path, bytes);
        // Cleared so that an error left by the previous case cannot pass for this one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(Load(path), nullptr);
        EXPECT_EQ(GetLastError(), damage.error);
        EXPECT_EQ(gdi::HandleTable::Instance().Count(), objectsBefore);
    }
    EXPECT_EQ(Load(folder.File("absent.bmp")), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
