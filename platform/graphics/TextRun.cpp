/*
 * Turns text into glyphs and walks a pen along them, recording where each character starts and
 * where the line ends. The constructor takes each step from RunSpacing::Advance.
 */
#include "platform/graphics/TextRun.h"

#include "platform/graphics/Region.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace gdi {

TextChars CharsOf(const FontFace& face, std::string_view text) {
    const std::vector<const Glyph*> glyphs = face.Glyphs(text);
    TextChars chars(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        chars[i] = TextChar{static_cast<unsigned char>(text[i]), glyphs[i], false};
    return chars;
}

int RunSpacing::Advance(const TextChar& character, std::size_t index, int penX) const {
    if (distances)
        return distances[index];
    if (tabStop > 0 && character.code == '\t') {
        // Rounds down for negative pens too, so a tab always moves forward. With stops of 8, pen
        // 20 advances 4 to 24, and pen -3 advances 3 to 0.
        const int stopsPassed = penX >= 0 ? penX / tabStop : -((-penX + tabStop - 1) / tabStop);
        return (stopsPassed + 1) * tabStop - penX;
    }
    return character.glyph->advance + characterExtra;
}

TextRun::TextRun(TextChars chars, const RunSpacing& spacing) : m_chars(std::move(chars)) {
    m_positions.reserve(m_chars.size());
    std::int64_t pen = 0;
    for (std::size_t i = 0; i < m_chars.size(); ++i) {
        m_positions.push_back(static_cast<int>(pen));
        // Clamped after each step so that the position fits an int.
        pen = std::clamp(pen + spacing.Advance(m_chars[i], i, static_cast<int>(pen)), -kCoordinateLimit,
                         kCoordinateLimit);
    }
    m_width = static_cast<int>(pen);
}

} // namespace gdi
