/*
 * Opens a font file with FreeType, scales it once and renders its characters on demand. Open hands
 * the FreeType face to a FontFace, and Scale then derives the metrics from the font's design units
 * and sets the pixel size that all later rendering relies on. Glyphs takes the shared lock and
 * fetches each character from the cache, which calls Render on a miss. The lock therefore guards
 * the cache as well as FreeType's own state.
 */
#include "platform/graphics/FontFace.h"

#include "platform/base/Windows1252.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace gdi {

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_NO_BITMAP;

// numerator / denominator rounded to the nearest integer, halves upwards; denominator > 0.
int RoundDiv(std::int64_t numerator, std::int64_t denominator) {
    // Adding half the divisor and flooring does the rounding; as C++ division truncates towards
    // zero, a negative remainder needs one less. For -8 / 3: twice is -13, -13 / 6 gives -2 with
    // remainder -1, so the result is -3.
    const std::int64_t twice = 2 * numerator + denominator;
    const std::int64_t quotient = twice / (2 * denominator);
    return static_cast<int>(twice % (2 * denominator) < 0 ? quotient - 1 : quotient);
}

int WholePixels(FT_Pos pos26Dot6) {
    // 64 units make a pixel, so 32 is half of one: 416 (6.5 pixels) becomes 448 >> 6 = 7.
    return static_cast<int>((pos26Dot6 + 32) >> 6);
}

// A glyph without pixels, such as a space, keeps zero width and rows and an empty coverage vector.
void CopyCoverage(const FT_Bitmap& bitmap, Glyph& glyph) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
        return;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
    const int pitch = bitmap.pitch;
    for (int y = 0; y < glyph.rows; ++y) {
        // A negative pitch means that the rows lie bottom-up in memory, so with 5 rows the top one
        // is read from memory row 4. Rows are copied singly because the pitch may include padding
        // beyond the width.
        const int memoryRow = pitch >= 0 ? y : glyph.rows - 1 - y;
        std::memcpy(&glyph.coverage[static_cast<size_t>(y) * static_cast<size_t>(glyph.width)],
                    bitmap.buffer + static_cast<std::ptrdiff_t>(memoryRow) * std::abs(pitch),
                    static_cast<size_t>(glyph.width));
    }
}

// The face's ascent and descent in font units as Windows takes them: the OS/2 table's, else hhea's.
struct DesignExtent {
    int ascent;
    int descent;
};

DesignExtent DesignExtentOf(FT_Face face, const TT_OS2* os2) {
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0)
        return {os2->usWinAscent, os2->usWinDescent};
    // FreeType gives the descender as negative below the baseline; here descent counts as
    // positive.
    return {face->ascender, -face->descender};
}

// The average character width in font units as the OS/2 table first defined it: lowercase letters
// and the space weighted by their frequency in English text. Unlike the table's own figure, which
// later versions average over every glyph, this keeps Liberation's averages equal to those of the
// faces it stands in for.
int WeightedAverageWidth(FT_Face face) {
    constexpr int kLetterWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                        56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    constexpr int kSpaceWeight = 166;
    constexpr int kTotalWeight = 1000;
    // FT_LOAD_NO_SCALE gives advances in font units, so this works before any pixel size is set. A
    // failed lookup counts as 0.
    const auto advance = [face](char32_t character) {
        FT_Fixed units = 0;
        FT_Get_Advance(face, FT_Get_Char_Index(face, character), FT_LOAD_NO_SCALE, &units);
        return static_cast<std::int64_t>(units);
    };
    // The 26 letter weights and the space's add up to 1000, so a face whose advances are all 1200
    // averages exactly 1200.
    std::int64_t sum = kSpaceWeight * advance(U' ');
    for (int letter = 0; letter < 26; ++letter)
        sum += kLetterWeights[letter] * advance(U'a' + static_cast<char32_t>(letter));
    return static_cast<int>(sum / kTotalWeight);
}

} // namespace

FontFace::FontFace(FT_FaceRec_* face, std::mutex& freeTypeLock, FaceFile file)
    : m_face(face), m_freeTypeLock(freeTypeLock), m_file(std::move(file)) {}

FontFace::~FontFace() {
    FT_Done_Face(m_face);
}

std::unique_ptr<FontFace> FontFace::Open(FT_LibraryRec_* library, std::mutex& freeTypeLock,
                                         const FaceFile& file, const FaceSize& size) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0)
        return nullptr;
    // Ownership passes to the object before the checks, so that each early return below also
    // releases the FreeType face.
    std::unique_ptr<FontFace> font(new FontFace(face, freeTypeLock, file));
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || !font->Scale(size))
        return nullptr;
    return font;
}

bool FontFace::Scale(const FaceSize& size) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF; its other fields are then not to be
    // used.
    if (os2 && os2->version == 0xFFFF)
        os2 = nullptr;
    const DesignExtent design = DesignExtentOf(m_face, os2);
    const int designHeight = design.ascent + design.descent;
    if (designHeight <= 0)
        return false;
    const int unitsPerEm = m_face->units_per_EM;
    FontMetrics& metrics = m_metrics;
    int em = 0;
    // A cell height fixes the sum: the descent is what the rounded ascent leaves, so the two
    // always add up to it. With ascent 1900, descent 500 and 2048 units per em, height 16 gives
    // ascent 13, descent 3 and em 14. Height -16 takes the other branch: em 16, ascent 15, descent
    // 4, height 19.
    if (size.height > 0) {
        metrics.height = size.height;
        metrics.ascent = RoundDiv(std::int64_t{design.ascent} * size.height, designHeight);
        metrics.descent = size.height - metrics.ascent;
        em = RoundDiv(std::int64_t{size.height} * unitsPerEm, designHeight);
    } else {
        em = -size.height;
        metrics.ascent = RoundDiv(std::int64_t{design.ascent} * em, unitsPerEm);
        metrics.descent = RoundDiv(std::int64_t{design.descent} * em, unitsPerEm);
        metrics.height = metrics.ascent + metrics.descent;
    }
    em = std::clamp(em, 1, kMaxFontPixels);
    const int designAverage = WeightedAverageWidth(m_face);
    // A requested width is an average character width, so it is converted to a horizontal em:
    // width 6 with average 900 and 2048 units per em gives 14. Otherwise the em is narrowed by
    // widthTenths, 14 at 9 tenths giving 13.
    const int horizontal =
        size.width > 0 && designAverage > 0
            ? std::clamp(RoundDiv(std::int64_t{size.width} * unitsPerEm, designAverage), 1, kMaxFontPixels)
            : std::max(1, RoundDiv(std::int64_t{em} * m_file.widthTenths, 10));
    if (FT_Set_Pixel_Sizes(m_face, static_cast<FT_UInt>(horizontal), static_cast<FT_UInt>(em)) != 0)
        return false;

    const auto scaled = [unitsPerEm](std::int64_t design, int pixels) {
        return RoundDiv(design * pixels, unitsPerEm);
    };
    metrics.internalLeading = std::max(0, metrics.height - em);
    metrics.externalLeading = std::max(0, scaled(m_face->height - designHeight, em));
    metrics.aveCharWidth =
        std::max(1, designAverage > 0 ? scaled(designAverage, horizontal) : horizontal / 2);
    metrics.maxCharWidth = std::max(metrics.aveCharWidth, scaled(m_face->max_advance_width, horizontal));
    metrics.underline.thickness = std::max(1, scaled(m_face->underline_thickness, em));
    // FreeType's position is the line's centre, counted upwards, hence the sign change and the
    // half thickness. The line starts at least one pixel below the baseline and stays within the
    // descent where that has room; the inner max keeps the clamp's bounds in order when it has
    // not.
    metrics.underline.top =
        std::clamp(scaled(-m_face->underline_position, em) - metrics.underline.thickness / 2, 1,
                   std::max(1, metrics.descent - metrics.underline.thickness));
    if (os2 && os2->yStrikeoutSize > 0) {
        metrics.strikeOut.thickness = std::max(1, scaled(os2->yStrikeoutSize, em));
        metrics.strikeOut.top = -scaled(os2->yStrikeoutPosition, em);
    } else {
        metrics.strikeOut.thickness = metrics.underline.thickness;
        metrics.strikeOut.top = -RoundDiv(em, 3);
    }
    metrics.fixedPitch = FT_IS_FIXED_WIDTH(m_face);
    // Bold and italic are synthesised only when the matched file lacks the style; otherwise they
    // would be applied twice.
    m_emboldened = size.bold && !(m_face->style_flags & FT_STYLE_FLAG_BOLD);
    m_slanted = size.italic && !(m_face->style_flags & FT_STYLE_FLAG_ITALIC);
    return true;
}

// The lock is not recursive, so the caller must not hold it. The pointers stay valid because
// cached glyphs are never replaced.
std::vector<const Glyph*> FontFace::Glyphs(std::string_view text) const {
    std::vector<const Glyph*> glyphs;
    glyphs.reserve(text.size());
    const std::lock_guard lock(m_freeTypeLock);
    for (char character : text)
        glyphs.push_back(&CachedGlyph(static_cast<unsigned char>(character)));
    return glyphs;
}

// A glyph that failed to render is cached too, as an empty one, and is not tried again.
const Glyph& FontFace::CachedGlyph(unsigned char character) const {
    std::unique_ptr<const Glyph>& cached = m_glyphs[character];
    if (!cached)
        cached = std::make_unique<const Glyph>(Render(character));
    return *cached;
}

Glyph FontFace::Render(unsigned char character) const {
    Glyph glyph;
    const FT_UInt index =
        FT_Get_Char_Index(m_face, platform::Windows1252CodePoint(static_cast<char>(character)));
    if (FT_Load_Glyph(m_face, index, kLoadFlags) != 0)
        return glyph;
    FT_GlyphSlot slot = m_face->glyph;
    // Both effects reshape the outline, so they must precede rendering; emboldening can also widen
    // the advance, which is why that is read afterwards.
    if (m_slanted)
        FT_GlyphSlot_Oblique(slot);
    if (m_emboldened)
        FT_GlyphSlot_Embolden(slot);
    glyph.advance = WholePixels(slot->advance.x);
    // On failure the glyph keeps its advance, so the text after it still lands in the right place.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    CopyCoverage(slot->bitmap, glyph);
    return glyph;
}

} // namespace gdi
