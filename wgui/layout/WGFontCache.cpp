/*
 * Searches the descriptions made so far and creates a font on a miss. Returned pointers stay valid
 * while the list grows, because the vector holds owning pointers and not the fonts themselves.
 */
#include "wgui/layout/WGFontCache.h"

#include "platform/framework/CFont.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct CachedFont {
    LOGFONTA description;
    CFont font;
};

// Made when the library loads, deleted with its fonts when it unloads.
std::vector<std::unique_ptr<CachedFont>> g_fonts;

// The face name comparison is case-sensitive, so "Arial" and "ARIAL" get separate fonts.
bool SameFont(const LOGFONTA& a, const LOGFONTA& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

CFont* WGFontCache::GetFont(const LOGFONTA& description) {
    for (const auto& cached : g_fonts)
        if (SameFont(cached->description, description))
            return &cached->font;
    auto cached = std::make_unique<CachedFont>();
    cached->description = description;
    cached->font.CreateFontIndirect(&description);
    // An entry whose font could not be made is kept too, so later requests find it instead of
    // trying again.
    g_fonts.push_back(std::move(cached));
    return &g_fonts.back()->font;
}
