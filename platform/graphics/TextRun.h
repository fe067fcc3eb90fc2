#pragma once

// A line of characters placed along a baseline: each character's glyph and its pen position from the
// start of the line.

#include "platform/base/WinTypes.h"
#include "platform/graphics/FontFace.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace gdi {

struct TextChar {
    unsigned char code = 0;
    const Glyph* glyph = nullptr;
    // DrawText underlines the character that follows an '&'.
    bool mnemonic = false;
};
using TextChars = std::vector<TextChar>;

TextChars CharsOf(const FontFace& face, std::string_view text);

// How far each character moves the pen.
struct RunSpacing {
    // Added after every character.
    int characterExtra = 0;
    // Each character's advance, replacing the glyph's and the extra; may be null.
    const INT* distances = nullptr;
    // A tab moves on to the next multiple of this from the start of the line; 0 makes it a character.
    int tabStop = 0;

    int Advance(const TextChar& character, std::size_t index, int penX) const;
};

class TextRun {
public:
    TextRun() = default;
    TextRun(TextChars chars, const RunSpacing& spacing);

    const TextChars& Chars() const { return m_chars; }
    int Position(std::size_t index) const { return m_positions[index]; }
    // The pen position after the first count characters.
    int WidthOf(std::size_t count) const { return count < m_chars.size() ? m_positions[count] : m_width; }
    int Width() const { return m_width; }

private:
    TextChars m_chars;
    std::vector<int> m_positions;
    int m_width = 0;
};

} // namespace gdi
