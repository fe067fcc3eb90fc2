/*
 * Checks how Win32ForceIcons finds its cells on the icon sheet and what it paints with them. The
 * UnitSymbolRulesTest cases need no canvas: they call static functions that turn an index, a
 * letter, a fraction or a facing into a width, a row or a rectangle. The UnitSymbolTest cases draw
 * into a MemoryCanvas and then read pixels back, compare two canvases or hand the whole canvas to
 * ExpectGolden. One case also saves a picture, and the last replaces a bitmap resource before it
 * builds an icons object of its own.
 */
#include "GameArtFixture.h"

#include "data/estab/EstabForceIcon.h"
#include "foundation/FixedMath.h"
#include "mapview/icons/GameIconsDC.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "platform/framework/CBitmap.h"
#include "platform/window/ResourceTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

CKepFloat Fraction(double value) {
    return CKepFloat::FromDouble(value);
}

// How many pixels of the column inside the strength box's 7 × 7 area are dark red.
int StrengthBar(MemoryCanvas& canvas, int x) {
    // Samples the single column x + 4 over rows 2 to 8, adding 1 for each match, so the result
    // runs from 0 to 7. Only x moves with the box; the rows are fixed, so the box has to be drawn
    // with its top at 0.
    int bar = 0;
    for (int y = 2; y < 9; ++y)
        bar += canvas.Pixel(x + 4, y) == RGB(168, 0, 0);
    return bar;
}

// Returned by value, so a test can change colours, glyphs or the flag on its own copy without
// touching the others.
EstabForceIcon SampleIcon() {
    EstabForceIcon icon;
    icon.fillColour = KSColor(0x90, 0xA8, 0xC0);
    icon.lightEdgeColour = KSColor(0xD0, 0xE0, 0xF0);
    icon.darkEdgeColour = KSColor(0x30, 0x40, 0x58);
    icon.labelColour = KSColor(KSColor::kBlack);
    icon.markingGlyph = 5;
    icon.symbolGlyph = 22;
    icon.flag = 1;
    return icon;
}

TEST(UnitSymbolRulesTest, TextWidthsOfThePixelFont) {
    EXPECT_EQ(Win32ForceIcons::GetTextWidth("1/2"), 14);
    // The added space is worth two pixels, 16 against 14.
    EXPECT_EQ(Win32ForceIcons::GetTextWidth("1 /2"), 16);
    EXPECT_EQ(Win32ForceIcons::GetTextWidth("bde"), Win32ForceIcons::GetTextWidth("BDE"));
    // ':' has an empty glyph, '~' none: each advances one pixel.
    EXPECT_EQ(Win32ForceIcons::GetTextWidth(":~"), 2);
    EXPECT_EQ(Win32ForceIcons::GetTextWidth("MW"), 18);
    EXPECT_EQ(Win32ForceIcons::GetGlyphRect('a'), Win32ForceIcons::GetGlyphRect('A'));
    EXPECT_EQ(Win32ForceIcons::GetGlyphRect('Z'), CRect(88, 361, 93, 369));
}

TEST(UnitSymbolRulesTest, SheetRectanglesByTheirRules) {
    struct Case {
        const char* name;
        CRect actual;
        CRect expected;
    };
    // Rectangles are left, top, right, bottom, the last two exclusive. The class cells fit a grid
    // of five a row at a pitch of 17 by 11: 22 is row 4, column 2, so left is 1 + 2 × 17 = 35 and
    // top 1 + 4 × 11 = 45. The second set lies 110 lower for classes and 52 lower for pictures.
    // The last two gauge cases pass 3 and -1 and must still get an ordinary 9 × 9 cell.
    const Case cases[] = {
        {"class 0", Win32ForceIcons::GetClassSymbolRect(0, 0), CRect(1, 1, 17, 11)},
        {"class 22", Win32ForceIcons::GetClassSymbolRect(22, 0), CRect(35, 45, 51, 55)},
        {"class 22, second set", Win32ForceIcons::GetClassSymbolRect(22, 1), CRect(35, 155, 51, 165)},
        {"picture 7", Win32ForceIcons::GetPictureSymbolRect(7, 0), CRect(36, 235, 52, 245)},
        {"picture 7, second set", Win32ForceIcons::GetPictureSymbolRect(7, 1), CRect(36, 287, 52, 297)},
        {"state 2", Win32ForceIcons::GetStateIconRect(2), CRect(88, 121, 99, 132)},
        {"status 5", Win32ForceIcons::GetStatusIconRect(5), CRect(88, 229, 99, 240)},
        {"count box 3", Win32ForceIcons::GetCountBoxRect(3), CRect(88, 277, 99, 288)},
        {"size mark 8", Win32ForceIcons::GetSizeMarkRect(8), CRect(59, 334, 77, 341)},
        {"small icon 4", Win32ForceIcons::GetSmallIconRect(4), CRect(96, 380, 114, 388)},
        {"gauge kind 0 at 0", Win32ForceIcons::GetGaugeRect(CKepFloat(), 0), CRect(101, 288, 110, 297)},
        {"gauge kind 2 at 0", Win32ForceIcons::GetGaugeRect(CKepFloat(), 2), CRect(101, 83, 110, 92)},
        {"gauge kind 6 at 0", Win32ForceIcons::GetGaugeRect(CKepFloat(), 6), CRect(101, 241, 110, 250)},
        {"gauge kind 1 at 1.0", Win32ForceIcons::GetGaugeRect(CKepFloat(1), 1), CRect(101, 35, 110, 44)},
        {"gauge kind 3 at 0.5", Win32ForceIcons::GetGaugeRect(Fraction(0.5), 3), CRect(101, 114, 110, 123)},
        {"gauge kind 4 above 1", Win32ForceIcons::GetGaugeRect(CKepFloat(3), 4), CRect(101, 179, 110, 188)},
        {"gauge kind 5 below 0", Win32ForceIcons::GetGaugeRect(-CKepFloat(1), 5), CRect(101, 193, 110, 202)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(UnitSymbolRulesTest, FacingArrowsForTheEightSectors) {
    // Facings counted counter-clockwise from north in eighths of a turn; the rows run clockwise.
    const int expectedRows[8] = {0, 7, 6, 5, 4, 3, 2, 1};
    for (int eighth = 0; eighth < 8; ++eighth) {
        // Multiplying the raw value before dividing by 4 rounds just once; dividing first would
        // multiply the lost remainder by up to 7.
        const CKepFloat facing = CKepFloat::FromRaw(kFixedPi.GetRaw() * eighth / 4);
        EXPECT_EQ(Win32ForceIcons::GetFacingArrowRow(facing), expectedRows[eighth]) << eighth;
        // Rows are 12 pixels apart below a one-pixel margin: an eighth of 1 gives row 7, whose top
        // is 7 × 12 + 1 = 85.
        EXPECT_EQ(Win32ForceIcons::GetFacingArrowRect(facing).top, expectedRows[eighth] * 12 + 1) << eighth;
    }
    // A facing just short of the next sector's edge keeps its arrow.
    EXPECT_EQ(Win32ForceIcons::GetFacingArrowRow(CKepFloat::FromRaw(1600)), 0);
    // Sector 0 reaches to both sides of north, so a slightly negative facing must land in row 0
    // without being wrapped into a full turn first.
    EXPECT_EQ(Win32ForceIcons::GetFacingArrowRow(CKepFloat::FromRaw(-1600)), 0);
}

// GoogleTest builds a new fixture for each test, so no test sees icons used by another. The member
// is constructed after the GameArtTest base and before any SetUp runs.
class UnitSymbolTest : public GameArtTest {
protected:
    Win32ForceIcons icons;
};

TEST_F(UnitSymbolTest, StrengthBarsByTheirThresholds) {
    struct Case {
        double value;
        int bar;
    };
    // The values sit on and just below each threshold: 0.8 still fills the bar and 0.79 drops it
    // to 4. The exact ones pass through Fraction, so their fixed-point forms must also count as
    // having reached the threshold.
    const Case cases[] = {{1.0, 7},   {0.8, 7}, {0.79, 4},   {0.5, 4},
                          {0.499, 2}, {0.1, 2}, {0.0999, 0}, {0.0, 0}};
    for (const Case& c : cases) {
        MemoryCanvas canvas(11, 11, kField);
        icons.DrawStrengthBox(&canvas.dc, CPoint(0, 0), Fraction(c.value));
        EXPECT_EQ(StrengthBar(canvas, 0), c.bar) << c.value;
        // The white inside and the black border stay the same at every strength; only the bar may
        // change.
        EXPECT_EQ(canvas.Pixel(1, 1), RGB(255, 255, 255)) << c.value;
        EXPECT_EQ(canvas.Pixel(0, 5), RGB(0, 0, 0)) << c.value;
    }
}

TEST_F(UnitSymbolTest, StatusSquaresInTheirColoursWithTheLitCorner) {
    struct Case {
        int type;
        COLORREF frame;
        COLORREF fill;
    };
    // Type 0 expects black for both frame and fill, yet its lit corner is still white.
    const Case cases[] = {{1, RGB(0, 0, 128), RGB(0, 188, 242)},
                          {2, RGB(145, 112, 0), RGB(255, 198, 0)},
                          {3, RGB(244, 0, 0), RGB(255, 74, 74)},
                          {4, RGB(51, 51, 51), RGB(255, 255, 255)},
                          {0, RGB(0, 0, 0), RGB(0, 0, 0)}};
    for (const Case& c : cases) {
        MemoryCanvas canvas(5, 5, kField);
        icons.DrawStatusSquare(&canvas.dc, CPoint(0, 0), c.type);
        EXPECT_EQ(canvas.Pixel(4, 4), c.frame) << c.type;
        // For type 4 the fill is white as well, so there this pixel and the lit corner look alike.
        EXPECT_EQ(canvas.Pixel(3, 3), c.fill) << c.type;
        EXPECT_EQ(canvas.Pixel(1, 1), RGB(255, 255, 255)) << c.type;
    }
}

TEST_F(UnitSymbolTest, LowerCaseDrawsAsUpperCase) {
    MemoryCanvas upper(40, 10, kField);
    MemoryCanvas lower(40, 10, kField);
    icons.DrawText(&upper.dc, CPoint(1, 1), "2 BDE", RGB(250, 250, 0));
    icons.DrawText(&lower.dc, CPoint(1, 1), "2 bde", RGB(250, 250, 0));
    EXPECT_EQ(lower.DifferingPixels(upper), 0);
    // Two blank canvases would also be equal, so this makes sure that the text left some ink.
    EXPECT_GT(upper.CountPixels(RGB(250, 250, 0)), 40);
}

TEST_F(UnitSymbolTest, CentredTextStartsHalfItsWidthLeftOfThePoint) {
    MemoryCanvas canvas(40, 10, kField);
    // "1" advances 4: it starts at 20 - 2, its second row inked across its three columns.
    icons.DrawCentredText(&canvas.dc, CPoint(20, 1), "1", RGB(250, 250, 0));
    EXPECT_EQ(canvas.Pixel(17, 2), kField);
    EXPECT_EQ(canvas.Pixel(18, 2), RGB(250, 250, 0));
    EXPECT_EQ(canvas.Pixel(20, 2), RGB(250, 250, 0));
    // The fourth column of the advance is the gap after the digit and keeps the ground colour.
    EXPECT_EQ(canvas.Pixel(21, 2), kField);
}

TEST_F(UnitSymbolTest, ACountAboveNineShowsNine) {
    MemoryCanvas ten(11, 11, kField);
    MemoryCanvas nine(11, 11, kField);
    icons.DrawCountBox(&ten.dc, CPoint(0, 0), 10, 0);
    icons.DrawCountBox(&nine.dc, CPoint(0, 0), 9, 0);
    EXPECT_EQ(ten.DifferingPixels(nine), 0);
    // Guards the comparison above against passing because neither call drew anything.
    EXPECT_GT(nine.CountPixels(RGB(255, 255, 255)), 10);
}

TEST_F(UnitSymbolTest, FlagMarkAndMarkerPin) {
    MemoryCanvas canvas(20, 20, RGB(0, 0, 200));
    icons.DrawFlagMark(&canvas.dc, CPoint(1, 1), RGB(200, 0, 0), RGB(0, 0, 200));
    EXPECT_EQ(canvas.Pixel(4, 3), RGB(200, 0, 0));
    EXPECT_EQ(canvas.Pixel(1, 5), RGB(200, 0, 0));
    // The pixel between the two colours is their even mix: (200 + 0) / 2 = 100 red and (0 + 200) /
    // 2 = 100 blue. The second colour equals the canvas ground, so the mark fades into it.
    EXPECT_EQ(canvas.Pixel(2, 5), RGB(100, 0, 100));
    EXPECT_EQ(canvas.Pixel(3, 5), RGB(0, 0, 200));

    // The point given is not the pin's top left corner: the pixels checked below lie up to five
    // columns left of it and nine rows above it.
    icons.DrawMarkerPin(&canvas.dc, CPoint(12, 16), RGB(220, 180, 0));
    EXPECT_EQ(canvas.Pixel(12, 14), RGB(220, 180, 0));
    EXPECT_EQ(canvas.Pixel(10, 14), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(7, 7), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(8, 8), RGB(220, 180, 0));
}

TEST_F(UnitSymbolTest, SymbolBodyWithDesignationSizeMarkAndClassSymbol) {
    // The caller owns the returned bitmap, so the unique_ptr frees it even when an assertion ends
    // the test early.
    const std::unique_ptr<CBitmap> symbol(icons.CreateSymbolBitmap(SampleIcon(), "2/47"));
    ASSERT_NE(symbol, nullptr);
    MemoryCanvas canvas(40, 37, kField);
    CDC source;
    source.CreateCompatibleDC(nullptr);
    CBitmap* before = source.SelectObject(symbol.get());
    // The 36 × 33 copy leaves a two-pixel margin all round, so a canvas position is the bitmap's
    // own plus 2: canvas (2, 2) is bitmap (0, 0).
    canvas.dc.BitBlt(2, 2, 36, 33, &source, 0, 0, SRCCOPY);
    // GDI does not allow a bitmap to be deleted while it is selected into a DC, so the earlier one
    // goes back first.
    source.SelectObject(before);
    // The outline leaves its corners to the ground; the strip is silver.
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(3, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(32, 28), RGB(192, 192, 192));
    EXPECT_EQ(canvas.Pixel(30, 20), RGB(0x90, 0xA8, 0xC0));
    ExpectGolden(canvas, "symbol_body");
}

TEST_F(UnitSymbolTest, GaugesStrengthBoxesStatusSquaresAndCountBoxesInARow) {
    // Seven columns of 14 pixels and a margin of 2: the first column starts at 2, the last at 2 +
    // 6 × 14 = 86.
    MemoryCanvas canvas(7 * 14 + 2, 4 * 14 + 2, kField);
    // Kind and fill rise together, so each kind is shown at a different level: kind 0 empty, kind
    // 3 at 0.5, kind 6 full.
    for (int kind = 0; kind < 7; ++kind)
        icons.DrawGauge(&canvas.dc, CPoint(2 + kind * 14, 2), Fraction(kind / 6.0), kind);
    // By the thresholds tested above, these give bars of 7, 7, 4, 2 and 0.
    const double strengths[] = {1.0, 0.8, 0.5, 0.1, 0.05};
    for (int box = 0; box < 5; ++box)
        icons.DrawStrengthBox(&canvas.dc, CPoint(2 + box * 14, 16), Fraction(strengths[box]));
    for (int type = 0; type < 5; ++type)
        icons.DrawStatusSquare(&canvas.dc, CPoint(5 + type * 14, 33), type);
    // The counts run 1, 3, 5, 7, 9, 11, so the last box is one that must show nine.
    for (int kind = 0; kind < 6; ++kind)
        icons.DrawCountBox(&canvas.dc, CPoint(2 + kind * 14, 44), kind * 2 + 1, kind);
    ExpectGolden(canvas, "gauges_and_boxes");
}

// For a person to compare: every unit type at a few sizes in the three sample armies' colours, with
// its picture symbol, over a field green and a ploughed brown.
TEST_F(UnitSymbolTest, TheSampleArmiesOverTheMapsGrounds) {
    // Each row holds the fill, the light edge and the dark edge, in the order in which the loop
    // below copies them.
    const KSColor armies[3][3] = {
        {KSColor(0x90, 0xA8, 0xC0), KSColor(0xD0, 0xE0, 0xF0), KSColor(0x30, 0x40, 0x58)},
        {KSColor(0xA0, 0xA8, 0x78), KSColor(0xE0, 0xE8, 0xC0), KSColor(0x48, 0x50, 0x28)},
        {KSColor(0xD8, 0xB0, 0x80), KSColor(0xF8, 0xE0, 0xC0), KSColor(0x70, 0x48, 0x20)}};
    MemoryCanvas canvas(20 * 40 + 4, 6 * 40 + 4, kField);
    // The brown half starts at y = 122, two pixels above row 3, whose bodies start at 4 + 3 × 40 =
    // 124.
    canvas.dc.FillSolidRect(0, 3 * 40 + 2, 20 * 40 + 4, 3 * 40 + 2, RGB(150, 122, 84));
    // Taking the row modulo 3 puts each army on both grounds: rows 0 to 2 on green with class
    // symbols, rows 3 to 5 on brown with picture symbols.
    for (int row = 0; row < 6; ++row) {
        EstabForceIcon icon = SampleIcon();
        icon.fillColour = armies[row % 3][0];
        icon.lightEdgeColour = armies[row % 3][1];
        icon.darkEdgeColour = armies[row % 3][2];
        icon.flag = 0;
        for (int unitType = 0; unitType < 20; ++unitType) {
            icon.symbolGlyph = unitType + 8;
            // Cycles the marking through 3 to 8 and shifts it by one each row: type 5 in row 1
            // gives 3 + 6 % 6 = 3.
            icon.markingGlyph = 3 + (unitType + row) % 6;
            const CPoint at(4 + unitType * 40, 4 + row * 40);
            icons.DrawSymbolBody(&canvas.dc, at, icon, row < 3 ? "1/12" : "B");
            const CRect symbol = row < 3 ? Win32ForceIcons::GetClassSymbolRect(icon.symbolGlyph, 0)
                                         : Win32ForceIcons::GetPictureSymbolRect(icon.symbolGlyph, 0);
            // The symbol and the gauge go on after the body, which would otherwise paint over
            // them.
            GameIconsDC(icons).DrawTransparent(symbol, &canvas.dc, at.x + 3, at.y + 3);
            icons.DrawGauge(&canvas.dc, CPoint(at.x + 22, at.y + 3), Fraction(unitType / 19.0), 0);
        }
    }
    // Each body in its army's colour right of its designation and below its gauge, on its row's ground.
    for (int row = 0; row < 6; ++row)
        for (int unitType = 0; unitType < 20; ++unitType)
            EXPECT_EQ(canvas.Pixel(4 + unitType * 40 + 28, 4 + row * 40 + 18), armies[row % 3][0].GetValue())
                << row << ", " << unitType;
    EXPECT_EQ(canvas.Pixel(1, 1), kField);
    EXPECT_EQ(canvas.Pixel(1, 3 * 40 + 3), RGB(150, 122, 84));
    // Makes missing parent folders too and accepts a folder that already exists, so the test can
    // be run again.
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(canvas.SavePng(std::string(CORVANE_SCREENSHOT_DIR) + "/sample_armies.png"));
}

TEST_F(UnitSymbolTest, WithoutItsSheetNothingIsDrawn) {
    // Has to come before sheetless is built. The fixture's own icons already exist by now, which
    // is why the test uses a second object.
    platform::ResourceTable::Instance().AddBitmap(platform::ProgramModule(), 4010, "Resources/none.bmp");
    Win32ForceIcons sheetless;
    MemoryCanvas canvas(20, 12, kField);
    sheetless.DrawText(&canvas.dc, CPoint(0, 0), "AB", RGB(0, 0, 0));
    sheetless.DrawSmallIcon(&canvas.dc, CPoint(0, 0), 1);
    // 240 is 20 × 12, the whole canvas, so not one pixel may have changed.
    EXPECT_EQ(canvas.CountPixels(kField), 240);
}

} // namespace
