/*
 * Walks the text one paragraph at a time and cuts each into lines, measuring with the font
 * selected in the DC. Lines are index ranges into the original string and come out in ascending
 * order. The lookup of a position depends on that order.
 */
#include "platform/window/EditLines.h"

#include <algorithm>

namespace user {

namespace {

int TextWidth(HDC dc, const std::string& text, int start, int end) {
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, text.c_str() + start, end - start, &extent);
    return extent.cx;
}

// Where the line that starts at `start` in the paragraph ending at `end` stops: after the last space
// before the edge, else at the edge, but never before one character.
int WrapPoint(HDC dc, const std::string& text, int start, int end, int width) {
    int fits = start;
    while (fits < end && TextWidth(dc, text, start, fits + 1) <= width)
        ++fits;
    if (fits == end)
        return end;
    // With room for 4 characters, "ab cd" gives fits = 4; the scan stops at 3, just past the
    // space, so the lines are "ab " and "cd".
    for (int space = fits; space > start; --space)
        if (text[static_cast<std::size_t>(space)] == ' ' ||
            text[static_cast<std::size_t>(space - 1)] == ' ') {
            int after = space;
            while (after < end && text[static_cast<std::size_t>(after)] == ' ')
                ++after;
            return after;
        }
    // Taking at least one character keeps the caller's loop advancing when even one is too wide.
    return std::max(fits, start + 1);
}

} // namespace

std::vector<EditLine> BreakEditLines(HDC dc, const std::string& text, int width, bool wrap) {
    std::vector<EditLine> lines;
    const int length = static_cast<int>(text.size());
    int paragraph = 0;
    for (;;) {
        const std::size_t found = text.find('\n', static_cast<std::size_t>(paragraph));
        const int lineFeed = found == std::string::npos ? length : static_cast<int>(found);
        const int end = lineFeed > paragraph && text[static_cast<std::size_t>(lineFeed - 1)] == '\r'
                            ? lineFeed - 1
                            : lineFeed;
        int start = paragraph;
        // Runs at least once, so an empty paragraph still yields a line: "a\r\n\r\nb" gives [0,1),
        // [3,3), [5,6).
        do {
            const int stop = wrap ? WrapPoint(dc, text, start, end, width) : end;
            lines.push_back({start, stop});
            start = stop;
        } while (start < end);
        if (lineFeed == length)
            return lines;
        paragraph = lineFeed + 1;
    }
}

// A position inside a line break belongs to the line before it; an empty list gives 0.
int EditLineOf(const std::vector<EditLine>& lines, int position) {
    int line = 0;
    while (line + 1 < static_cast<int>(lines.size()) &&
           lines[static_cast<std::size_t>(line + 1)].start <= position)
        ++line;
    return line;
}

} // namespace user
