/*
 * Draws a two-pixel picture with one transparent pixel through each drawing operation and compares
 * the resulting colours with expected ones. The picture is written to a temporary file, loaded
 * with white as the transparent colour and drawn through a context borrowed from the image. Each
 * GetDC is paired with a ReleaseDC, because the image counts the users of that shared context.
 * Other tests cover a missing file, the user count and the loading of bitmaps.
 */
#include "wgui/image/MaskedImage.h"
#include "platform/framework/CDC.h"
#include "platform/testing/HeadlessSession.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/TempDir.h"
#include "wgui/image/MaskedImageDC.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A 2 × 1 picture: red, then white (the transparent colour).
std::string WriteTwoColourFile(const TempDir& folder) {
    // 32-bit bitmap pixels hold red in the third byte, 0x00RRGGBB, while a COLORREF holds it in
    // the lowest. 0x00C80000 is therefore kRed, with 0xC8 = 200.
    const std::uint32_t pixels[2] = {0x00C80000, 0x00FFFFFF};
    const HBITMAP bitmap = ::CreateBitmap(2, 1, 1, 32, pixels);
    const std::string path = folder.File("two.bmp");
    ::SaveBitmapFile(bitmap, path.c_str());
    ::DeleteObject(bitmap);
    // Only the file is needed from here on, so the bitmap is already deleted.
    return path;
}

// A green 2 × 1 destination.
class Destination : public MemoryCanvas {
public:
    // Green differs from the picture's own colours and from black and white, so a pixel left
    // untouched can be told from one that was drawn.
    Destination() : MemoryCanvas(2, 1, kGreen) {}
    std::pair<COLORREF, COLORREF> Pixels() const { return {Pixel(0, 0), Pixel(1, 0)}; }
};

class MaskedImageTest : public ::testing::Test {
protected:
    platform::test::HeadlessSession session;
    TempDir folder;
};

TEST_F(MaskedImageTest, EachOperationOnATwoColourPicture) {
    struct Case {
        const char* name;
        std::function<void(MaskedImageDC&, CDC*)> draw;
        // Expected colour at x = 0, where the picture is red.
        COLORREF opaquePixel;
        // Expected colour at x = 1, where the picture is white and thus transparent. A plain
        // opaque draw gives black there, not white.
        COLORREF transparentPixel;
    };
    const Case cases[] = {
        {"opaque", [](MaskedImageDC& image, CDC* to) { image.DrawOpaque(0, 0, 2, 1, to, 0, 0); }, kRed,
         kBlack},
        {"transparent", [](MaskedImageDC& image, CDC* to) { image.DrawTransparent(0, 0, 2, 1, to, 0, 0); },
         kRed, kGreen},
        {"mask prepared",
         [](MaskedImageDC& image, CDC* to) {
             // The mask is 0 for the opaque pixel and 1 for the transparent one; with the
             // destination prepared these come out as black and white.
             MaskedImageDC::PrepareDestination(to);
             image.DrawMask(0, 0, 2, 1, to, 0, 0);
         },
         kBlack, kWhite},
        {"mask in two colours",
         [](MaskedImageDC& image, CDC* to) {
             // The first colour stands for mask bit 0 and the second for mask bit 1.
             MaskedImageDC::SetDestinationColours(to, kBlue, kYellow);
             image.DrawMask(0, 0, 2, 1, to, 0, 0);
         },
         kBlue, kYellow},
        {"and mask",
         [](MaskedImageDC& image, CDC* to) {
             MaskedImageDC::PrepareDestination(to);
             // Black AND green is black, white AND green is green: a hole is cut where the picture
             // will go.
             image.AndMask(0, 0, 2, 1, to, 0, 0);
         },
         kBlack, kGreen},
        {"paint mask",
         [](MaskedImageDC& image, CDC* to) {
             MaskedImageDC::PrepareDestination(to);
             // Black OR green is green, white OR green is white.
             image.PaintMask(0, 0, 2, 1, to, 0, 0);
         },
         kGreen, kWhite},
        // The mask, then the image, through the one context: it switches bitmaps both ways.
        {"mask then image then mask",
         [](MaskedImageDC& image, CDC* to) {
             MaskedImageDC::PrepareDestination(to);
             // After this step the pixels are black and green. The image then puts red on the
             // first, and the last mask turns the second white without touching the red.
             image.AndMask(0, 0, 2, 1, to, 0, 0);
             image.DrawOpaque(0, 0, 1, 1, to, 0, 0);
             image.PaintMask(1, 0, 2, 1, to, 1, 0);
         },
         kRed, kWhite},
    };
    MaskedImage image(WriteTwoColourFile(folder).c_str(), kWhite);
    ASSERT_TRUE(image.IsLoaded());
    for (const Case& c : cases) {
        // A fresh green canvas for each case, since the AND and OR results depend on what was
        // there before.
        Destination destination;
        MaskedImageDC* dc = image.GetDC();
        c.draw(*dc, &destination.dc);
        image.ReleaseDC();
        EXPECT_EQ(destination.Pixels(), std::make_pair(c.opaquePixel, c.transparentPixel)) << c.name;
    }
}

TEST_F(MaskedImageTest, AMissingFileDrawsNothing) {
    MaskedImage image(folder.File("missing.bmp").c_str(), kWhite);
    EXPECT_FALSE(image.IsLoaded());
    Destination destination;
    // A context is handed out even though nothing was loaded; its drawing calls must then leave
    // the destination alone.
    MaskedImageDC* dc = image.GetDC();
    dc->DrawOpaque(0, 0, 2, 1, &destination.dc, 0, 0);
    dc->DrawTransparent(0, 0, 2, 1, &destination.dc, 0, 0);
    dc->DrawMask(0, 0, 2, 1, &destination.dc, 0, 0);
    dc->AndMask(0, 0, 2, 1, &destination.dc, 0, 0);
    dc->PaintMask(0, 0, 2, 1, &destination.dc, 0, 0);
    image.ReleaseDC();
    EXPECT_EQ(destination.Pixels(), std::make_pair(kGreen, kGreen));
}

TEST_F(MaskedImageTest, UsersShareOneContextThatGoesWithTheLast) {
    MaskedImage image(WriteTwoColourFile(folder).c_str(), kWhite);
    MaskedImageDC* first = image.GetDC();
    EXPECT_EQ(image.GetDC(), first);
    EXPECT_EQ(image.GetUserCount(), 2);
    image.ReleaseDC();
    EXPECT_EQ(image.GetUserCount(), 1);
    image.ReleaseDC();
    EXPECT_EQ(image.GetUserCount(), 0);
    // One release too many leaves the count at 0 instead of taking it to -1.
    image.ReleaseDC();
    EXPECT_EQ(image.GetUserCount(), 0);
}

TEST_F(MaskedImageTest, BetterBitmapLoadsAFileAtItsSizeAndRefusesADamagedOne) {
    BetterBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromFile(WriteTwoColourFile(folder).c_str()));
    BITMAP size{};
    loaded.GetBitmap(&size);
    EXPECT_EQ(size.bmWidth, 2);
    EXPECT_EQ(size.bmHeight, 1);
    const std::string damaged = folder.File("damaged.bmp");
    FILE* file = std::fopen(damaged.c_str(), "wb");
    // Starts with the bitmap signature but is only 13 bytes long, shorter than the 14-byte file
    // header.
    std::fputs("BM not really", file);
    std::fclose(file);
    BetterBitmap refused;
    EXPECT_FALSE(refused.LoadFromFile(damaged.c_str()));
    EXPECT_EQ(refused.GetSafeHandle(), nullptr);
}

} // namespace
