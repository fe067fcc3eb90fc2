#pragma once

// One font file at one pixel size: its metrics and its glyphs. Each glyph is rendered the first time a
// text needs it and kept for the life of the face.
//
// Determinism: glyphs load with FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT | FT_LOAD_NO_BITMAP
// (FreeType's own auto-hinter in its light mode, which snaps outlines to whole pixels vertically only,
// and never an embedded bitmap) and render with 256 grey levels (FT_RENDER_MODE_NORMAL). Advances
// are rounded to whole pixels. FontLibrary makes the FreeType library without reading settings from
// the environment, so the same text at the same size gives the same pixels on one machine every time.

#include "platform/graphics/FaceMatcher.h"

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace gdi {

// Heights outside 1..kMaxFontPixels are brought inside it.
inline constexpr int kMaxFontPixels = 1000;

struct Glyph {
    // From this glyph's pen position to the next one's.
    int advance = 0;
    // The coverage bitmap's top-left corner relative to the pen position on the baseline; top counts
    // upwards.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    // rows × width values, 0 (untouched) to 255 (fully covered), top row first.
    std::vector<std::uint8_t> coverage;
};

// A horizontal line drawn with the text, relative to the baseline (y grows downwards).
struct TextStroke {
    int top = 0;
    int thickness = 1;
};

struct FontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    TextStroke underline;
    TextStroke strikeOut;
    bool fixedPitch = false;
};

struct FaceSize {
    // Negative: the character (em) height; positive: the cell height (ascent + descent).
    int height = 0;
    // The average character width to scale to; 0 keeps the face's proportions.
    int width = 0;
    bool bold = false;
    bool italic = false;

    auto operator<=>(const FaceSize&) const = default;
};

class FontFace {
public:
    // Null when FreeType cannot open the file or scale it. The caller holds freeTypeLock, which every
    // later FreeType call on the face takes too.
    static std::unique_ptr<FontFace> Open(FT_LibraryRec_* library, std::mutex& freeTypeLock,
                                          const FaceFile& file, const FaceSize& size);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FaceFile& File() const { return m_file; }
    const FontMetrics& Metrics() const { return m_metrics; }
    // The glyphs of 8-bit Windows-1252 characters; they live as long as the face.
    std::vector<const Glyph*> Glyphs(std::string_view text) const;

private:
    FontFace(FT_FaceRec_* face, std::mutex& freeTypeLock, FaceFile file);

    bool Scale(const FaceSize& size);
    const Glyph& CachedGlyph(unsigned char character) const;
    Glyph Render(unsigned char character) const;

    FT_FaceRec_* m_face;
    std::mutex& m_freeTypeLock;
    FaceFile m_file;
    FontMetrics m_metrics;
    bool m_emboldened = false;
    bool m_slanted = false;
    mutable std::array<std::unique_ptr<const Glyph>, 256> m_glyphs;
};

} // namespace gdi
