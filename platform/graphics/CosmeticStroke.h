#pragma once

// The pixels a one-pixel pen draws along figures. Each segment is a Bresenham line without its end
// pixel: it steps along its major axis (x when |dx| >= |dy|), and the minor coordinate is the exact
// line's rounded to the nearest pixel, halves to the smaller coordinate, so that a line covers the
// same pixels whichever way it is drawn. A styled pen's dash pattern counts pixel steps; it runs on
// across the segments of a figure and starts afresh with each figure. Each run of a segment's pixels
// in one row (or column) of the same kind comes out as one rectangle.

#include "platform/base/WinTypes.h"
#include "platform/graphics/Figure.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

class CosmeticStroke {
public:
    // dashes: alternating dash and gap lengths in pixels, empty for a solid pen. Only pixels inside
    // limit come out; the pattern still counts those outside.
    CosmeticStroke(std::span<const int> dashes, const RECT& limit);

    void AddFigure(const Figure& figure);
    const std::vector<RECT>& Dashes() const { return m_dashes; }
    const std::vector<RECT>& Gaps() const { return m_gaps; }

private:
    struct Axis {
        std::int64_t start;
        std::int64_t sign;
        std::int64_t length;
        LONG low;
        LONG high;
    };

    void AddSegment(POINT from, POINT to);
    // The steps [first, end) whose pixels lie inside the limit.
    static void ClipSteps(const Axis& major, const Axis& minor, std::int64_t bias, std::int64_t& first,
                          std::int64_t& end);

    std::vector<bool> m_pattern;
    RECT m_limit;
    std::int64_t m_phase = 0;
    std::vector<RECT> m_dashes;
    std::vector<RECT> m_gaps;
};

} // namespace gdi
