/*
 * Checks blits pixel by pixel against plain bitwise formulas and hand-worked values, across colour
 * depths, masks, stretching, overlap, transparency and alpha. The table-driven tests fill
 * destination and source from one Values sequence, take a Snapshot of the destination, blit once,
 * and expect the formula inside the rectangle and the old value outside it. FormatMask cuts the
 * formulas' 32-bit results to the destination's depth. The other tests use a few chosen pixels or
 * compare two ways of drawing the same thing. Brushes a test creates are deselected before they
 * are destroyed.
 */
#include "TestCanvas.h"

#include "platform/graphics/Gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Raw = std::uint32_t;

Raw FormatMask(int bitsPerPixel) {
    // Shifting a 32-bit value by 32 is undefined in C++, so that depth gets its mask directly.
    // Depth 16 gives 0xFFFF and depth 1 gives 1.
    return bitsPerPixel == 32 ? 0xFFFFFFFF : (Raw{1} << bitsPerPixel) - 1;
}

// Deterministic pixel values.
class Values {
public:
    Raw Next(Raw mask) {
        // Multiplier and increment are both odd, so the state's lowest bit flips at each step.
        // Mixing in bit 13 below keeps one-bit pixels from simply alternating.
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state ^ (m_state >> 13)) & mask;
    }

private:
    Raw m_state = 12345;
};

// Draws on the caller's sequence, so a second canvas filled from the same object carries on where
// the first stopped and does not repeat its pixels.
void FillWithValues(const TestCanvas& canvas, Values& values) {
    const Raw mask = FormatMask(canvas.Pixels().BitsPerPixel());
    for (int y = 0; y < canvas.Pixels().Height(); ++y)
        for (int x = 0; x < canvas.Pixels().Width(); ++x)
            canvas.SetRaw(x, y, values.Next(mask));
}

// Pixels are stored row by row, so (x, y) is found at y * width + x. Callers take this before the
// blit, when the old destination values are still there.
std::vector<Raw> Snapshot(const TestCanvas& canvas) {
    std::vector<Raw> raws;
    for (int y = 0; y < canvas.Pixels().Height(); ++y)
        for (int x = 0; x < canvas.Pixels().Width(); ++x)
            raws.push_back(canvas.Raw(x, y));
    return raws;
}

struct BinaryOperation {
    const char* name;
    // Bits 16 to 23 hold a truth table: the result for brush bit p, source bit s and destination
    // bit d is bit 4p + 2s + d. SRCAND has 0x88 there, that is bits 3 and 7, the two cases where s
    // and d are both 1.
    DWORD rop;
    // May set bits above the pixel's depth, as ~s does, so callers mask the result.
    std::function<Raw(Raw s, Raw d)> expected;
};

// The sixteen entries are all the functions two bits can have. None depends on the brush, so both
// hex digits of the truth table byte are equal, as in 0x22 for d & ~s.
const BinaryOperation kBinaryOperations[] = {
    {"BLACKNESS", BLACKNESS, [](Raw, Raw) { return 0u; }},
    {"NOTSRCERASE", NOTSRCERASE, [](Raw s, Raw d) { return ~(s | d); }},
    {"DstAndNotSrc", 0x00220326, [](Raw s, Raw d) { return d & ~s; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](Raw s, Raw) { return ~s; }},
    {"SRCERASE", SRCERASE, [](Raw s, Raw d) { return s & ~d; }},
    {"DSTINVERT", DSTINVERT, [](Raw, Raw d) { return ~d; }},
    {"SRCINVERT", SRCINVERT, [](Raw s, Raw d) { return s ^ d; }},
    {"NotSrcAndDst", 0x007700E6, [](Raw s, Raw d) { return ~(s & d); }},
    {"SRCAND", SRCAND, [](Raw s, Raw d) { return s & d; }},
    {"NotSrcXorDst", 0x00990066, [](Raw s, Raw d) { return ~(s ^ d); }},
    {"DstCopy", 0x00AA0029, [](Raw, Raw d) { return d; }},
    {"MERGEPAINT", MERGEPAINT, [](Raw s, Raw d) { return ~s | d; }},
    {"SRCCOPY", SRCCOPY, [](Raw s, Raw) { return s; }},
    {"SrcOrNotDst", 0x00DD0228, [](Raw s, Raw d) { return s | ~d; }},
    {"SRCPAINT", SRCPAINT, [](Raw s, Raw d) { return s | d; }},
    {"WHITENESS", WHITENESS, [](Raw, Raw) { return ~0u; }},
};

struct FormatPair {
    int destination;
    int source;
};

class BinaryOperationTest : public testing::TestWithParam<FormatPair> {};

// Every source/destination operation on raw values, away from byte and row boundaries: the rows
// start at odd pixels and end mid-word, and nothing outside the rectangle changes.
TEST_P(BinaryOperationTest, CombinesSourceAndDestinationBitwise) {
    const FormatPair formats = GetParam();
    const int width = 21;
    const Raw mask = FormatMask(formats.destination);
    for (const BinaryOperation& operation : kBinaryOperations) {
        SCOPED_TRACE(operation.name);
        TestCanvas destination(width, 3, formats.destination);
        TestCanvas source(width, 3, formats.source);
        Values values;
        FillWithValues(destination, values);
        FillWithValues(source, values);
        const std::vector<Raw> before = Snapshot(destination);

        // Destination columns 3 to 17 of row 1 take source columns 5 to 19 of row 2. In one-bit
        // bitmaps the two runs start at different bits of a byte, and at 24 bits the destination
        // starts at byte 9, which is not a 32-bit boundary.
        ASSERT_TRUE(BitBlt(destination.Dc(), 3, 1, 15, 1, source.Dc(), 5, 2, operation.rop));

        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x) {
                const Raw old = before[static_cast<size_t>(y * width + x)];
                const bool inside = y == 1 && x >= 3 && x < 18;
                // The source column is x + 2 because the two rectangles start at 5 and 3.
                const Raw expected = inside ? operation.expected(source.Raw(x + 2, 2), old) & mask : old;
                ASSERT_EQ(destination.Raw(x, y), expected) << "at " << x << "," << y;
            }
        }
    }
}

// The formulas take raw source values unconverted, so both depths of a pair must keep a colour in
// the same bits. A 24-bit source suits a 32-bit destination because the low 24 bits agree and the
// absent top byte counts as 0; NOTSRCCOPY then expects 0xFF in that byte.
INSTANTIATE_TEST_SUITE_P(Formats, BinaryOperationTest,
                         testing::Values(FormatPair{32, 32}, FormatPair{24, 24}, FormatPair{16, 16},
                                         FormatPair{32, 24}, FormatPair{1, 1}),
                         [](const testing::TestParamInfo<FormatPair>& info) {
                             return std::to_string(info.param.destination) + "From" +
                                    std::to_string(info.param.source);
                         });

// A monochrome source takes the destination's text colour for 0 and its background for 1 before the
// operation, on every colour depth, rows starting mid-byte in the source.
TEST(BinaryOperationTest, MonochromeSourceCombinesInTheDestinationsColours) {
    const int width = 21;
    for (const int depth : {16, 24, 32}) {
        for (const BinaryOperation& operation : kBinaryOperations) {
            SCOPED_TRACE(std::to_string(depth) + " " + operation.name);
            TestCanvas destination(width, 3, depth);
            TestCanvas source(width, 3, 1);
            Values values;
            FillWithValues(destination, values);
            FillWithValues(source, values);
            SetTextColor(destination.Dc(), RGB(200, 30, 90));
            SetBkColor(destination.Dc(), RGB(20, 180, 250));
            // The operation works on stored values, so the colours are first converted to the
            // destination's depth; at 16 bits that loses their low bits.
            const Raw text = destination.Pixels().FromColor(RGB(200, 30, 90));
            const Raw background = destination.Pixels().FromColor(RGB(20, 180, 250));
            const std::vector<Raw> before = Snapshot(destination);

            ASSERT_TRUE(BitBlt(destination.Dc(), 3, 1, 15, 1, source.Dc(), 5, 2, operation.rop));

            for (int x = 0; x < width; ++x) {
                // Row 1 of the snapshot starts at index width.
                const Raw old = before[static_cast<size_t>(width + x)];
                const bool inside = x >= 3 && x < 18;
                // The test on inside comes first so that the source is not read past its end: x =
                // 20 would ask for column 22 of 21. The value chosen outside the rectangle is
                // never used.
                const Raw converted = inside && source.Raw(x + 2, 2) ? background : text;
                const Raw expected = inside ? operation.expected(converted, old) & FormatMask(depth) : old;
                ASSERT_EQ(destination.Raw(x, 1), expected) << "at " << x;
            }
        }
    }
}

struct PatternOperation {
    const char* name;
    DWORD rop;
    std::function<Raw(Raw p, Raw s, Raw d)> expected;
};

TEST(PatternOperationTest, CombinesTheBrushWithSourceAndDestination) {
    // The last two entries choose bit by bit. Where the source is 1, DstWhereSrcElsePat keeps the
    // destination and PatWhereSrcElseDst takes the brush; where it is 0 they do the opposite.
    const PatternOperation operations[] = {
        {"PATCOPY", PATCOPY, [](Raw p, Raw, Raw) { return p; }},
        {"PATINVERT", PATINVERT, [](Raw p, Raw, Raw d) { return p ^ d; }},
        {"MERGECOPY", MERGECOPY, [](Raw p, Raw s, Raw) { return p & s; }},
        {"PATPAINT", PATPAINT, [](Raw p, Raw s, Raw d) { return p | ~s | d; }},
        {"DstWhereSrcElsePat", 0x00B8074A, [](Raw p, Raw s, Raw d) { return (s & d) | (~s & p); }},
        {"PatWhereSrcElseDst", 0x00E20746, [](Raw p, Raw s, Raw d) { return (s & p) | (~s & d); }},
    };
    struct Case {
        int bitsPerPixel;
        COLORREF brush;
        // The brush as stored in a pixel, written out so that the expectation does not lean on the
        // conversion being used. At 16 bits each channel keeps its top five bits: 255 becomes 31,
        // 130 becomes 16 and 7 becomes 0, and 31 * 1024 + 16 * 32 is 0x7E00.
        Raw brushRaw;
    };
    for (const Case& format :
         {Case{32, RGB(0x12, 0x34, 0x56), 0x00123456}, Case{16, RGB(255, 130, 7), 0x7E00}}) {
        const Raw mask = FormatMask(format.bitsPerPixel);
        for (const PatternOperation& operation : operations) {
            SCOPED_TRACE(std::string(operation.name) + " at " + std::to_string(format.bitsPerPixel));
            TestCanvas destination(9, 2, format.bitsPerPixel);
            TestCanvas source(9, 2, format.bitsPerPixel);
            Values values;
            FillWithValues(destination, values);
            FillWithValues(source, values);
            const std::vector<Raw> before = Snapshot(destination);
            TestBrush brush(format.brush);
            SelectObject(destination.Dc(), brush.Get());

            ASSERT_TRUE(BitBlt(destination.Dc(), 1, 0, 7, 2, source.Dc(), 2, 0, operation.rop));

            for (int x = 0; x < 9; ++x) {
                const Raw old = before[static_cast<size_t>(9 + x)];
                const bool inside = x >= 1 && x < 8;
                // Only row 1 is compared; its old values start at index 9. The source column is x
                // + 1, as the rectangles start at 2 and 1.
                EXPECT_EQ(destination.Raw(x, 1),
                          inside ? operation.expected(format.brushRaw, source.Raw(x + 1, 1), old) & mask
                                 : old)
                    << "at " << x;
            }
            // The brush was declared after the destination canvas and so is destroyed before it.
            // The DC must therefore let go of it here.
            SelectObject(destination.Dc(), GetStockObject(WHITE_BRUSH));
        }
    }
}

// On a monochrome bitmap a black brush is pattern 0 and a white one pattern 1, so four pixels with
// the four source/destination bit pairs show a code's whole truth table in two blits.
TEST(PatternOperationTest, EveryTernaryCodeFollowsItsTruthTable) {
    TestCanvas destination(4, 1, 1);
    TestCanvas source(4, 1, 1);
    source.SetRow(0, {0, 0, 1, 1});
    // The old destination bits are kept apart from the bitmap because each blit overwrites them;
    // the row is set again before the next one.
    const Raw destinationBits[] = {0, 1, 0, 1};
    for (int code = 0; code < 256; ++code) {
        for (int pattern = 0; pattern < 2; ++pattern) {
            destination.SetRow(0, {0, 1, 0, 1});
            SelectObject(destination.Dc(), GetStockObject(pattern ? WHITE_BRUSH : BLACK_BRUSH));
            // Only the code byte is filled in and the low word is 0, so the operation has to be
            // worked out from the truth table and not from a list of known values.
            ASSERT_TRUE(
                BitBlt(destination.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, static_cast<DWORD>(code) << 16));
            for (int x = 0; x < 4; ++x) {
                // Pattern 0 reads bits 0 to 3 of the code and pattern 1 bits 4 to 7, one for each
                // pixel. Code 0xB8 is 10111000 in binary, so with pattern 1 the four pixels become
                // 1, 1, 0, 1.
                const int index = pattern << 2 | static_cast<int>(source.Raw(x, 0)) << 1 |
                                  static_cast<int>(destinationBits[x]);
                ASSERT_EQ(destination.Raw(x, 0), static_cast<Raw>((code >> index) & 1))
                    << "code " << code << " pattern " << pattern << " pixel " << x;
            }
        }
    }
}

TEST(PatBltTest, PaintsThePatternAndRefusesSourceOperations) {
    TestCanvas canvas(4, 2, 32);
    canvas.Fill(0x00ABCDEF);
    SelectObject(canvas.Dc(), GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(canvas.Dc(), 0, 0, 4, 2, PATCOPY)) << "a hollow brush paints nothing";
    EXPECT_EQ(canvas.Raw(0, 0), 0x00ABCDEFu);

    SelectObject(canvas.Dc(), GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(PatBlt(canvas.Dc(), 4, 2, -2, -1, PATCOPY)) << "negative extents cover [x + extent, x)";
    // Starting from (4,2) and going two columns left and one row up covers columns 2 and 3 of row
    // 1, and nothing else.
    EXPECT_EQ(canvas.Raw(2, 1), 0x00808080u);
    EXPECT_EQ(canvas.Raw(3, 1), 0x00808080u);
    EXPECT_EQ(canvas.Raw(1, 1), 0x00ABCDEFu);
    EXPECT_EQ(canvas.Raw(3, 0), 0x00ABCDEFu);

    // SRCCOPY needs a source, which PatBlt does not have.
    EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 4, 2, SRCCOPY));
}

// Colours between monochrome and colour bitmaps follow the destination's text and background colours
// one way and the source's background colour the other; the other DC's colours play no part.
TEST(ColourConversionTest, MonochromeSourcePaintsInTheDestinationsTextAndBackgroundColours) {
    TestCanvas mono(4, 1, 1);
    mono.SetRow(0, {0, 1, 1, 0});
    TestCanvas colour(4, 1, 32);
    SetTextColor(colour.Dc(), RGB(255, 0, 0));
    SetBkColor(colour.Dc(), RGB(0, 0, 255));
    // Green and yellow are decoys: if the source DC's colours were used, they would show up in the
    // result.
    SetTextColor(mono.Dc(), RGB(0, 255, 0));
    SetBkColor(mono.Dc(), RGB(255, 255, 0));

    ASSERT_TRUE(BitBlt(colour.Dc(), 0, 0, 4, 1, mono.Dc(), 0, 0, SRCCOPY));

    EXPECT_EQ(GetPixel(colour.Dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(colour.Dc(), 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(colour.Dc(), 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(colour.Dc(), 3, 0), RGB(255, 0, 0));
}

TEST(ColourConversionTest, ColourSourceGivesWhiteWhereItMatchesItsBackgroundColour) {
    TestCanvas colour(4, 1, 32);
    const COLORREF background = RGB(10, 20, 30);
    SetPixel(colour.Dc(), 0, 0, background);
    // One step of blue away from the background already gives 0, and so does white further on.
    // What counts is equality with the background colour, not brightness.
    SetPixel(colour.Dc(), 1, 0, RGB(10, 20, 31));
    SetPixel(colour.Dc(), 2, 0, background);
    SetPixel(colour.Dc(), 3, 0, RGB(255, 255, 255));
    SetBkColor(colour.Dc(), background);
    TestCanvas mono(4, 1, 1);
    SetBkColor(mono.Dc(), RGB(255, 255, 255));

    ASSERT_TRUE(BitBlt(mono.Dc(), 0, 0, 4, 1, colour.Dc(), 0, 0, SRCCOPY));

    EXPECT_EQ(mono.Raw(0, 0), 1u);
    EXPECT_EQ(mono.Raw(1, 0), 0u);
    EXPECT_EQ(mono.Raw(2, 0), 1u);
    EXPECT_EQ(mono.Raw(3, 0), 0u);
}

TEST(ColourConversionTest, SixteenBitSourceMatchesItsBackgroundAfterQuantisation) {
    TestCanvas colour(2, 1, 16);
    SetPixel(colour.Dc(), 0, 0, RGB(250, 0, 0));
    SetPixel(colour.Dc(), 1, 0, RGB(240, 0, 0));
    // At five bits a channel 250 and 255 both become 31 while 240 becomes 30, and 3 and 7 become
    // 0. The background therefore equals the first pixel but not the second, although neither
    // matches it as a full colour.
    SetBkColor(colour.Dc(), RGB(255, 3, 7));
    TestCanvas mono(2, 1, 1);

    ASSERT_TRUE(BitBlt(mono.Dc(), 0, 0, 2, 1, colour.Dc(), 0, 0, SRCCOPY));

    EXPECT_EQ(mono.Raw(0, 0), 1u);
    EXPECT_EQ(mono.Raw(1, 0), 0u);
}

TEST(ColourConversionTest, StretchingConvertsAsCopyingDoes) {
    TestCanvas mono(2, 1, 1);
    mono.SetRow(0, {0, 1});
    TestCanvas colour(4, 1, 32);
    SetTextColor(colour.Dc(), RGB(255, 0, 0));
    SetBkColor(colour.Dc(), RGB(0, 0, 255));

    // Each source pixel covers two columns, so the colour changes between columns 1 and 2.
    ASSERT_TRUE(StretchBlt(colour.Dc(), 0, 0, 4, 1, mono.Dc(), 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(colour.Dc(), 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(colour.Dc(), 2, 0), RGB(0, 0, 255));

    SetBkColor(colour.Dc(), RGB(255, 0, 0));
    // Halving the row samples columns 1 and 3, which are red and blue by now. Red is the
    // background colour just set, so it gives 1.
    ASSERT_TRUE(StretchBlt(mono.Dc(), 0, 0, 2, 1, colour.Dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(mono.Raw(0, 0), 1u) << "the source's background colour gives white";
    EXPECT_EQ(mono.Raw(1, 0), 0u);
}

// The classic sprite: AND with a mask (1 = see-through), OR the sprite (black where see-through);
// MaskBlt with "keep" where the mask is 1 and SRCCOPY elsewhere gives the same picture.
TEST(ColourConversionTest, MaskAndSpriteCompose) {
    const COLORREF backdrop = RGB(20, 40, 60);
    const COLORREF ink = RGB(200, 100, 50);
    TestCanvas mask(4, 1, 1);
    mask.SetRow(0, {1, 0, 0, 1});
    TestCanvas sprite(4, 1, 32);
    SetPixel(sprite.Dc(), 1, 0, ink);
    SetPixel(sprite.Dc(), 2, 0, ink);
    TestCanvas pair(4, 1, 32);
    TestCanvas single(4, 1, 32);
    const TestBrush backdropBrush(backdrop);
    for (const TestCanvas* canvas : {&pair, &single}) {
        SelectObject(canvas->Dc(), backdropBrush.Get());
        PatBlt(canvas->Dc(), 0, 0, 4, 1, PATCOPY);
        // backdropBrush is destroyed before the canvases declared ahead of it, so neither DC may
        // still hold it at the end.
        SelectObject(canvas->Dc(), GetStockObject(WHITE_BRUSH));
    }

    // With a DC's default colours a mask bit of 1 becomes white and 0 becomes black. The AND thus
    // keeps the backdrop at both ends and blackens the two middle pixels.
    ASSERT_TRUE(BitBlt(pair.Dc(), 0, 0, 4, 1, mask.Dc(), 0, 0, SRCAND));
    // The OR puts ink on the blackened pixels; over a backdrop that was not cleared the bits of
    // both colours would mix.
    ASSERT_TRUE(BitBlt(pair.Dc(), 0, 0, 4, 1, sprite.Dc(), 0, 0, SRCPAINT));
    // MAKEROP4 takes the operation for mask bits of 1 first: 0x00AA0029 keeps the destination
    // there, and SRCCOPY applies where the mask is 0.
    ASSERT_TRUE(MaskBlt(single.Dc(), 0, 0, 4, 1, sprite.Dc(), 0, 0, mask.Bitmap(), 0, 0,
                        MAKEROP4(0x00AA0029, SRCCOPY)));

    for (const TestCanvas* canvas : {&pair, &single}) {
        EXPECT_EQ(GetPixel(canvas->Dc(), 0, 0), backdrop);
        EXPECT_EQ(GetPixel(canvas->Dc(), 1, 0), ink);
        EXPECT_EQ(GetPixel(canvas->Dc(), 2, 0), ink);
        EXPECT_EQ(GetPixel(canvas->Dc(), 3, 0), backdrop);
    }
}

// The mask is read at its own pixel coordinates, which no DC origin moves, while the destination and
// source follow their DCs' origins.
TEST(MaskBltTest, ReadsTheMaskAtItsOwnOffset) {
    TestCanvas destination(5, 1, 32);
    destination.Fill(0x111111);
    TestCanvas source(4, 1, 32);
    source.SetRow(0, {0xA, 0xB, 0xC, 0xD});
    TestCanvas mask(8, 1, 1);
    mask.SetRow(0, {0, 0, 1, 0, 1, 0, 0, 0});
    SetViewportOrgEx(destination.Dc(), 1, 0, nullptr);

    // Starting at offset 2, the mask gives 1, 0, 1 for source pixels 0xB, 0xC, 0xD. They go to
    // device columns 1 to 3, so 0xB and 0xD are copied and column 2 is kept. Had the origin moved
    // the mask too, it would give 0, 1, 0 and copy 0xC alone.
    ASSERT_TRUE(MaskBlt(destination.Dc(), 0, 0, 3, 1, source.Dc(), 1, 0, mask.Bitmap(), 2, 0,
                        MAKEROP4(SRCCOPY, 0x00AA0029)));

    EXPECT_EQ(destination.Raw(0, 0), 0x111111u);
    EXPECT_EQ(destination.Raw(1, 0), 0xBu);
    EXPECT_EQ(destination.Raw(2, 0), 0x111111u);
    EXPECT_EQ(destination.Raw(3, 0), 0xDu);
    EXPECT_EQ(destination.Raw(4, 0), 0x111111u);
}

TEST(MaskBltTest, RefusesAColourMask) {
    TestCanvas destination(2, 1, 32);
    TestCanvas source(2, 1, 32);
    // The source's own 32-bit bitmap is passed as the mask, which has to be monochrome.
    EXPECT_FALSE(MaskBlt(destination.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, source.Bitmap(), 0, 0,
                         MAKEROP4(SRCCOPY, 0x00AA0029)));
}

class StretchTest : public testing::Test {
protected:
    // The source member is built before this body runs. Its four distinct values make the picked
    // column readable from the result.
    StretchTest() { source.SetRow(0, {0xA, 0xB, 0xC, 0xD}); }

    std::vector<Raw> Row(const TestCanvas& canvas, int width) {
        std::vector<Raw> raws;
        for (int x = 0; x < width; ++x)
            raws.push_back(canvas.Raw(x, 0));
        return raws;
    }

    TestCanvas source{4, 1, 32};
};

TEST_F(StretchTest, SamplesTheNearestSourcePixel) {
    TestCanvas wide(8, 1, 32);
    // Samples are taken at pixel centres: destination column i reads source column (i + 0.5) * 3 /
    // 6, rounded down, which gives 0, 0, 1, 1, 2, 2.
    ASSERT_TRUE(StretchBlt(wide.Dc(), 0, 0, 6, 1, source.Dc(), 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(Row(wide, 6), (std::vector<Raw>{0xA, 0xA, 0xB, 0xB, 0xC, 0xC}));

    TestCanvas narrow(2, 1, 32);
    ASSERT_TRUE(StretchBlt(narrow.Dc(), 0, 0, 2, 1, source.Dc(), 0, 0, 4, 1, SRCCOPY));
    // The centres fall at 0.5 * 2 = 1 and 1.5 * 2 = 3, so the second pixel of each pair is taken
    // and not the first.
    EXPECT_EQ(Row(narrow, 2), (std::vector<Raw>{0xB, 0xD}));
}

TEST_F(StretchTest, MirrorsWhereTheExtentsDifferInSign) {
    TestCanvas mirrored(4, 1, 32);
    // A negative width starts at the excluded right edge, so 4 with -4 still covers columns 0 to
    // 3, written in reverse.
    ASSERT_TRUE(StretchBlt(mirrored.Dc(), 4, 0, -4, 1, source.Dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(Row(mirrored, 4), (std::vector<Raw>{0xD, 0xC, 0xB, 0xA}));

    TestCanvas straight(4, 1, 32);
    // Both extents are negative here, so the two reversals cancel out.
    ASSERT_TRUE(StretchBlt(straight.Dc(), 4, 0, -4, 1, source.Dc(), 4, 0, -4, 1, SRCCOPY));
    EXPECT_EQ(Row(straight, 4), (std::vector<Raw>{0xA, 0xB, 0xC, 0xD}));

    TestCanvas column(1, 4, 32);
    TestCanvas tall(1, 4, 32);
    tall.SetRaw(0, 0, 1);
    tall.SetRaw(0, 3, 4);
    // The same rule vertically, with the source as the reversed side: row 0 takes the last source
    // row.
    ASSERT_TRUE(StretchBlt(column.Dc(), 0, 0, 1, 4, tall.Dc(), 0, 4, 1, -4, SRCCOPY));
    EXPECT_EQ(column.Raw(0, 0), 4u);
    EXPECT_EQ(column.Raw(0, 3), 1u);

    TestCanvas wideMirror(8, 1, 32);
    // Mirroring and doubling together: each pixel is still repeated twice, in reverse order.
    ASSERT_TRUE(StretchBlt(wideMirror.Dc(), 0, 0, 8, 1, source.Dc(), 4, 0, -4, 1, SRCCOPY));
    EXPECT_EQ(Row(wideMirror, 8), (std::vector<Raw>{0xD, 0xD, 0xC, 0xC, 0xB, 0xB, 0xA, 0xA}));
}

TEST_F(StretchTest, LeavesPixelsWhoseSampleLiesOutsideTheSource) {
    TestCanvas destination(6, 1, 32);
    destination.Fill(0x7);
    // Columns 0 and 1 would read source columns -2 and -1. They keep their old value, and the rest
    // of the row is not shifted to make up for it.
    ASSERT_TRUE(BitBlt(destination.Dc(), 0, 0, 6, 1, source.Dc(), -2, 0, SRCCOPY));
    EXPECT_EQ(Row(destination, 6), (std::vector<Raw>{0x7, 0x7, 0xA, 0xB, 0xC, 0xD}));

    destination.Fill(0x7);
    // The source run covers columns 2 to 4 of a bitmap 4 wide. The scale still follows the
    // requested width of 3, so the last two destination pixels, which sample column 4, are left
    // alone.
    ASSERT_TRUE(StretchBlt(destination.Dc(), 0, 0, 6, 1, source.Dc(), 2, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(Row(destination, 6), (std::vector<Raw>{0xC, 0xC, 0xD, 0xD, 0x7, 0x7}));
}

TEST_F(StretchTest, StoresTheStretchModeButSamplesInEveryMode) {
    EXPECT_EQ(SetStretchBltMode(source.Dc(), COLORONCOLOR), BLACKONWHITE);
    // STRETCH_DELETESCANS is another name for the value of COLORONCOLOR, so the mode stays as it
    // was. The two calls after this one, with 0 and 5, return 0 and change nothing.
    EXPECT_EQ(SetStretchBltMode(source.Dc(), STRETCH_DELETESCANS), COLORONCOLOR);
    EXPECT_EQ(SetStretchBltMode(source.Dc(), 0), 0);
    EXPECT_EQ(SetStretchBltMode(source.Dc(), 5), 0);
    EXPECT_EQ(GetStretchBltMode(source.Dc()), COLORONCOLOR);
}

// Source and destination in one bitmap read as if the source were taken before any write.
TEST(OverlappingBlitTest, ReadsTheSourceBeforeWriting) {
    TestCanvas canvas(4, 4, 32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            canvas.SetRaw(x, y, static_cast<Raw>(10 * y + x));
    // Rows and columns have distinct values, 10y + x, so a pixel copied twice shows where it came
    // from. The inverting operation would also reveal a pixel read after it was written, as it
    // would be inverted twice.
    for (DWORD rop : {SRCCOPY, NOTSRCCOPY}) {
        TestCanvas copy(4, 4, 32);
        BitBlt(copy.Dc(), 0, 0, 4, 4, canvas.Dc(), 0, 0, SRCCOPY);
        // The target lies one row down and one column right of the source. A plain top-to-bottom
        // copy would write row 1 and then read it back as the source of row 2.
        ASSERT_TRUE(BitBlt(copy.Dc(), 1, 1, 3, 3, copy.Dc(), 0, 0, rop));
        for (int y = 1; y < 4; ++y)
            for (int x = 1; x < 4; ++x) {
                const Raw original = static_cast<Raw>(10 * (y - 1) + (x - 1));
                EXPECT_EQ(copy.Raw(x, y), rop == SRCCOPY ? original : ~original) << x << "," << y;
            }
    }
    // The opposite direction: moving left by one needs a left-to-right order, or column 2 would be
    // overwritten before column 1 reads it.
    ASSERT_TRUE(BitBlt(canvas.Dc(), 0, 0, 3, 1, canvas.Dc(), 1, 0, SRCCOPY));
    EXPECT_EQ(canvas.Raw(0, 0), 1u);
    EXPECT_EQ(canvas.Raw(2, 0), 3u);
}

TEST(TransparentBltTest, SkipsTheKeyColour) {
    const COLORREF key = RGB(255, 0, 255);
    TestCanvas source(4, 1, 24);
    SetPixel(source.Dc(), 0, 0, RGB(1, 2, 3));
    SetPixel(source.Dc(), 1, 0, key);
    SetPixel(source.Dc(), 2, 0, RGB(4, 5, 6));
    SetPixel(source.Dc(), 3, 0, key);
    TestCanvas destination(8, 1, 32);
    destination.Fill(0x00777777);

    // The stretch doubles each source pixel, so the key pixels 1 and 3 leave columns 2, 3, 6 and 7
    // untouched. The key is given as a colour and has to match across a 24-bit source and a 32-bit
    // destination.
    ASSERT_TRUE(TransparentBlt(destination.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, 4, 1, key));

    const COLORREF expected[] = {RGB(1, 2, 3), RGB(1, 2, 3), RGB(0x77, 0x77, 0x77), RGB(0x77, 0x77, 0x77),
                                 RGB(4, 5, 6), RGB(4, 5, 6), RGB(0x77, 0x77, 0x77), RGB(0x77, 0x77, 0x77)};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(GetPixel(destination.Dc(), x, 0), expected[x]) << x;
    // Unlike StretchBlt, this call refuses a negative extent and does not mirror.
    EXPECT_FALSE(TransparentBlt(destination.Dc(), 4, 0, -4, 1, source.Dc(), 0, 0, 4, 1, key));
}

class AlphaBlendTest : public testing::Test {
protected:
    // The stored bytes are alpha 255, red 200, green 100 and blue 50, which the worked values
    // below start from.
    AlphaBlendTest() { destination.SetRaw(0, 0, 0xFFC86432); }

    BOOL Blend(const TestCanvas& source, BYTE constantAlpha, BYTE format) {
        return AlphaBlend(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1,
                          BLENDFUNCTION{AC_SRC_OVER, 0, constantAlpha, format});
    }

    TestCanvas destination{1, 1, 32};
};

TEST_F(AlphaBlendTest, MixesByConstantAlpha) {
    TestCanvas source(1, 1, 32);
    source.SetRaw(0, 0, 0x00649600);
    ASSERT_TRUE(Blend(source, 128, 0));
    // Each channel: (s·128 + d·127) / 255 rounded, alpha included.
    EXPECT_EQ(destination.Raw(0, 0), 0x7F967D19u);
}

TEST_F(AlphaBlendTest, AddsPremultipliedSourceOverTheDestination) {
    TestCanvas source(1, 1, 32);
    source.SetRaw(0, 0, 0x80400080);
    ASSERT_TRUE(Blend(source, 255, AC_SRC_ALPHA));
    // The source is already multiplied by its alpha of 128, so it is added as it is, and only the
    // destination is scaled by 127 / 255. Red is 64 + 100 = 164, or 0xA4, and blue 128 + 25 = 153,
    // or 0x99.
    EXPECT_EQ(destination.Raw(0, 0), 0xFFA43299u);

    // The first blend changed the pixel, so the starting value has to be put back.
    destination.SetRaw(0, 0, 0xFFC86432);
    ASSERT_TRUE(Blend(source, 128, AC_SRC_ALPHA));
    // The constant alpha scales the source first, alpha included: 128 becomes 64 and red 64
    // becomes 32. The destination then keeps 191 / 255, so red is 32 + 150 = 182, or 0xB6.
    EXPECT_EQ(destination.Raw(0, 0), 0xFFB64B65u);
}

TEST_F(AlphaBlendTest, RefusesWhatThePlatformRefuses) {
    TestCanvas opaque(1, 1, 24);
    TestCanvas source(1, 1, 32);
    EXPECT_FALSE(Blend(opaque, 255, AC_SRC_ALPHA)) << "per-pixel alpha needs a 32-bit source";
    // AlphaFormat 2 is neither 0 nor AC_SRC_ALPHA.
    EXPECT_FALSE(Blend(source, 255, 2));
    EXPECT_FALSE(AlphaBlend(destination.Dc(), 0, 0, 1, 1, source.Dc(), 1, 0, 1, 1,
                            BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}))
        << "source outside its bitmap";
    EXPECT_FALSE(AlphaBlend(destination.Dc(), 1, 0, -1, 1, source.Dc(), 0, 0, 1, 1,
                            BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}));
    EXPECT_FALSE(
        AlphaBlend(destination.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, 1, 1, BLENDFUNCTION{1, 0, 255, 0}));
    // None of the refused calls may have written to the destination.
    EXPECT_EQ(destination.Raw(0, 0), 0xFFC86432u);
}

// Unmasked blits between formats convert a run of pixels at a time and write whole 32-bit values where
// the next pixel overwrites the spare bytes; a masked blit with a mask of ones goes pixel by pixel, and
// must give the same row for every source offset and length, leaving the pixel after the run alone.
struct ConvertingBlitCase {
    int sourceBits;
    int destinationBits;
};

class ConvertingBlitTest : public testing::TestWithParam<ConvertingBlitCase> {};

TEST_P(ConvertingBlitTest, GivesWhatAMaskOfOnesGivesForEveryOffsetAndLength) {
    constexpr int kLongest = 300;
    const ConvertingBlitCase format = GetParam();
    // The 10 extra pixels leave room for the largest offset, 9, with the longest run.
    TestCanvas source(kLongest + 10, 1, format.sourceBits);
    Values values;
    for (int x = 0; x < kLongest + 10; ++x)
        source.SetRaw(x, 0, values.Next(FormatMask(format.sourceBits)));
    TestCanvas ones(kLongest, 1, 1);
    ones.Fill(1);
    // Runs start at column 2, so even the longest one has two untouched pixels on each side, where
    // a write that goes too far shows up.
    TestCanvas fast(kLongest + 4, 1, format.destinationBits);
    TestCanvas masked(kLongest + 4, 1, format.destinationBits);
    std::vector<Raw> backdrop;
    for (int x = 0; x < kLongest + 4; ++x)
        backdrop.push_back(values.Next(FormatMask(format.destinationBits)));
    for (const TestCanvas* canvas : {&fast, &masked}) {
        // These colours matter for the one-bit sources, and both canvases need the same ones for
        // their rows to be comparable.
        SetTextColor(canvas->Dc(), RGB(12, 34, 56));
        SetBkColor(canvas->Dc(), RGB(200, 150, 100));
    }

    for (const DWORD rop : {SRCCOPY, SRCAND, SRCPAINT}) {
        for (int offset = 0; offset < 10; ++offset) {
            // The lengths sit on and around 8, 16 and 256 pixels, so that runs end just before, at
            // and just after those counts.
            for (int length : {1, 2, 7, 8, 9, 16, 17, 255, 256, 257, kLongest}) {
                // SRCAND and SRCPAINT depend on what is already there, so both rows go back to the
                // same backdrop before each blit.
                for (const TestCanvas* canvas : {&fast, &masked}) {
                    for (int x = 0; x < kLongest + 4; ++x)
                        canvas->SetRaw(x, 0, backdrop[static_cast<size_t>(x)]);
                }
                ASSERT_TRUE(BitBlt(fast.Dc(), 2, 0, length, 1, source.Dc(), offset, 0, rop));
                // Both halves of the code hold the same operation, so the mask changes how the
                // blit is carried out but not its result.
                ASSERT_TRUE(MaskBlt(masked.Dc(), 2, 0, length, 1, source.Dc(), offset, 0, ones.Bitmap(), 0, 0,
                                    MAKEROP4(rop, rop)));
                for (int x = 0; x < kLongest + 4; ++x)
                    ASSERT_EQ(fast.Raw(x, 0), masked.Raw(x, 0))
                        << "rop " << std::hex << rop << std::dec << ", offset " << offset << ", length "
                        << length << ", at " << x;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertingBlitTest,
                         testing::Values(ConvertingBlitCase{1, 16}, ConvertingBlitCase{1, 24},
                                         ConvertingBlitCase{1, 32}, ConvertingBlitCase{32, 24},
                                         ConvertingBlitCase{24, 32}, ConvertingBlitCase{16, 24}),
                         [](const testing::TestParamInfo<ConvertingBlitCase>& info) {
                             return std::to_string(info.param.sourceBits) + "To" +
                                    std::to_string(info.param.destinationBits);
                         });

// Solid fills write short rows a pixel at a time, longer first rows a block of pixels at a time and
// the longest by copying; every way fills exactly its rectangle.
TEST(SolidFillTest, FillsExactlyItsRectangleWhateverItsWidth) {
    const COLORREF colour = RGB(10, 200, 30);
    const TestBrush brush(colour);
    for (int bits : {16, 24, 32}) {
        TestCanvas canvas(320, 4, bits);
        SelectObject(canvas.Dc(), brush.Get());
        // The mask makes the backdrop a value that fits the depth, 0x5A5A at 16 bits, so that it
        // reads back unchanged.
        const Raw backdrop = 0x5A5A5A & FormatMask(bits);
        const Raw painted = canvas.Pixels().FromColor(colour);
        // At 24 bits the widths 85 and 86 are 255 and 258 bytes, on either side of 256, and the
        // small widths end at varying byte offsets.
        for (int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 85, 86, 87, 300}) {
            canvas.Fill(backdrop);
            // Two rows are filled with one left free above and below, and column 5 starts at byte
            // 15 at 24 bits. A block written too wide or copied into the wrong row would therefore
            // hit the backdrop.
            ASSERT_TRUE(PatBlt(canvas.Dc(), 5, 1, width, 2, PATCOPY));
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const bool inside = x >= 5 && x < 5 + width && y >= 1 && y < 3;
                    ASSERT_EQ(canvas.Raw(x, y), inside ? painted : backdrop)
                        << bits << " bits, width " << width << ", at " << x << "," << y;
                }
            }
        }
        SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    }
}

} // namespace
