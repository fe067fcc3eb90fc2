#pragma once

// The lines a multi-line edit control shows: its text broken at each line break ("\r\n", or a lone
// "\n") and, when it wraps, before the word that would pass the right edge (a word longer than the
// line is broken where it meets the edge). The spaces after a word stay on its line.

#include "platform/graphics/GdiText.h"

#include <string>
#include <vector>

namespace user {

struct EditLine {
    // The text of the line is [start, end); a line break after it is not part of it.
    int start = 0;
    int end = 0;
    bool operator==(const EditLine&) const = default;
};

// width: pixels of room; wrap false keeps each line whole. The text's font is the DC's.
std::vector<EditLine> BreakEditLines(HDC dc, const std::string& text, int width, bool wrap);
// The line a position stands on: the last line starting at or before it.
int EditLineOf(const std::vector<EditLine>& lines, int position);

} // namespace user
