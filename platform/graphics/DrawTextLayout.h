#pragma once

// DrawText's lines: '&' prefixes made into mnemonic marks, the text split at line breaks, words
// wrapped to the rectangle's width, ellipses put into lines that are too wide, tabs expanded.

#include "platform/base/WinTypes.h"
#include "platform/graphics/FontFace.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/TextRun.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace gdi {

class DrawTextLayout {
public:
    // format: DrawText's flags; width: the rectangle's.
    DrawTextLayout(const FontFace& face, std::string_view text, UINT format, int width, int characterExtra);

    const std::vector<TextRun>& Lines() const { return m_lines; }
    int LineHeight() const { return m_face.Metrics().height; }
    int Height() const {
        return static_cast<int>(
            std::min(static_cast<std::int64_t>(m_lines.size()) * LineHeight(), kCoordinateLimit));
    }
    // The widest line's width.
    int Width() const;

private:
    TextChars Marked(std::string_view text) const;
    std::vector<TextChars> Paragraphs(const TextChars& chars) const;
    void Wrap(const TextChars& paragraph, std::vector<TextChars>& lines) const;
    TextChars Ellipsised(TextChars line) const;
    // The most characters of run, at most limit, that end at or before x = available.
    static std::size_t LongestPrefix(const TextRun& run, std::size_t limit, int available);

    const FontFace& m_face;
    UINT m_format;
    int m_width;
    RunSpacing m_spacing;
    std::vector<TextRun> m_lines;
};

} // namespace gdi
