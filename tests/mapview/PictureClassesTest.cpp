/*
 * Checks the picture classes pixel by pixel against values worked out by hand, so rounding, byte
 * order and clipping are pinned exactly. Small pictures are built in memory or written as solid
 * bitmap files, changed or drawn into a DIB or device context, and read back. Tests that touch
 * drawing objects, or load bitmap files, open a HeadlessSession before creating them. ARGB values
 * are written as 0xAARRGGBB, while DIB rows are read as bytes in the order blue, green, red.
 */
#include "mapview/image/AlphaBitmap.h"
#include "mapview/image/BitmapFunctions.h"
#include "mapview/image/DIBSection.h"
#include "mapview/image/LineStepper.h"
#include "mapview/image/OffscreenDC.h"
#include "mapview/image/RGBImage.h"
#include "mapview/image/ScopedStockObject.h"
#include "platform/framework/CPaintDC.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/testing/ScreenCapture.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/SolidBitmapFile.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using platform::test::HeadlessSession;

// A 4 × 3 picture whose every pixel differs: alpha 0x80 + index, colour from the position.
AlphaBitmap NumberedPicture() {
    std::vector<std::uint32_t> pixels;
    // Index 5, the pixel (1, 1), becomes 0x85050F23: alpha 0x85, red 5, green 15, blue 35. The
    // largest blue is 11 × 7 = 77, so no channel spills into its neighbour.
    for (std::uint32_t index = 0; index < 12; ++index)
        pixels.push_back((0x80 + index) << 24 | index << 16 | (index * 3) << 8 | (index * 7));
    return AlphaBitmap(4, 3, pixels);
}

TEST(AlphaBitmapTest, RotateByZeroKeepsThePicture) {
    AlphaBitmap picture = NumberedPicture();
    picture.Rotate(0);
    EXPECT_EQ(picture.GetPixels(), NumberedPicture().GetPixels());
}

// Walks over the destination and computes which source pixel each one must show, turning about (4
// / 2, 3 / 2) = (2, 1). Destination (3, 0) takes source (3, 2), while (0, 0) would need (3, -1)
// and becomes 0.
TEST(AlphaBitmapTest, RotateByAQuarterTurnTakesTheSourceOfTheFormula) {
    const AlphaBitmap source = NumberedPicture();
    AlphaBitmap picture = source;
    picture.Rotate(std::numbers::pi / 2);
    const int cx = 2;
    const int cy = 1;
    int outside = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int sx = cx - (y - cy);
            const int sy = cy + (x - cx);
            const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
            outside += !inside;
            EXPECT_EQ(picture.GetPixel(x, y), inside ? source.GetPixel(sx, sy) : 0u) << x << "," << y;
        }
    }
    // Guards the test itself: the column x = 0 gives sy = -1, so three pixels must have fallen
    // outside.
    EXPECT_GT(outside, 0);
}

TEST(AlphaBitmapTest, ResampleToTheSameSizeKeepsThePixelsAndAveragesWhenHalving) {
    AlphaBitmap same = NumberedPicture();
    same.Resample(4, 3);
    EXPECT_EQ(same.GetPixels(), NumberedPicture().GetPixels());

    // The second pixel has alpha 0, yet its red counts in full: channels are averaged separately,
    // without weighting by alpha.
    AlphaBitmap halved(2, 2, {0xFF000000, 0x00FF0000, 0x80000010, 0x00000001});
    halved.Resample(1, 1);
    // Each channel's mean, truncated: alpha (255 + 0 + 128 + 0) / 4, red 255 / 4, blue 17 / 4.
    EXPECT_EQ(halved.GetPixels(), std::vector<std::uint32_t>{0x5F3F0004});
}

TEST(AlphaBitmapTest, ResampleOfNothingOrToNothingIsEmpty) {
    for (auto [width, height] : {std::pair{0, 3}, std::pair{3, 0}}) {
        AlphaBitmap picture = NumberedPicture();
        picture.Resample(width, height);
        EXPECT_EQ(picture.GetPixelCount(), 0u);
    }
    // An empty source stays empty even when a real size is asked for.
    AlphaBitmap empty;
    empty.Resample(5, 5);
    EXPECT_EQ(empty.GetPixelCount(), 0u);
}

TEST(AlphaBitmapTest, BlendOverAndDrawIntoWeighByAlphaPlusOneFromHalfUp) {
    // Alpha 0x7F weighs 127, 0x80 weighs 129, 0xFF the whole 256: 255 × 127 / 256 and 255 × 129 / 256.
    AlphaBitmap under(3, 1, {0x00000000, 0x00000000, 0x00102030});
    const AlphaBitmap over(3, 1, {0x7F0000FF, 0x800000FF, 0xFF0000FF});
    ASSERT_TRUE(under.BlendOver(over));
    // The first blue is 32385 / 256 = 126 (0x7E), the second 32895 / 256 = 128 (0x80), and the
    // third replaces what lay below. The result's alpha is 0xFF throughout.
    EXPECT_EQ(under.GetPixels(), (std::vector<std::uint32_t>{0xFF00007E, 0xFF000080, 0xFF0000FF}));
    // A 4 × 3 picture does not fit a 3 × 1 one, so the blend is refused.
    EXPECT_FALSE(under.BlendOver(NumberedPicture()));

    HeadlessSession session;
    DIBSection dib;
    ASSERT_TRUE(dib.Create(2, 1));
    // Two pixels of three bytes; the remaining two bytes of the row are padding.
    for (int byte = 0; byte < 6; ++byte)
        dib.GetRow(0)[byte] = 100;
    // Wider than the DIB: the third pixel is left out.
    over.DrawInto(dib);
    // Blue: (127 × 255 + 129 × 100) / 256 and (129 × 255 + 127 × 100) / 256; green (129 × 100) / 256.
    EXPECT_EQ(dib.GetRow(0)[0], 176);
    EXPECT_EQ(dib.GetRow(0)[1], 50);
    EXPECT_EQ(dib.GetRow(0)[3], 178);
    // The old green keeps 256 - 129 = 127 parts: 127 × 100 / 256 = 49.
    EXPECT_EQ(dib.GetRow(0)[4], 49);
}

// (3 + 5 + 7) / 3 = 5 goes into all three colours, while alpha stays 0x40.
TEST(AlphaBitmapTest, MakeGreyTakesTheMeanAndKeepsAlpha) {
    AlphaBitmap picture(1, 1, {0x40030507});
    picture.MakeGrey();
    EXPECT_EQ(picture.GetPixel(0, 0), 0x40050505u);
}

class PictureFilesTest : public ::testing::Test {
protected:
    // Returns the path so that a call can stand directly inside an argument list.
    std::string Write(const std::string& name, int width, int height, std::uint32_t colour) {
        const std::string path = folder.File(name);
        WriteSolidBitmapFile(path, width, height, colour);
        return path;
    }

    HeadlessSession session;
    TempDir folder;
};

TEST_F(PictureFilesTest, LoadFromFilesTakesAlphaFromTheRedOfTheSecondPicture) {
    AlphaBitmap picture;
    // The temporary strings live until the whole expression ends, so both c_str pointers remain
    // valid during the load. Of 0x906050 only the red, 0x90, is used.
    ASSERT_TRUE(picture.LoadFromFiles(Write("a.bmp", 3, 2, 0x102030).c_str(),
                                      Write("aA.bmp", 3, 2, 0x906050).c_str()));
    EXPECT_EQ(picture.GetWidth(), 3);
    EXPECT_EQ(picture.GetPixel(2, 1), 0x90102030u);
}

// The first alpha path names a file that was not written, the second a picture of 2 × 2 against 3
// × 2. After either refusal the picture must hold no pixels.
TEST_F(PictureFilesTest, LoadFromFilesRefusesAMissingFileOrPicturesOfTwoSizes) {
    const std::string image = Write("a.bmp", 3, 2, 0x102030);
    for (const std::string& alpha : {folder.File("none.bmp"), Write("small.bmp", 2, 2, 0xFFFFFF)}) {
        AlphaBitmap picture;
        EXPECT_FALSE(picture.LoadFromFiles(image.c_str(), alpha.c_str())) << alpha;
        EXPECT_EQ(picture.GetPixelCount(), 0u);
    }
}

TEST_F(PictureFilesTest, RGBImageLoadsAResourceWithoutRowPadding) {
    const HINSTANCE program = platform::ProgramModule();
    platform::ResourceTable::Instance().AddBitmap(program, 64001, Write("r.bmp", 3, 2, 0x102030));
    RGBImage image;
    const bool loaded = image.LoadResource(64001);
    // The resource table is shared through Instance, so the id is pointed at a file that does not
    // exist before an assertion can end the test early. The same entry then serves as the failing
    // load below.
    platform::ResourceTable::Instance().AddBitmap(program, 64001, folder.File("gone.bmp"));
    ASSERT_TRUE(loaded);
    // 3 × 2 × 3 = 18 bytes; rows padded to four bytes would need 24.
    EXPECT_EQ(image.GetByteSize(), 18u);
    EXPECT_FALSE(RGBImage().LoadResource(64001));
    EXPECT_FALSE(RGBImage().LoadResource(64002));
}

TEST(RGBImageTest, AddToOfTwoPicturesWhoseBrightnessesSumTo256StaysWithin255) {
    HeadlessSession session;
    DIBSection dib;
    ASSERT_TRUE(dib.Create(2, 2));
    RGBImage first;
    RGBImage second;
    first.SetPixels(2, 2, std::vector<std::uint8_t>(12, 255));
    second.SetPixels(2, 2, std::vector<std::uint8_t>(12, 255));
    // At 77 the two shares are 76 and 178, together 254; at 0 and 256 one picture supplies the
    // full 255.
    for (int brightness : {0, 1, 77, 128, 255, 256}) {
        dib.ClearRows(0, 2);
        first.SetBrightness(brightness);
        second.SetBrightness(256 - brightness);
        first.AddTo(dib, 0, 0);
        second.AddTo(dib, 0, 0);
        // (255 × b) / 256 + (255 × (256 - b)) / 256 is 254 or 255: never past 255 into a wrap.
        EXPECT_GE(dib.GetRow(1)[5], 254) << brightness;
    }
    first.SetBrightness(128);
    // CopyTo replaces what the sums left behind: 255 × 128 / 256 = 127.
    first.CopyTo(dib, 0, 0);
    EXPECT_EQ(dib.GetRow(0)[0], 127);
}

TEST(RGBImageTest, CopyToLeavesOutWhatFallsOutsideTheDIB) {
    HeadlessSession session;
    DIBSection dib;
    ASSERT_TRUE(dib.Create(3, 3));
    RGBImage image;
    image.SetPixels(2, 2, std::vector<std::uint8_t>(12, 200));
    // The first two positions overlap the DIB by one pixel, the last two lie wholly outside it.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{-1, -1}, std::pair{5, 0}, std::pair{0, -7}}) {
        dib.ClearRows(0, 3);
        image.CopyTo(dib, x, y);
        image.AddTo(dib, x, y);
    }
    // The last corner placed (-1, -1) covers only the DIB's first pixel; nothing spilled past.
    dib.ClearRows(0, 3);
    image.CopyTo(dib, -1, -1);
    EXPECT_EQ(dib.GetRow(0)[0], 200);
    // Byte 3 begins the second pixel, so a zero here shows that only one pixel was written.
    EXPECT_EQ(dib.GetRow(0)[3], 0);
    EXPECT_EQ(dib.GetRow(1)[0], 0);
}

TEST(DIBSectionTest, RowsArePaddedToFourBytesAndClearRowsZeroesAHalfOpenRange) {
    HeadlessSession session;
    DIBSection dib;
    ASSERT_TRUE(dib.Create(5, 3));
    // 5 pixels × 3 bytes = 15, rounded up to 16; three rows make the 48 bytes filled below.
    EXPECT_EQ(dib.GetStride(), 16);
    // A negative height marks a top-down DIB, in which row 0 is the top row.
    EXPECT_EQ(dib.GetInfo().bmiHeader.biHeight, -3);
    EXPECT_EQ(dib.GetInfo().bmiHeader.biSize, 40u);
    std::fill(dib.GetPixels(), dib.GetPixels() + 48, 9);
    dib.ClearRows(1, 2);
    EXPECT_EQ(dib.GetRow(0)[15], 9);
    EXPECT_EQ(dib.GetRow(1)[0], 0);
    EXPECT_EQ(dib.GetRow(1)[15], 0);
    EXPECT_EQ(dib.GetRow(2)[0], 9);
    EXPECT_FALSE(DIBSection().Create(0, 4));
}

// The longer axis becomes the major one, and a tie goes to y: (5, 5) steps by (0, 1) first.
// Lengths are absolute, with the direction held only in the steps.
TEST(LineStepperTest, TheMajorAxisAndTheSignsOfBothSteps) {
    struct Case {
        int dx, dy;
        int majorX, majorY, minorX, minorY, majorLength, minorLength;
    };
    const Case cases[] = {
        {7, 3, 1, 0, 0, 1, 7, 3},     {-7, 3, -1, 0, 0, 1, 7, 3}, {7, -3, 1, 0, 0, -1, 7, 3},
        {-7, -3, -1, 0, 0, -1, 7, 3}, {3, -7, 0, -1, 1, 0, 7, 3}, {-3, 7, 0, 1, -1, 0, 7, 3},
        {5, 5, 0, 1, 1, 0, 5, 5},     {-5, 5, 0, 1, -1, 0, 5, 5},
    };
    for (const Case& c : cases) {
        LineStepper stepper;
        // A leftover value, so that the check for 0 proves that Start resets it.
        stepper.x = 9;
        stepper.Start(c.dx, c.dy);
        const std::string label = std::to_string(c.dx) + "," + std::to_string(c.dy);
        EXPECT_EQ(stepper.majorStepX, c.majorX) << label;
        EXPECT_EQ(stepper.majorStepY, c.majorY) << label;
        EXPECT_EQ(stepper.minorStepX, c.minorX) << label;
        EXPECT_EQ(stepper.minorStepY, c.minorY) << label;
        EXPECT_EQ(stepper.majorLength, c.majorLength) << label;
        EXPECT_EQ(stepper.minorLength, c.minorLength) << label;
        EXPECT_EQ(stepper.stepsLeft, c.majorLength) << label;
        // Integer halving: 7 gives 3 and 5 gives 2.
        EXPECT_EQ(stepper.error, c.majorLength / 2) << label;
        EXPECT_EQ(stepper.x, 0) << label;
    }
}

TEST(OffscreenDCTest, AnEmptyInvalidRectangleCoversTheWholeClientArea) {
    HeadlessSession session;
    const HWND window = CreateWindowEx(0, "Static", "map", WS_POPUP | WS_VISIBLE, 10, 10, 120, 80, nullptr,
                                       nullptr, nullptr, nullptr);
    ::ValidateRect(window, nullptr);
    CPaintDC paint(window);
    // Confirms the precondition: the window was validated, so the paint rectangle is empty and the
    // fallback to the client area is what gets tested.
    ASSERT_TRUE(CRect(paint.m_ps.rcPaint).IsRectNull());
    OffscreenDC offscreen(&paint);
    EXPECT_EQ(offscreen.GetRect(), CRect(0, 0, 120, 80));
    // The last pixel inside 120 × 80 shows that the buffer reaches the far corner.
    offscreen.SetPixel(119, 79, RGB(1, 2, 3));
    EXPECT_EQ(offscreen.GetPixel(119, 79), RGB(1, 2, 3));
    ::DestroyWindow(window);
}

TEST(OffscreenDCTest, DrawsInTargetCoordinatesAndCopiesBackWhenDestroyed) {
    HeadlessSession session;
    MemoryCanvas canvas(40, 30);
    CDC& target = canvas.dc;
    {
        OffscreenDC offscreen(&target, CRect(10, 5, 30, 25));
        offscreen.FillSolidRect(10, 5, 20, 20, RGB(0, 0, 200));
        // Still black, because the copy back happens only when the inner block ends.
        EXPECT_EQ(target.GetPixel(10, 5), RGB(0, 0, 0));
    }
    EXPECT_EQ(target.GetPixel(10, 5), RGB(0, 0, 200));
    EXPECT_EQ(target.GetPixel(29, 24), RGB(0, 0, 200));
    // Right and bottom are exclusive, so (30, 25) is untouched while (29, 24) was painted.
    EXPECT_EQ(target.GetPixel(30, 25), RGB(0, 0, 0));
}

TEST(BitmapFunctionsTest, BlitBitmapCopiesTheWholeBitmapAndScopedStockObjectPutsTheOldOneBack) {
    HeadlessSession session;
    MemoryCanvas canvas(8, 8);
    CDC& target = canvas.dc;
    const std::vector<std::uint32_t> red(6, 0x00FF0000);
    CBitmap small;
    // Bitmap data holds red as 0x00FF0000, whereas a COLORREF keeps red in its lowest byte; the
    // check through RGB(255, 0, 0) covers that conversion.
    small.CreateBitmap(3, 2, 1, 32, red.data());
    ASSERT_TRUE(BlitBitmap(&target, &small, 4, 5));
    // Placed at (4, 5), the 3 × 2 bitmap ends at (6, 6); x = 7 is the first column beyond it.
    EXPECT_EQ(target.GetPixel(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(7, 6), RGB(0, 0, 0));
    CBitmap none;
    EXPECT_FALSE(BlitBitmap(&target, &none, 0, 0));

    // Remembered before the scope, so that the check after it can prove the same pen is selected
    // again.
    const HGDIOBJ pen = ::GetCurrentObject(target, OBJ_PEN);
    {
        ScopedStockObject white(target, WHITE_PEN);
        EXPECT_EQ(::GetCurrentObject(target, OBJ_PEN), ::GetStockObject(WHITE_PEN));
    }
    EXPECT_EQ(::GetCurrentObject(target, OBJ_PEN), pen);
    EXPECT_EQ(IntToText(-42), "-42");
}

} // namespace
