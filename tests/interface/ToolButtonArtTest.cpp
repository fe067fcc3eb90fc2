/*
 * Checks the two button icon pictures against the rectangles that ToolButtonArt gives for them.
 * ArtPicture loads a picture from the data directory, selects it into a memory DC and lets the
 * tests compare single pixels or search a rectangle for anything but the background. Each test
 * must assert that the picture loaded before it trusts a size or a pixel.
 */
#include "interface/sidebar/ToolButtonArt.h"

#include "interface/sidebar/KVOrdersTab.h"
#include "platform/framework/CDC.h"
#include "wgui/image/BetterBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ToolButtonArt::IconRect;

// A picture beside the program, read pixel by pixel.
class ArtPicture {
public:
    // The load result is only stored, as the constructor goes on either way and leaves the test to
    // stop on it.
    explicit ArtPicture(const char* file) {
        loaded = m_bitmap.LoadFromFile((std::string(CORVANE_DATA_DIR) + "/" + file).c_str());
        m_dc.CreateCompatibleDC(nullptr);
        m_previous = m_dc.SelectObject(&m_bitmap);
        BITMAP description{};
        m_bitmap.GetBitmap(&description);
        width = description.bmWidth;
        height = description.bmHeight;
    }
    // Puts the earlier bitmap back so that the DC no longer holds m_bitmap when the members are
    // destroyed.
    ~ArtPicture() { m_dc.SelectObject(m_previous); }

    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    // Whether any pixel of the rectangle differs from the mask colour.
    bool HasInk(IconRect area, COLORREF mask) {
        // Right and bottom are exclusive, so an empty rectangle has no ink.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (At(x, y) != mask)
                    return true;
        return false;
    }

    bool loaded = false;
    int width = 0;
    int height = 0;

private:
    BetterBitmap m_bitmap;
    CDC m_dc;
    CBitmap* m_previous = nullptr;
};

// Every task button's icon lies in its own 11 x 11 cell, the grid between the cells white.
TEST(ToolButtonArtTest, EachTaskIconKeepsToItsCellOnTheTwelvePixelGrid) {
    ArtPicture sheet(ToolButtonArt::kTaskIconFile);
    // Eight columns of 12 pixels plus the closing grid line make 97, four rows make 49.
    ASSERT_TRUE(sheet.loaded);
    EXPECT_EQ(sheet.width, 97);
    EXPECT_EQ(sheet.height, 49);
    for (int32_t type : KVOrdersTab::kTaskTypes) {
        const IconRect cell = ToolButtonArt::TaskIcon(type);
        // Type 9 falls in column 1, row 1, so its cell starts at 13, 13, just past the grid lines
        // at 12.
        EXPECT_EQ(cell.left, type % 8 * 12 + 1);
        EXPECT_EQ(cell.top, type / 8 * 12 + 1);
        EXPECT_TRUE(sheet.HasInk(cell, RGB(255, 255, 255))) << type;
    }
    for (int line = 0; line < sheet.width; line += 12)
        EXPECT_FALSE(sheet.HasInk({line, 0, line + 1, sheet.height}, RGB(255, 255, 255))) << line;
    for (int line = 0; line < sheet.height; line += 12)
        EXPECT_FALSE(sheet.HasInk({0, line, sheet.width, line + 1}, RGB(255, 255, 255))) << line;
}

// The four tool icons at their rectangles, the sight and threat icons with greyed copies 17 pixels
// lower, on magenta.
TEST(ToolButtonArtTest, TheToolIconsLieAtTheirRectanglesWithTheirGreyedCopies) {
    ArtPicture sheet(ToolButtonArt::kToolIconFile);
    ASSERT_TRUE(sheet.loaded);
    const COLORREF magenta = RGB(255, 0, 255);
    EXPECT_EQ(sheet.At(0, 0), magenta);
    for (IconRect icon :
         {ToolButtonArt::kCancelIcon, ToolButtonArt::kAirStrikeIcon, ToolButtonArt::kLineOfSightIcon,
          ToolButtonArt::kThreatsIcon, ToolButtonArt::Greyed(ToolButtonArt::kLineOfSightIcon),
          ToolButtonArt::Greyed(ToolButtonArt::kThreatsIcon)}) {
        EXPECT_TRUE(sheet.HasInk(icon, magenta)) << icon.top;
        // One differing pixel satisfies HasInk, so the bounds need their own check; an exclusive
        // edge may equal the picture's size.
        EXPECT_LE(icon.right, sheet.width);
        EXPECT_LE(icon.bottom, sheet.height);
    }
    EXPECT_EQ(ToolButtonArt::Greyed(ToolButtonArt::kThreatsIcon).top, 86);
    // Ink alone would also pass for an unchanged copy, hence the comparison of one pixel at rows
    // 42 and 59.
    EXPECT_NE(sheet.At(9, 42), sheet.At(9, 42 + 17)) << "the greyed eye differs from the coloured one";
}

} // namespace
