#pragma once

// Builds the pixels of a shape as y-x banded rectangles, row range by row range from the top down:
// spans that touch are joined, and rows with the same spans as the band above extend it. The result
// has the canonical form of a Region, so shapes can be painted span by span or turned into regions.

#include "platform/base/WinTypes.h"
#include "platform/graphics/Region.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace gdi {

// The pixels left <= x < right of a row.
struct Span {
    LONG left;
    LONG right;
};

class BandBuilder {
public:
    // Beyond maxRects rectangles the builder stops and reports overflow, so that a huge shape made
    // from bad input cannot exhaust memory.
    explicit BandBuilder(std::size_t maxRects = std::numeric_limits<std::size_t>::max())
        : m_maxRects(maxRects) {}

    // Rows top .. bottom-1, below every row added before, have these spans (sorted by left; empty
    // spans are skipped).
    void AddRows(LONG top, LONG bottom, const std::vector<Span>& spans);

    bool Overflowed() const { return m_overflowed; }
    const std::vector<RECT>& Rects() const { return m_rects; }
    Region ToRegion() const;

private:
    bool ExtendsLastBand(LONG top, const std::vector<Span>& spans) const;

    std::vector<RECT> m_rects;
    std::size_t m_lastBand = 0;
    std::size_t m_maxRects;
    bool m_overflowed = false;
    std::vector<Span> m_joined;
};

} // namespace gdi
