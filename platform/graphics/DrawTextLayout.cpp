/*
 * Breaks a string into the lines DrawText shows and measures them. The constructor does all the
 * work in a fixed order: prefixes are resolved into mnemonic marks, tabs blanked, the text split
 * into paragraphs, each paragraph wrapped if asked, and each resulting line shortened with an
 * ellipsis where it is too wide. Every stage passes on TextChars, so marks and glyphs stay with
 * their characters through slicing and joining.
 */
#include "platform/graphics/DrawTextLayout.h"

#include "platform/graphics/GdiText.h"

#include <algorithm>
#include <string>
#include <utility>

namespace gdi {

namespace {

constexpr int kTabColumns = 8;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr UINT kEllipses = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;

bool IsSpace(const TextChar& character) {
    return character.code == ' ';
}

std::size_t NextSpace(const TextChars& chars, std::size_t from) {
    while (from < chars.size() && !IsSpace(chars[from]))
        ++from;
    return from;
}

std::size_t NextNonSpace(const TextChars& chars, std::size_t from) {
    while (from < chars.size() && IsSpace(chars[from]))
        ++from;
    return from;
}

bool IsLineBreak(unsigned char code) {
    return code == '\r' || code == '\n';
}

// "\r\n" and "\n\r" are each one break; "\r\r" and "\n\n" are two.
bool IsOtherLineBreak(unsigned char first, unsigned char second) {
    return IsLineBreak(second) && second != first;
}

TextChars Slice(const TextChars& chars, std::size_t from, std::size_t to) {
    return TextChars(chars.begin() + static_cast<std::ptrdiff_t>(from),
                     chars.begin() + static_cast<std::ptrdiff_t>(to));
}

TextChars Joined(TextChars head, const TextChars& middle, const TextChars& tail) {
    head.insert(head.end(), middle.begin(), middle.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The last path separator's index, or kNone.
std::size_t LastSeparator(const TextChars& chars) {
    for (std::size_t i = chars.size(); i-- > 0;)
        if (chars[i].code == '\\' || chars[i].code == '/')
            return i;
    return kNone;
}

// The end of the last whole word within the first count characters, spaces before it left out; 0
// when there is none.
std::size_t WholeWordsEnd(const TextChars& chars, std::size_t count) {
    std::size_t end = count;
    // Steps back only when the cut falls inside a word. In "one two", a count of 5 goes back to
    // the space at 3 and gives "one"; a count of 2 finds no earlier space and gives 0.
    while (end > 0 && end < chars.size() && !IsSpace(chars[end]))
        --end;
    while (end > 0 && IsSpace(chars[end - 1]))
        --end;
    return end;
}

// An expanded tab is a stretch of space, not the face's missing-glyph box.
TextChars WithBlankTabs(TextChars chars) {
    // Static, because the characters keep a pointer to it after the function returns.
    static const Glyph kBlank{};
    for (TextChar& character : chars)
        if (character.code == '\t')
            character.glyph = &kBlank;
    return chars;
}

} // namespace

DrawTextLayout::DrawTextLayout(const FontFace& face, std::string_view text, UINT format, int width,
                               int characterExtra)
    : m_face(face), m_format(format),
      m_width(width), m_spacing{characterExtra, nullptr,
                                format & DT_EXPANDTABS ? kTabColumns * face.Metrics().aveCharWidth : 0} {
    // DT_SINGLELINE overrides DT_WORDBREAK.
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    const TextChars marked = format & DT_EXPANDTABS ? WithBlankTabs(Marked(text)) : Marked(text);
    for (const TextChars& paragraph : Paragraphs(marked)) {
        std::vector<TextChars> lines;
        if (wrap)
            Wrap(paragraph, lines);
        else
            lines.push_back(paragraph);
        for (TextChars& line : lines)
            m_lines.emplace_back(Ellipsised(std::move(line)), m_spacing);
    }
}

int DrawTextLayout::Width() const {
    int widest = 0;
    for (const TextRun& line : m_lines)
        widest = std::max(widest, line.Width());
    return widest;
}

TextChars DrawTextLayout::Marked(std::string_view text) const {
    if (m_format & DT_NOPREFIX)
        return CharsOf(m_face, text);
    std::string shown;
    std::vector<bool> marks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool prefix = text[i] == '&';
        // Skips the '&' and takes the next character instead. "&File" shows "File" with F marked,
        // "&&" shows one unmarked '&', and a lone '&' at the end disappears.
        if (prefix && ++i == text.size())
            break;
        shown += text[i];
        marks.push_back(prefix && text[i] != '&');
    }
    TextChars chars = CharsOf(m_face, shown);
    // marks has one entry per byte of shown, so this indexing relies on CharsOf giving one
    // TextChar per byte.
    for (std::size_t i = 0; i < chars.size(); ++i)
        chars[i].mnemonic = marks[i];
    return chars;
}

std::vector<TextChars> DrawTextLayout::Paragraphs(const TextChars& chars) const {
    if (m_format & DT_SINGLELINE)
        return {chars};
    // Starts with one paragraph, so empty text still makes a line, and a break at the very end
    // adds an empty last one.
    std::vector<TextChars> paragraphs(1);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const unsigned char code = chars[i].code;
        if (!IsLineBreak(code)) {
            paragraphs.back().push_back(chars[i]);
            continue;
        }
        if (i + 1 < chars.size() && IsOtherLineBreak(code, chars[i + 1].code))
            ++i;
        paragraphs.emplace_back();
    }
    return paragraphs;
}

// Greedy: a line takes words while they fit and breaks in the spaces before the first that does not,
// dropping those spaces. A line always takes at least one character.
void DrawTextLayout::Wrap(const TextChars& paragraph, std::vector<TextChars>& lines) const {
    const std::size_t count = paragraph.size();
    std::size_t start = 0;
    // The body runs at least once, which gives an empty paragraph its line. Each pass that breaks
    // sets next beyond start, so the loop comes to an end.
    do {
        std::size_t end = count;
        std::size_t next = count;
        // spacesFrom is where the latest stretch of spaces began. It becomes a break point only
        // once a word follows it; spaces that open the line never do, as breaking there would
        // leave an empty line.
        std::size_t spacesFrom = kNone;
        std::size_t breakEnd = kNone;
        std::size_t breakNext = kNone;
        int x = 0;
        for (std::size_t i = start; i < count; ++i) {
            const TextChar& character = paragraph[i];
            const bool afterSpace = i > start && IsSpace(paragraph[i - 1]);
            if (IsSpace(character) && i > start && !afterSpace)
                spacesFrom = i;
            else if (!IsSpace(character) && afterSpace && spacesFrom != kNone) {
                breakEnd = spacesFrom;
                breakNext = i;
            }
            // Index and x both count from the line's start, so a wrapped line is measured as if it
            // stood alone.
            const int advance = m_spacing.Advance(character, i - start, x);
            // Spaces never cause a break, so they may hang over the edge. With unit advances and
            // width 5, "one two" overflows at 'w', ends the line at 3 and resumes at 4, giving
            // "one" and "two".
            if (!IsSpace(character) && i > start && x + advance > m_width) {
                if (breakEnd != kNone) {
                    end = breakEnd;
                    next = breakNext;
                } else if (m_format & DT_EDITCONTROL) {
                    end = next = i;
                } else {
                    end = NextSpace(paragraph, i);
                    next = NextNonSpace(paragraph, end);
                }
                break;
            }
            x += advance;
        }
        lines.push_back(Slice(paragraph, start, end));
        start = next;
    } while (start < count);
}

TextChars DrawTextLayout::Ellipsised(TextChars line) const {
    if (!(m_format & kEllipses))
        return line;
    const TextRun whole(line, m_spacing);
    if (whole.Width() <= m_width)
        return line;
    const TextChars dots = CharsOf(m_face, "...");
    const int dotsWidth = TextRun(dots, m_spacing).Width();
    const std::size_t separator = m_format & DT_PATH_ELLIPSIS ? LastSeparator(line) : kNone;
    if (separator != kNone) {
        // The tail keeps its separator, so "C:\folder\file.txt" can become "C:\fo...\file.txt".
        TextChars tail = Slice(line, separator, line.size());
        const int available = m_width - dotsWidth - TextRun(tail, m_spacing).Width();
        // If the dots and the tail alone are too wide, control falls through to cutting at the end
        // of the line.
        if (available >= 0)
            return Joined(Slice(line, 0, LongestPrefix(whole, separator, available)), dots, tail);
    }
    // The width left may be negative in a very narrow rectangle; keep is then 0 and the dots stand
    // alone, even if they overflow.
    std::size_t keep = LongestPrefix(whole, line.size(), m_width - dotsWidth);
    const std::size_t wordsEnd = m_format & DT_WORD_ELLIPSIS ? WholeWordsEnd(line, keep) : 0;
    // When not even one whole word fits, the cut within the word stands.
    if (wordsEnd > 0)
        keep = wordsEnd;
    return Joined(Slice(line, 0, keep), dots, {});
}

// Counts down from limit, so the first prefix that fits is the longest, even where a negative
// character extra keeps widths from growing steadily. Returns 0 when none fits.
std::size_t DrawTextLayout::LongestPrefix(const TextRun& run, std::size_t limit, int available) {
    std::size_t count = limit;
    while (count > 0 && run.WidthOf(count) > available)
        --count;
    return count;
}

} // namespace gdi
