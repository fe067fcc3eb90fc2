/*
 * Saves bitmaps with SavePngFile and reads the file back through PngPicture to compare size and
 * pixels, then checks which calls are refused. Pixels are compared as 0xRRGGBB values, top row
 * first, whatever the bitmap's own row order or depth.
 */
#include "TestCanvas.h"

#include "platform/base/LastError.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/PngFile.h"
#include "tests/fixtures/PngPicture.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The path is built from folder, so folder must stay declared first: members are initialised in
// declaration order.
class PngFileTest : public testing::Test {
protected:
    TempDir folder;
    std::string path = folder.File("picture.png");
};

TEST_F(PngFileTest, ColourBitmapsKeepEveryPixelTopRowFirst) {
    for (bool topDown : {true, false}) {
        TestCanvas canvas(3, 2, 32, topDown);
        canvas.SetRow(0, {0xFF0000, 0x00FF00, 0x0000FF});
        canvas.SetRow(1, {0x123456, 0xFFFFFF, 0x000000});
        ASSERT_TRUE(SavePngFile(canvas.Bitmap(), path.c_str()));
        const PngPicture picture(path);
        EXPECT_EQ(picture.width, 3u);
        EXPECT_EQ(picture.height, 2u);
        EXPECT_EQ(picture.pixels,
                  (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000}))
            << (topDown ? "top-down" : "bottom-up");
    }
}

TEST_F(PngFileTest, MonochromeBitmapsShowTheirPaletteColours) {
    TwoColourBitmapInfo info(2, -1, 1, RGB(200, 10, 20), RGB(30, 40, 250));
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    static_cast<std::uint8_t*>(bits)[0] = 0x40; // the second pixel is a 1
    ASSERT_TRUE(SavePngFile(bitmap, path.c_str()));
    // The leftmost pixel is the highest bit, so 0x40 gives indexes 0 and 1. RGB(200, 10, 20) is
    // stored with red lowest, as 0x140AC8, but has to come out as 0xC80A14.
    EXPECT_EQ(PngPicture(path).pixels, (std::vector<std::uint32_t>{0xC80A14, 0x1E28FA}));
    DeleteObject(bitmap);
}

TEST_F(PngFileTest, NoBitmapOrNoPlaceToWriteIsRefused) {
    TestCanvas canvas(2, 2, 32);
    // Clearing the error first means the code checked below was set by the refused call.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(SavePngFile(nullptr, path.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SavePngFile(canvas.Bitmap(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(SavePngFile(canvas.Bitmap(), folder.File("missing/picture.png").c_str()));
}

} // namespace
