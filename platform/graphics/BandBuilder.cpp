/*
 * Turns spans, given row range by row range, into rectangles and on request into a Region. AddRows
 * normalises the spans in m_joined, then either lengthens the band it wrote last or appends a new
 * one; m_lastBand marks where that band starts in m_rects. Rows must come from top to bottom,
 * since new rows are compared with the last band alone.
 */
#include "platform/graphics/BandBuilder.h"

#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <utility>

namespace gdi {

void BandBuilder::AddRows(LONG top, LONG bottom, const std::vector<Span>& spans) {
    if (top >= bottom || m_overflowed)
        return;
    m_joined.clear();
    for (const Span& span : spans) {
        if (span.left >= span.right)
            continue;
        // Spans that touch or overlap become one: [0,3) and [3,5) give [0,5). max keeps the longer
        // end when the second lies inside the first.
        if (!m_joined.empty() && m_joined.back().right >= span.left)
            m_joined.back().right = std::max(m_joined.back().right, span.right);
        else
            m_joined.push_back(span);
    }
    if (m_joined.empty())
        return;
    // Tested before the limit, so a builder that holds m_maxRects rectangles can still grow
    // downwards.
    if (ExtendsLastBand(top, m_joined)) {
        for (std::size_t i = m_lastBand; i < m_rects.size(); ++i)
            m_rects[i].bottom = bottom;
        return;
    }
    if (m_rects.size() + m_joined.size() > m_maxRects) {
        m_overflowed = true;
        return;
    }
    m_lastBand = m_rects.size();
    for (const Span& span : m_joined)
        m_rects.push_back(RECT{span.left, top, span.right, bottom});
}

bool BandBuilder::ExtendsLastBand(LONG top, const std::vector<Span>& spans) const {
    if (m_rects.empty() || m_rects.back().bottom != top || m_rects.size() - m_lastBand != spans.size())
        return false;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const RECT& rect = m_rects[m_lastBand + i];
        if (rect.left != spans[i].left || rect.right != spans[i].right)
            return false;
    }
    return true;
}

// Region offers rectangles and combinations only, so the bands are joined pairwise, neighbours
// first: each pixel row takes part in a logarithmic number of unions.
Region BandBuilder::ToRegion() const {
    std::vector<Region> parts;
    parts.reserve(m_rects.size());
    for (const RECT& rect : m_rects)
        parts.emplace_back(rect);
    if (parts.empty())
        return Region();
    while (parts.size() > 1) {
        std::vector<Region> joined;
        joined.reserve((parts.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
            joined.push_back(Region::Combine(parts[i], parts[i + 1], RGN_OR));
        // With an odd count the last part moves on unpaired: five parts become three, then two,
        // then one.
        if (parts.size() % 2 != 0)
            joined.push_back(std::move(parts.back()));
        parts = std::move(joined);
    }
    return std::move(parts.front());
}

} // namespace gdi
