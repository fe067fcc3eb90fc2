/*
 * Checks text output from the choice of a font file to the finished pixels: metrics, extents,
 * glyph blending, alignment, clipping, and the line breaking and shortening of DrawText. Drawing
 * tests use a white canvas with a font selected into its DC and compare either the box around the
 * ink or a snapshot of the pixels with a second drawing made another way. Layout tests skip the DC
 * and ask the font library and the layout class directly for lines and widths. The expected
 * numbers depend on the Liberation and DejaVu fonts being the ones that face names resolve to.
 */
#include "TestCanvas.h"

#include "platform/base/Rects.h"
#include "platform/graphics/DrawTextLayout.h"
#include "platform/graphics/FontLibrary.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/TextRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

// A negative height asks for that many pixels per em, a positive one for the height of the whole
// cell. The description starts out zeroed and at most LF_FACESIZE - 1 characters are copied, so
// the name stays terminated.
LOGFONT Font(const char* face, int height, LONG weight = FW_NORMAL, BYTE pitch = DEFAULT_PITCH) {
    LOGFONT description{};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfPitchAndFamily = pitch;
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return description;
}

// A font made from a description and selected into a DC for the test's life.
class SelectedFont {
public:
    // The members are initialised in the order of their declaration, so the font exists by the
    // time it is selected and the previous one is remembered.
    SelectedFont(HDC dc, const LOGFONT& description)
        : m_dc(dc), m_font(CreateFontIndirect(&description)), m_previous(SelectObject(dc, m_font)) {}
    // The old font goes back first, because a GDI object should not be deleted while it is
    // selected into a DC.
    ~SelectedFont() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_previous;
};

// A white 32-bit canvas drawing black text in TRANSPARENT mode with a chosen font.
class TextCanvas : public TestCanvas {
public:
    // The base class is built first, so Dc() is ready for the font. On destruction the order is
    // reversed: the font is deselected while the DC still exists.
    TextCanvas(const LOGFONT& description, int width = 320, int height = 120, int bitsPerPixel = 32)
        : TestCanvas(width, height, bitsPerPixel), m_font(Dc(), description) {
        Clear();
        SetTextColor(Dc(), kInk);
        SetBkMode(Dc(), TRANSPARENT);
    }

    // PatBlt works through the DC's origin and clip region, so this whitens the whole canvas only
    // while both are at their defaults.
    void Clear() const { PatBlt(Dc(), 0, 0, Pixels().Width(), Pixels().Height(), WHITENESS); }
    COLORREF At(int x, int y) const { return Pixels().GetColor(x, y); }
    // The smallest rectangle holding every pixel that is not white; empty when there is none.
    RECT InkBox() const {
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom lie
        // one past the ink: a single pixel at (3, 4) turns {320, 120, 0, 0} into {3, 4, 4, 5}.
        RECT box{Pixels().Width(), Pixels().Height(), 0, 0};
        for (int y = 0; y < Pixels().Height(); ++y)
            for (int x = 0; x < Pixels().Width(); ++x)
                if (At(x, y) != kWhite)
                    box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                               std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        // Without ink the box is still inside out and becomes all zeros, which is why tests check
        // right == 0 for an untouched canvas.
        return box.right > box.left ? box : RECT{0, 0, 0, 0};
    }
    // Every pixel row by row, so two snapshots of equally large canvases are equal only if the
    // drawings match exactly.
    std::vector<COLORREF> Snapshot() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < Pixels().Height(); ++y)
            for (int x = 0; x < Pixels().Width(); ++x)
                pixels.push_back(At(x, y));
        return pixels;
    }
    SIZE Extent(const char* text) const {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32(Dc(), text, static_cast<int>(std::strlen(text)), &size));
        return size;
    }
    TEXTMETRIC Metrics() const {
        TEXTMETRIC metrics{};
        EXPECT_TRUE(GetTextMetrics(Dc(), &metrics));
        return metrics;
    }
    // The rectangle is taken by value, so what DT_CALCRECT writes into it is lost; tests that need
    // the result call DrawText themselves. The length -1 makes the text end at its terminating
    // zero.
    int Draw(const char* text, RECT rect, UINT format) const {
        return DrawText(Dc(), text, -1, &rect, format);
    }

private:
    SelectedFont m_font;
};

// Resolves a description without a DC, so that a test can look at the glyphs and widths behind
// what the GDI calls draw.
const gdi::FontFace& FaceOf(const LOGFONT& description) {
    const gdi::FontFace* face = gdi::FontLibrary::Instance().Realise(description);
    EXPECT_NE(face, nullptr);
    return *face;
}

// Measured as one run with default spacing. Layout tests use it to choose widths that a text fits
// exactly, or misses by one pixel.
int WidthOf(const gdi::FontFace& face, const std::string& text) {
    return gdi::TextRun(gdi::CharsOf(face, text), gdi::RunSpacing{}).Width();
}

// Lays the text out and reads back the characters kept on each line, after prefixes, breaks and
// ellipses have been dealt with. Codes are narrowed to char, which is enough for the plain ASCII
// texts used here.
std::vector<std::string> LinesOf(const gdi::FontFace& face, const char* text, UINT format, int width) {
    std::vector<std::string> lines;
    const gdi::DrawTextLayout layout(face, text, format, width, 0);
    for (const gdi::TextRun& line : layout.Lines()) {
        std::string shown;
        for (const gdi::TextChar& character : line.Chars())
            shown += static_cast<char>(character.code);
        lines.push_back(shown);
    }
    return lines;
}

// Sixteen pixels per em, which gives a line height of 17 and an average character width of 7.
const LOGFONT kArial = Font("Arial", -16);

TEST(FontTest, FacesResolveToInstalledFontsWithTheSameMetrics) {
    struct Case {
        const char* face;
        LONG weight;
        BYTE pitch;
        const char* file;
    };
    // The name is matched without regard to case, and bold starts at FW_SEMIBOLD: one less still
    // takes the regular file. The pitch decides only for a name that is not known, where
    // FIXED_PITCH leads to the monospaced fallback. An empty name falls back like an unknown one.
    const Case cases[] = {
        {"Arial", FW_NORMAL, DEFAULT_PITCH, "LiberationSans-Regular.ttf"},
        {"arial", FW_BOLD, DEFAULT_PITCH, "LiberationSans-Bold.ttf"},
        {"Times New Roman", FW_NORMAL, DEFAULT_PITCH, "LiberationSerif-Regular.ttf"},
        {"Courier New", FW_SEMIBOLD, DEFAULT_PITCH, "LiberationMono-Bold.ttf"},
        {"Courier New", FW_SEMIBOLD - 1, DEFAULT_PITCH, "LiberationMono-Regular.ttf"},
        {"MS Sans Serif", FW_NORMAL, DEFAULT_PITCH, "DejaVuSansCondensed.ttf"},
        {"Tahoma", FW_BOLD, DEFAULT_PITCH, "DejaVuSansCondensed-Bold.ttf"},
        {"Verdana", FW_BOLD, DEFAULT_PITCH, "DejaVuSans-Bold.ttf"},
        {"No Such Face", FW_NORMAL, DEFAULT_PITCH, "DejaVuSans.ttf"},
        {"No Such Face", FW_NORMAL, FIXED_PITCH, "DejaVuSansMono.ttf"},
        {"", FW_NORMAL, DEFAULT_PITCH, "DejaVuSans.ttf"},
    };
    for (const Case& c : cases) {
        const gdi::FontFace& face = FaceOf(Font(c.face, -12, c.weight, c.pitch));
        // Only the file name is compared, since the folder differs from one installation to
        // another.
        EXPECT_EQ(std::filesystem::path(face.File().path).filename(), c.file) << c.face << " " << c.weight;
    }
}

TEST(FontTest, FontObjectsKeepTheirDescriptionAndStockFontsMeasure) {
    HFONT font = CreateFont(-13, 0, 0, 0, FW_BOLD, TRUE, FALSE, TRUE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            "A face name longer than thirty-one characters");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), OBJ_FONT);
    LOGFONT description{};
    EXPECT_EQ(GetObject(font, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.lfHeight, -13);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_EQ(description.lfItalic, 1);
    EXPECT_EQ(description.lfStrikeOut, 1);
    EXPECT_EQ(description.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    // The face name field holds 32 characters with its terminating zero, so 31 of the name are
    // left.
    EXPECT_STREQ(description.lfFaceName, "A face name longer than thirty-");
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);

    TestCanvas canvas(8, 8, 32);
    // A new DC starts out with the system font, before anything has been selected.
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    for (int stock : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT,
                      DEVICE_DEFAULT_FONT}) {
        SelectObject(canvas.Dc(), GetStockObject(stock));
        TEXTMETRIC metrics{};
        ASSERT_TRUE(GetTextMetrics(canvas.Dc(), &metrics)) << stock;
        EXPECT_GE(metrics.tmHeight, 11) << stock;
        EXPECT_LE(metrics.tmHeight, 20) << stock;
        const bool fixed = stock == ANSI_FIXED_FONT || stock == OEM_FIXED_FONT;
        // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for fonts of variable
        // pitch and clear for fixed ones.
        EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, fixed) << stock;
    }
    SelectObject(canvas.Dc(), GetStockObject(SYSTEM_FONT));
    char name[LF_FACESIZE];
    // The count includes the terminating zero: six letters and one more.
    EXPECT_EQ(GetTextFace(canvas.Dc(), sizeof name, name), 7);
    EXPECT_STREQ(name, "System");
}

TEST(FontTest, TextFaceIsTheRequestedNameCutToTheBuffer) {
    TextCanvas canvas(Font("Tahoma", -12));
    // Without a buffer the call answers the room needed, here six letters and the terminating
    // zero.
    EXPECT_EQ(GetTextFace(canvas.Dc(), 0, nullptr), 7);
    char name[4];
    // Four characters hold three letters and the terminating zero, and the result counts what was
    // copied.
    EXPECT_EQ(GetTextFace(canvas.Dc(), sizeof name, name), 4);
    EXPECT_STREQ(name, "Tah");

    // There is no requested name to repeat, so the name of the font actually found is given.
    TextCanvas unnamed(Font("", -12));
    char real[LF_FACESIZE];
    GetTextFace(unnamed.Dc(), sizeof real, real);
    EXPECT_STREQ(real, "DejaVu Sans");
}

TEST(TextMetricsTest, HeightsFollowTheSignOfTheRequest) {
    // Liberation Sans has Arial's Windows ascent 1854 and descent 434 in 2048 units per em, and its
    // letters' weighted average width is Arial's 904.
    struct Case {
        LONG height;
        LONG cell, ascent, descent, internalLeading, aveCharWidth;
    };
    // For -16 the em is 16 pixels: ascent 1854 * 16 / 2048 = 14.5 gives 14, descent 3.4 gives 3,
    // the cell is 17 and the internal leading 17 - 16 = 1. For +20 the cell is given, so the em is
    // 20 * 2048 / 2288, about 18, and the leading 2. Height 0 measures like -16.
    const Case cases[] = {
        {-11, 12, 10, 2, 1, 5}, {-16, 17, 14, 3, 1, 7}, {-32, 36, 29, 7, 4, 14},
        {20, 20, 16, 4, 2, 8},  {0, 17, 14, 3, 1, 7},
    };
    for (const Case& c : cases) {
        TextCanvas canvas(Font("Arial", c.height));
        const TEXTMETRIC metrics = canvas.Metrics();
        EXPECT_EQ(metrics.tmHeight, c.cell) << c.height;
        EXPECT_EQ(metrics.tmAscent, c.ascent) << c.height;
        EXPECT_EQ(metrics.tmDescent, c.descent) << c.height;
        EXPECT_EQ(metrics.tmInternalLeading, c.internalLeading) << c.height;
        EXPECT_EQ(metrics.tmAveCharWidth, c.aveCharWidth) << c.height;
        EXPECT_EQ(metrics.tmWeight, FW_NORMAL);
        EXPECT_EQ(metrics.tmPitchAndFamily, FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH);
    }
}

TEST(TextMetricsTest, StyleFlagsAndPitchAreReported) {
    LOGFONT styled = Font("Courier New", -14, FW_BOLD);
    styled.lfItalic = 1;
    styled.lfUnderline = 1;
    TextCanvas canvas(styled);
    const TEXTMETRIC metrics = canvas.Metrics();
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    EXPECT_NE(metrics.tmItalic, 0);
    EXPECT_NE(metrics.tmUnderlined, 0);
    EXPECT_EQ(metrics.tmStruckOut, 0);
    EXPECT_EQ(metrics.tmPitchAndFamily, FF_MODERN | TMPF_TRUETYPE | TMPF_VECTOR);
    // In a fixed pitch font no character is wider than the average, so narrow and wide letters
    // measure the same.
    EXPECT_EQ(metrics.tmAveCharWidth, metrics.tmMaxCharWidth);
    EXPECT_EQ(canvas.Extent("iiii").cx, canvas.Extent("WWWW").cx);

    // Both ends of the range count, so 'a' to 'c' fills three widths. A range that runs backwards
    // or goes past 255 is refused.
    INT widths[3];
    EXPECT_TRUE(GetCharWidth32(canvas.Dc(), 'a', 'c', widths));
    EXPECT_EQ(widths[0], metrics.tmAveCharWidth);
    EXPECT_EQ(widths[2], metrics.tmAveCharWidth);
    EXPECT_FALSE(GetCharWidth32(canvas.Dc(), 'c', 'a', widths));
    EXPECT_FALSE(GetCharWidth32(canvas.Dc(), 250, 256, widths));
}

TEST(TextExtentTest, GrowsWithLengthSizeWeightAndCharacterExtra) {
    TextCanvas small(Font("Arial", -12));
    TextCanvas large(Font("Arial", -24));
    TextCanvas bold(Font("Tahoma", -12, FW_BOLD));
    TextCanvas regular(Font("Tahoma", -12));
    EXPECT_LT(small.Extent("Wargame").cx, small.Extent("Wargames").cx);
    EXPECT_LT(small.Extent("Wargame").cx, large.Extent("Wargame").cx);
    EXPECT_LT(small.Extent("Wargame").cy, large.Extent("Wargame").cy);
    EXPECT_EQ(small.Extent("Wargame").cy, small.Metrics().tmHeight);
    EXPECT_LT(regular.Extent("Wargame").cx, bold.Extent("Wargame").cx);

    const SIZE plain = small.Extent("Wargame");
    EXPECT_EQ(SetTextCharacterExtra(small.Dc(), 3), 0);
    EXPECT_EQ(GetTextCharacterExtra(small.Dc()), 3);
    // The extra is added after each of the seven letters, the last one included, so the width
    // grows by 3 * 7 = 21. A negative extra narrows the text in the same way.
    EXPECT_EQ(small.Extent("Wargame").cx, plain.cx + 3 * 7);
    SetTextCharacterExtra(small.Dc(), -1);
    EXPECT_EQ(small.Extent("Wargame").cx, plain.cx - 7);

    LOGFONT wide = Font("Arial", -12);
    // A width in the description sets the average character width and leaves the height alone.
    // Arial at -12 averages 5 pixels, so 12 stretches the text to more than twice its width.
    wide.lfWidth = 12;
    TextCanvas stretched(wide);
    EXPECT_EQ(stretched.Metrics().tmAveCharWidth, 12);
    EXPECT_EQ(stretched.Metrics().tmHeight, small.Metrics().tmHeight);
    EXPECT_GT(stretched.Extent("Wargame").cx, 2 * plain.cx);

    SIZE size{};
    // An empty text is no error: it has no width but keeps the height of a line.
    EXPECT_TRUE(GetTextExtentPoint(small.Dc(), "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, plain.cy);
}

TEST(TextExtentTest, BadArgumentsFailWithoutDrawing) {
    TextCanvas canvas(kArial);
    SIZE size{};
    RECT rect{0, 0, 100, 100};
    // Only DrawText reads -1 as "up to the terminating zero"; the extent functions refuse any
    // negative length, and DrawText itself refuses -2.
    EXPECT_FALSE(GetTextExtentPoint32(canvas.Dc(), "abc", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32(canvas.Dc(), nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32(canvas.Dc(), "abc", 3, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32(nullptr, "abc", 3, &size));
    EXPECT_FALSE(TextOut(canvas.Dc(), 0, 0, "abc", -2));
    EXPECT_FALSE(TextOut(canvas.Dc(), 0, 0, nullptr, 2));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "abc", 3));
    EXPECT_EQ(DrawText(canvas.Dc(), "abc", 3, nullptr, 0), 0);
    EXPECT_EQ(DrawText(canvas.Dc(), nullptr, -1, &rect, 0), 0);
    EXPECT_EQ(DrawText(canvas.Dc(), "abc", -2, &rect, 0), 0);
    // Neither answer can be mistaken for a real setting, as 0 could: 0 is a valid alignment and a
    // valid character extra.
    EXPECT_EQ(SetTextAlign(nullptr, TA_RIGHT), GDI_ERROR);
    EXPECT_EQ(GetTextCharacterExtra(nullptr), static_cast<int>(0x80000000));
    EXPECT_FALSE(GetTextMetrics(canvas.Dc(), nullptr));
    // None of the refused calls left a mark on the canvas.
    EXPECT_EQ(canvas.InkBox().right, 0);
}

TEST(TextOutTest, GlyphsBlendTheTextColourByCoverageInEveryColourDepth) {
    const LOGFONT description = Font("Arial", -20);
    // The glyph's own coverage table is the reference: every pixel of its box is worked out from
    // it and compared with the canvas.
    const gdi::Glyph& glyph = *FaceOf(description).Glyphs("&")[0];
    ASSERT_GT(glyph.rows, 0);
    const COLORREF text = RGB(250, 10, 128);
    const TestBrush brush(RGB(40, 200, 90));
    // Coverage 0 keeps the background and 255 gives the full text colour. Red from 40 to 250 at
    // coverage 128 is 40 + 210 * 128 / 255 = 145.4, rounded to 145.
    const auto mix = [](int from, int to, int coverage) {
        return static_cast<BYTE>(std::lround(from + (to - from) * coverage / 255.0));
    };
    for (int bitsPerPixel : {32, 24, 16}) {
        TextCanvas canvas(description, 64, 50, bitsPerPixel);
        SelectObject(canvas.Dc(), brush.Get());
        PatBlt(canvas.Dc(), 0, 0, 64, 50, PATCOPY);
        // Puts a stock brush back, so the test's own brush is no longer selected when it is
        // deleted.
        SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
        // Read back from the canvas, because 16 bits per pixel may not hold the brush colour
        // exactly and the blend starts from the colour that is really there.
        const COLORREF background = canvas.At(0, 0);
        SetTextColor(canvas.Dc(), text);
        // With the baseline at y = 40, the glyph's first row lands at 40 - glyph.top and its first
        // column at 10 + glyph.left.
        SetTextAlign(canvas.Dc(), TA_BASELINE);
        ASSERT_TRUE(TextOut(canvas.Dc(), 10, 40, "&", 1));

        int partlyCovered = 0;
        for (int y = 0; y < glyph.rows; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const int coverage = glyph.coverage[static_cast<size_t>(y * glyph.width + x)];
                partlyCovered += coverage > 0 && coverage < 255;
                const COLORREF mixed = RGB(mix(GetRValue(background), GetRValue(text), coverage),
                                           mix(GetGValue(background), GetGValue(text), coverage),
                                           mix(GetBValue(background), GetBValue(text), coverage));
                // Compared as raw values, after the expected colour has gone through the same
                // reduction to the canvas's depth.
                ASSERT_EQ(canvas.Raw(10 + glyph.left + x, 40 - glyph.top + y),
                          canvas.Pixels().FromColor(mixed))
                    << bitsPerPixel << " bpp at " << x << "," << y;
            }
        // Makes sure the glyph has soft edges; without them only the two ends of the blend would
        // have been tried.
        EXPECT_GT(partlyCovered, 0);
    }
}

TEST(TextOutTest, MonochromeTargetsTakeTheTextColourFromHalfCoverage) {
    const LOGFONT description = Font("Times New Roman", -24);
    TestCanvas canvas(64, 40, 1);
    // Declared after the canvas, so the font is deselected and deleted before the DC goes.
    SelectedFont font(canvas.Dc(), description);
    PatBlt(canvas.Dc(), 0, 0, 64, 40, WHITENESS);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextAlign(canvas.Dc(), TA_BASELINE);
    TextOut(canvas.Dc(), 8, 30, "g", 1);

    const gdi::Glyph& glyph = *FaceOf(description).Glyphs("g")[0];
    for (int y = 0; y < glyph.rows; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // One bit cannot hold a blend, so coverage decides: 127 leaves the pixel white and 128
            // takes the text colour.
            const bool inked = glyph.coverage[static_cast<size_t>(y * glyph.width + x)] >= 128;
            ASSERT_EQ(canvas.Pixels().GetColor(8 + glyph.left + x, 30 - glyph.top + y), inked ? kInk : kWhite)
                << x << "," << y;
        }
}

TEST(TextOutTest, OpaqueModeFillsExactlyTheTextCell) {
    TextCanvas canvas(kArial);
    // Spaces have no ink of their own, so whatever shows up later is the background fill alone.
    const SIZE cell = canvas.Extent("  ");
    TextOut(canvas.Dc(), 20, 10, "  ", 2);
    EXPECT_EQ(canvas.InkBox().right, 0) << "transparent spaces change nothing";

    SetBkMode(canvas.Dc(), OPAQUE);
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    TextOut(canvas.Dc(), 20, 10, "  ", 2);
    const RECT box = canvas.InkBox();
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 20 + cell.cx);
    EXPECT_EQ(box.bottom, 10 + cell.cy);
    // The first and the last pixel of the cell: the box shows how far the fill reaches, these two
    // that its corners have the background colour.
    EXPECT_EQ(canvas.At(20, 10), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(19 + cell.cx, 9 + cell.cy), RGB(0, 0, 255));
}

TEST(TextOutTest, AlignmentPlacesTheCellAroundTheReferencePoint) {
    TextCanvas canvas(kArial);
    const TEXTMETRIC metrics = canvas.Metrics();
    const SIZE extent = canvas.Extent("Hq");
    // Drawn with the default alignment, so (100, 20) is the top left corner of the cell. Each case
    // below moves the reference point by just as much as its alignment moves the cell, so the
    // pixels have to be the same.
    TextOut(canvas.Dc(), 100, 20, "Hq", 2);
    const std::vector<COLORREF> reference = canvas.Snapshot();
    struct Case {
        UINT align;
        int x, y;
    };
    const Case cases[] = {
        {TA_LEFT | TA_BASELINE, 100, 20 + metrics.tmAscent},
        {TA_LEFT | TA_BOTTOM, 100, 20 + metrics.tmHeight},
        {TA_RIGHT | TA_TOP, 100 + extent.cx, 20},
        {TA_CENTER | TA_BASELINE, 100 + extent.cx / 2, 20 + metrics.tmAscent},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        SetTextAlign(canvas.Dc(), c.align);
        EXPECT_EQ(GetTextAlign(canvas.Dc()), c.align);
        TextOut(canvas.Dc(), c.x, c.y, "Hq", 2);
        EXPECT_TRUE(canvas.Snapshot() == reference) << c.align;
    }

    canvas.Clear();
    SetTextAlign(canvas.Dc(), TA_BASELINE);
    TextOut(canvas.Dc(), 10, 50, "H", 1);
    // The bottom of the box is exclusive, so the lowest ink is in row 49, directly above the
    // baseline.
    EXPECT_EQ(canvas.InkBox().bottom, 50) << "a capital stands on the baseline";
}

TEST(TextOutTest, UpdatingTheCurrentPositionContinuesTheText) {
    TextCanvas canvas(kArial);
    TextOut(canvas.Dc(), 0, 0, "Corvane Ridge", 13);
    const std::vector<COLORREF> whole = canvas.Snapshot();
    canvas.Clear();
    // With TA_UPDATECP the coordinates passed in are ignored. The first piece starts at the DC's
    // current position, still (0, 0), and moves it to the end of its text, where the second piece
    // goes on.
    SetTextAlign(canvas.Dc(), TA_UPDATECP);
    TextOut(canvas.Dc(), 50, 50, "Corvane", 7);
    TextOut(canvas.Dc(), 50, 50, " Ridge", 6);
    EXPECT_TRUE(canvas.Snapshot() == whole);
}

TEST(TextOutTest, SpacingDistancesReplaceTheAdvances) {
    TextCanvas canvas(kArial);
    TextOut(canvas.Dc(), 10, 10, "A", 1);
    TextOut(canvas.Dc(), 40, 10, "B", 1);
    const std::vector<COLORREF> apart = canvas.Snapshot();
    canvas.Clear();
    SetTextCharacterExtra(canvas.Dc(), 5);
    // The first distance puts B at 10 + 30 = 40, where it was drawn before. If the character extra
    // of 5 were added as well, B would land at 45. The second distance only counts for what would
    // follow B.
    const INT distances[] = {30, 4};
    ExtTextOut(canvas.Dc(), 10, 10, 0, nullptr, "AB", 2, distances);
    EXPECT_TRUE(canvas.Snapshot() == apart);
}

TEST(TextOutTest, ExtTextOutFillsAndClipsToItsRectangle) {
    TextCanvas canvas(Font("Arial", -30));
    SetBkColor(canvas.Dc(), RGB(255, 0, 0));
    const RECT fill{5, 6, 50, 20};
    // With ETO_OPAQUE the rectangle is filled even without a text, and even though the background
    // mode is TRANSPARENT.
    EXPECT_TRUE(ExtTextOut(canvas.Dc(), 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr));
    RECT box = canvas.InkBox();
    EXPECT_TRUE(EqualRect(&box, &fill));
    EXPECT_EQ(canvas.At(5, 6), RGB(255, 0, 0));

    canvas.Clear();
    const RECT clip{20, 10, 60, 25};
    // The letters reach past the clip rectangle on all four sides, so the ink has to fill it from
    // edge to edge.
    ExtTextOut(canvas.Dc(), 10, 0, ETO_CLIPPED, &clip, "WWWW", 4, nullptr);
    box = canvas.InkBox();
    EXPECT_TRUE(EqualRect(&box, &clip))
        << box.left << "," << box.top << "," << box.right << "," << box.bottom;
}

TEST(TextOutTest, ClipRegionAndOriginsApply) {
    TextCanvas canvas(Font("Arial", -30));
    TextOut(canvas.Dc(), 10, 10, "Mm", 2);
    const RECT full = canvas.InkBox();

    canvas.Clear();
    // The origin is added to the coordinates of the text, so the same call lands 7 pixels further
    // right and 3 lower.
    SetViewportOrgEx(canvas.Dc(), 7, 3, nullptr);
    TextOut(canvas.Dc(), 10, 10, "Mm", 2);
    RECT moved = canvas.InkBox();
    RECT expected = full;
    OffsetRect(&expected, 7, 3);
    EXPECT_TRUE(EqualRect(&moved, &expected));

    canvas.Clear();
    // The origin goes back to zero before the clip is set, so the excluded strip covers the
    // canvas's own columns 0 to 24. It lies over the start of the text, whose ink then begins at
    // 25.
    SetViewportOrgEx(canvas.Dc(), 0, 0, nullptr);
    ExcludeClipRect(canvas.Dc(), 0, 0, 25, 120);
    TextOut(canvas.Dc(), 10, 10, "Mm", 2);
    const RECT clipped = canvas.InkBox();
    EXPECT_EQ(clipped.left, 25);
    EXPECT_EQ(clipped.right, full.right);
}

TEST(TextOutTest, UnderlineStrikeOutAndItalicDrawWhereExpected) {
    LOGFONT underlined = Font("Arial", -20);
    underlined.lfUnderline = 1;
    TextCanvas plain(Font("Arial", -20));
    TextCanvas lined(underlined);
    // None of these letters goes below the baseline, so lower ink can only be the underline. It
    // spans the whole cell, not just the letters.
    TextOut(plain.Dc(), 10, 10, "ace", 3);
    TextOut(lined.Dc(), 10, 10, "ace", 3);
    const TEXTMETRIC metrics = plain.Metrics();
    const RECT below = lined.InkBox();
    EXPECT_EQ(below.left, 10);
    EXPECT_EQ(below.right, 10 + plain.Extent("ace").cx);
    EXPECT_GT(below.bottom, plain.InkBox().bottom);
    EXPECT_LE(below.bottom, 10 + metrics.tmHeight);

    LOGFONT struck = Font("Arial", -20);
    struck.lfStrikeOut = 1;
    TextCanvas strike(struck);
    // Spaces again, so the bar is the only ink: as wide as the text, and between the top of the
    // cell and the baseline.
    TextOut(strike.Dc(), 10, 10, "   ", 3);
    const RECT bar = strike.InkBox();
    EXPECT_EQ(bar.right - bar.left, strike.Extent("   ").cx);
    EXPECT_GT(bar.top, 10);
    EXPECT_LT(bar.bottom, 10 + metrics.tmAscent);

    // An italic stroke leans right: its top row starts further right than its bottom row.
    LOGFONT italic = Font("Verdana", -40);
    italic.lfItalic = 1;
    TextCanvas slanted(italic);
    TextOut(slanted.Dc(), 10, 10, "l", 1);
    const RECT box = slanted.InkBox();
    // Column of the first ink in a row, or the right edge of the box if the row has none.
    const auto firstInk = [&](int y) {
        int x = box.left;
        while (x < box.right && slanted.At(x, y) == kWhite)
            ++x;
        return x;
    };
    // The margin of 3 pixels keeps a ragged edge from passing for a slant.
    EXPECT_GT(firstInk(box.top), firstInk(box.bottom - 1) + 3);
}

TEST(DrawTextTest, CalcRectGrowsTallerAsTheWidthShrinks) {
    TextCanvas canvas(kArial);
    const char* text = "Reinforcements arrive at the bridge after the morning attack has been repulsed";
    const int lineHeight = canvas.Metrics().tmHeight;
    int previousHeight = 0;
    for (LONG width : {1000, 400, 250, 150}) {
        RECT rect{10, 20, 10 + width, 30};
        // The first call works on a copy and gives the height alone; the second writes the
        // measured size into rect. Both have to agree, since the rectangle they start from is the
        // same.
        const int height = canvas.Draw(text, rect, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_EQ(DrawText(canvas.Dc(), text, -1, &rect, DT_WORDBREAK | DT_CALCRECT), height);
        EXPECT_EQ(rect.bottom, 20 + height);
        EXPECT_LE(rect.right, 10 + width) << "a wrapped text takes its widest line's width";
        EXPECT_EQ(height % lineHeight, 0);
        EXPECT_GE(height, previousHeight);
        previousHeight = height;
    }
    // The rectangle has no height at all, yet the full line is measured: only the width limits the
    // layout.
    EXPECT_EQ(canvas.Draw(text, RECT{0, 0, 1000, 0}, DT_WORDBREAK | DT_CALCRECT), lineHeight);
    EXPECT_GE(previousHeight, 4 * lineHeight);
    EXPECT_EQ(canvas.InkBox().right, 0) << "DT_CALCRECT draws nothing";

    RECT single{5, 5, 6, 6};
    // A single line is not held to the width given: one pixel grows to the width of the word.
    EXPECT_EQ(DrawText(canvas.Dc(), "Bridge", -1, &single, DT_SINGLELINE | DT_CALCRECT), lineHeight);
    EXPECT_EQ(single.right, 5 + canvas.Extent("Bridge").cx);
    EXPECT_EQ(single.bottom, 5 + lineHeight);
    RECT lines{0, 0, 0, 0};
    // The carriage return and line feed count as one break, so there are three lines, and the
    // widest sets the right edge.
    EXPECT_EQ(DrawText(canvas.Dc(), "One\r\nTwo\nThree", -1, &lines, DT_CALCRECT), 3 * lineHeight);
    EXPECT_EQ(lines.right, canvas.Extent("Three").cx);
}

// The width grows to the longest word and shrinks to the widest line.
TEST(DrawTextTest, CalcRectWithWordBreakFitsTheWidthToTheLines) {
    TextCanvas canvas(kArial);
    const LONG words = canvas.Extent("Reinforcements arrive").cx;
    struct Case {
        const char* text;
        LONG width;
        LONG expected;
    };
    // One pixel less than both words need sends the second to its own line, and the width drops to
    // that of the first. A single word wider than the rectangle is not cut but widens it beyond
    // the 20 pixels given.
    const Case cases[] = {
        {"Done.", 470, canvas.Extent("Done.").cx},
        {"Reinforcements arrive", 1000, words},
        {"Reinforcements arrive", words + 5, words},
        {"Reinforcements arrive", words - 1, canvas.Extent("Reinforcements").cx},
        {"Reinforcements", 20, canvas.Extent("Reinforcements").cx},
        {"Hold\nthe bridge", 1000, canvas.Extent("the bridge").cx},
        {"", 300, 0},
    };
    for (const Case& test : cases) {
        RECT rect{10, 20, 10 + test.width, 20};
        DrawText(canvas.Dc(), test.text, -1, &rect, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_EQ(rect.right - rect.left, test.expected) << test.text << " in " << test.width;
    }
}

TEST(DrawTextTest, AlignmentFlagsPlaceTheInk) {
    TextCanvas canvas(kArial);
    const RECT rect{20, 10, 300, 110};
    const SIZE extent = canvas.Extent("Hill");
    struct Case {
        UINT format;
        LONG left, top;
    };
    // The rectangle is 280 pixels wide and 100 high; half of what the text leaves free goes before
    // it.
    const LONG middleLeft = 20 + (280 - extent.cx) / 2;
    const LONG middleTop = 10 + (100 - extent.cy) / 2;
    const Case cases[] = {
        {DT_LEFT | DT_TOP | DT_SINGLELINE, 20, 10},
        {DT_CENTER | DT_SINGLELINE, middleLeft, 10},
        {DT_RIGHT | DT_SINGLELINE, 300 - extent.cx, 10},
        {DT_VCENTER | DT_SINGLELINE, 20, middleTop},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 300 - extent.cx, 110 - extent.cy},
        {DT_BOTTOM, 20, 10},
    };
    // Drawn at the origin, so moving its ink by a case's left and top gives the ink expected
    // there. The last case shows that DT_BOTTOM has no effect without DT_SINGLELINE.
    TextOut(canvas.Dc(), 0, 0, "Hill", 4);
    const RECT ink = canvas.InkBox();
    for (const Case& c : cases) {
        canvas.Clear();
        const int result = canvas.Draw("Hill", rect, c.format);
        // The result runs from the top of the rectangle to the bottom of the text, not just over
        // the text's height: at the bottom it is the full 100.
        EXPECT_EQ(result, c.top - 10 + extent.cy) << c.format;
        RECT expected = ink;
        OffsetRect(&expected, c.left, c.top);
        const RECT box = canvas.InkBox();
        EXPECT_TRUE(EqualRect(&box, &expected)) << c.format;
    }
}

// Each wrapped line takes its place by its own width, as if drawn alone on its row.
TEST(DrawTextTest, AlignmentFlagsPlaceEachWrappedLine) {
    TextCanvas canvas(kArial);
    const int lineHeight = canvas.Metrics().tmHeight;
    // Eight pixels more than the first line needs: enough for the alignment to show, too few for
    // the third word to fit as well.
    const RECT rect{10, 5, 10 + canvas.Extent("Alpha Bravo").cx + 8, 100};
    const RECT secondRow{rect.left, rect.top + lineHeight, rect.right, rect.bottom};
    for (UINT alignment : {DT_CENTER, DT_RIGHT}) {
        canvas.Clear();
        canvas.Draw("Alpha Bravo", rect, alignment | DT_SINGLELINE);
        canvas.Draw("Charlie", secondRow, alignment | DT_SINGLELINE);
        const std::vector<COLORREF> separately = canvas.Snapshot();
        canvas.Clear();
        EXPECT_EQ(canvas.Draw("Alpha Bravo Charlie", rect, alignment | DT_WORDBREAK), 2 * lineHeight);
        EXPECT_TRUE(canvas.Snapshot() == separately) << alignment;
    }
}

TEST(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip) {
    TextCanvas canvas(Font("Arial", -30));
    const RECT rect{10, 0, 40, 20};
    canvas.Draw("WWWW", rect, DT_SINGLELINE);
    RECT box = canvas.InkBox();
    RECT inside{};
    // A box that is unchanged by the intersection lies wholly inside the rectangle. The text is
    // larger than the rectangle to the right and below, so the ink ends exactly at those edges.
    IntersectRect(&inside, &box, &rect);
    EXPECT_TRUE(EqualRect(&inside, &box));
    EXPECT_EQ(box.right, rect.right);
    EXPECT_EQ(box.bottom, rect.bottom);
    canvas.Clear();
    canvas.Draw("WWWW", rect, DT_SINGLELINE | DT_NOCLIP);
    box = canvas.InkBox();
    EXPECT_GT(box.right, rect.right);
    EXPECT_GT(box.bottom, rect.bottom);
}

TEST(DrawTextTest, PrefixesUnderlineTheirCharacter) {
    TextCanvas marked(kArial);
    TextCanvas plain(kArial);
    const RECT rect{10, 10, 300, 100};
    marked.Draw("&File", rect, DT_SINGLELINE);
    plain.Draw("File", rect, DT_SINGLELINE);
    const TEXTMETRIC metrics = plain.Metrics();
    // The two canvases differ in the mark alone, so the box around the pixels that differ is the
    // underline. UnionRect ignores an empty rectangle, so the first such pixel starts the box.
    const RECT marks = [&] {
        RECT changed{0, 0, 0, 0};
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 320; ++x)
                if (marked.At(x, y) != plain.At(x, y)) {
                    const RECT pixel{x, y, x + 1, y + 1};
                    UnionRect(&changed, &changed, &pixel);
                }
        return changed;
    }();
    EXPECT_EQ(marks.left, 10);
    EXPECT_EQ(marks.right, 10 + plain.Extent("F").cx);
    // The mark lies below the letter's baseline and inside the line's cell.
    EXPECT_GT(marks.top, 10 + metrics.tmAscent - 1);
    EXPECT_LE(marks.bottom, 10 + metrics.tmHeight);

    const gdi::FontFace& face = FaceOf(kArial);
    EXPECT_EQ(LinesOf(face, "&File", DT_SINGLELINE, 300), std::vector<std::string>{"File"});
    // A doubled ampersand shows one, and a single one at the very end disappears.
    EXPECT_EQ(LinesOf(face, "Fish && Chips&", DT_SINGLELINE, 300), std::vector<std::string>{"Fish & Chips"});
    EXPECT_EQ(LinesOf(face, "&File", DT_SINGLELINE | DT_NOPREFIX, 300), std::vector<std::string>{"&File"});
}

// A carriage return and a line feed next to each other, in either order, are one break; two of the
// same kind are two.
TEST(DrawTextTest, LineBreakPairsInEitherOrderAreOneBreak) {
    const gdi::FontFace& face = FaceOf(kArial);
    using Lines = std::vector<std::string>;
    // Breaks pair up from the left: in "\n\r\n" the first two make one break and the last is a
    // second, which leaves one empty line between the words.
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"Accept\r\nSurrender", {"Accept", "Surrender"}},
        {"Accept\n\rSurrender", {"Accept", "Surrender"}},
        {"Accept\rSurrender", {"Accept", "Surrender"}},
        {"Accept\n\nSurrender", {"Accept", "", "Surrender"}},
        {"Accept\r\rSurrender", {"Accept", "", "Surrender"}},
        {"Accept\n\r\nSurrender", {"Accept", "", "Surrender"}},
        {"Accept\r\n\r\nSurrender", {"Accept", "", "Surrender"}},
    };
    for (const auto& [text, lines] : cases) {
        EXPECT_EQ(LinesOf(face, text, 0, 1000), lines) << text;
        EXPECT_EQ(LinesOf(face, text, DT_WORDBREAK, 1000), lines) << text;
    }
}

TEST(DrawTextTest, WordBreaksFillLinesGreedily) {
    const gdi::FontFace& face = FaceOf(kArial);
    const int twoWords = WidthOf(face, "Alpha Bravo");
    using Lines = std::vector<std::string>;
    // The width fits both words exactly; one pixel less and each stands alone. The space at a wrap
    // is dropped, while spaces before a line break in the text are kept.
    EXPECT_EQ(LinesOf(face, "Alpha Bravo Charlie", DT_WORDBREAK, twoWords),
              (Lines{"Alpha Bravo", "Charlie"}));
    EXPECT_EQ(LinesOf(face, "Alpha Bravo Charlie", DT_WORDBREAK, twoWords - 1),
              (Lines{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(LinesOf(face, "Alpha  \nBravo", DT_WORDBREAK, 1000), (Lines{"Alpha  ", "Bravo"}));
    // DT_SINGLELINE overrides the word break, however narrow the width.
    EXPECT_EQ(LinesOf(face, "Alpha Bravo", DT_WORDBREAK | DT_SINGLELINE, 10), (Lines{"Alpha Bravo"}));
    // An empty text still makes one line, with nothing on it.
    EXPECT_EQ(LinesOf(face, "", DT_WORDBREAK, 100), (Lines{""}));

    const int fourLetters = WidthOf(face, "Supe");
    // A word too long for the width stays whole and sticks out; the next one goes to a new line.
    EXPECT_EQ(LinesOf(face, "Supercalifragilistic x", DT_WORDBREAK, fourLetters),
              (Lines{"Supercalifragilistic", "x"}));
    // With DT_EDITCONTROL such a word is cut wherever the width runs out. Joining the pieces shows
    // that no letter is lost or repeated.
    const Lines broken = LinesOf(face, "Supercalifragilistic", DT_WORDBREAK | DT_EDITCONTROL, fourLetters);
    EXPECT_EQ(broken.front(), "Supe");
    std::string joined;
    for (const std::string& line : broken)
        joined += line;
    EXPECT_EQ(joined, "Supercalifragilistic");
}

TEST(DrawTextTest, EditControlLeavesOutAPartlyVisibleLastLine) {
    TextCanvas canvas(kArial);
    const int lineHeight = canvas.Metrics().tmHeight;
    // Room for one line and half of the next, and wide enough for one "Mm" only, so the text wraps
    // into three lines.
    const RECT rect{0, 0, 30, lineHeight + lineHeight / 2};
    canvas.Draw("Mm Mm Mm", rect, DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_LE(canvas.InkBox().bottom, lineHeight);
    canvas.Clear();
    // Without DT_EDITCONTROL the second line is drawn as far as the rectangle goes.
    canvas.Draw("Mm Mm Mm", rect, DT_WORDBREAK);
    EXPECT_GT(canvas.InkBox().bottom, lineHeight);
}

TEST(DrawTextTest, TabsExpandToEightAverageCharacters) {
    const gdi::FontFace& face = FaceOf(kArial);
    // The average width is 7 here, so the stops are 56 pixels apart.
    const int stop = 8 * face.Metrics().aveCharWidth;
    const gdi::DrawTextLayout expanded(face, "ab\tc\td", DT_EXPANDTABS, 500, 0);
    // Position(3) is where the character after "ab" and the tab begins. The next tab goes on to
    // the following stop instead of adding a full 56 to where "c" ends.
    EXPECT_EQ(expanded.Lines()[0].Position(3), stop);
    EXPECT_EQ(expanded.Lines()[0].Position(5), 2 * stop);
    const gdi::DrawTextLayout plain(face, "ab\tc", 0, 500, 0);
    EXPECT_LT(plain.Lines()[0].Position(3), stop);

    // The expanded tab leaves no ink: nothing between the two words.
    TextCanvas canvas(kArial);
    RECT rect{0, 0, 300, 40};
    DrawText(canvas.Dc(), "\tc", -1, &rect, DT_EXPANDTABS | DT_NOCLIP);
    EXPECT_GE(canvas.InkBox().left, stop);
}

TEST(DrawTextTest, EllipsesShortenLinesToTheWidth) {
    const gdi::FontFace& face = FaceOf(kArial);
    using Lines = std::vector<std::string>;
    // Just wide enough for this result, so one more letter before the dots would not fit.
    const int width = WidthOf(face, "Forward obs...");
    EXPECT_EQ(LinesOf(face, "Forward observer", DT_END_ELLIPSIS, width), (Lines{"Forward obs..."}));
    EXPECT_EQ(LinesOf(face, "Forward observer", DT_END_ELLIPSIS, 1000), (Lines{"Forward observer"}));
    // Cuts back to the end of a whole word, although part of the next would have fitted.
    EXPECT_EQ(LinesOf(face, "Forward observer", DT_WORD_ELLIPSIS, width), (Lines{"Forward..."}));
    const char* path = "C:\\Games\\Corvane\\Scenarios\\Bridge.crs";
    const int pathWidth = WidthOf(face, "C:\\Ga...\\Bridge.crs");
    // The dots go in the middle of a path: the file name stays whole and the folders before it are
    // shortened.
    EXPECT_EQ(LinesOf(face, path, DT_PATH_ELLIPSIS, pathWidth), (Lines{"C:\\Ga...\\Bridge.crs"}));

    TextCanvas canvas(kArial);
    RECT rect{0, 0, width, 0};
    DrawText(canvas.Dc(), "Forward observer", -1, &rect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_CALCRECT);
    // The measured width is that of the shortened text, not of the whole one.
    EXPECT_EQ(rect.right, width);
}

TEST(TextStateTest, SaveDcKeepsAlignmentAndCharacterExtra) {
    TestCanvas canvas(4, 4, 32);
    // The alignment of a new DC: all three flags are zero.
    EXPECT_EQ(GetTextAlign(canvas.Dc()), TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextAlign(canvas.Dc(), TA_RIGHT | TA_BOTTOM);
    SetTextCharacterExtra(canvas.Dc(), 2);
    // Both settings are changed after the save, so the values read at the end can only come from
    // the saved state.
    const int saved = SaveDC(canvas.Dc());
    SetTextAlign(canvas.Dc(), TA_CENTER);
    SetTextCharacterExtra(canvas.Dc(), 9);
    RestoreDC(canvas.Dc(), saved);
    EXPECT_EQ(GetTextAlign(canvas.Dc()), TA_RIGHT | TA_BOTTOM);
    EXPECT_EQ(GetTextCharacterExtra(canvas.Dc()), 2);
}

} // namespace
