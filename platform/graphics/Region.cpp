/*
 * Combines and queries regions kept as banded rectangle lists. Combine cuts the plane at each
 * distinct top and bottom of both operands, so that neither changes within a strip. Two
 * BandCursors give the operands' spans in a strip, CombineSpans applies the mode by cutting along
 * x in the same way, and BandWriter joins equal neighbouring strips into bands. Strips must be
 * visited from top to bottom, as the cursors never step back.
 */
#include "platform/graphics/Region.h"

#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <utility>

namespace gdi {

namespace {

using BandSpan = std::pair<LONG, LONG>;
using BandSpans = std::vector<BandSpan>;

bool Includes(int mode, bool inFirst, bool inSecond) {
    switch (mode) {
    case RGN_AND:
        return inFirst && inSecond;
    case RGN_OR:
        return inFirst || inSecond;
    case RGN_XOR:
        return inFirst != inSecond;
    // RGN_DIFF, and any mode not listed above, gives first minus second.
    default:
        return inFirst && !inSecond;
    }
}

// Walks one region's bands downwards, giving the spans of the band that covers a line.
class BandCursor {
public:
    explicit BandCursor(const std::vector<RECT>& rects) : m_rects(rects) {}

    // Needs y to grow from call to call, since m_index only moves forwards. The result is
    // overwritten by the next call on the same cursor, so Combine uses one cursor per operand.
    const BandSpans& SpansAt(LONG y) {
        while (m_index < m_rects.size() && m_rects[m_index].bottom <= y)
            ++m_index;
        m_spans.clear();
        // In a gap between bands the next band starts below y, and the spans stay empty.
        if (m_index < m_rects.size() && m_rects[m_index].top <= y) {
            const LONG top = m_rects[m_index].top;
            // m_index stays at the band's first rectangle, so a later strip within the same band
            // finds it again.
            for (std::size_t i = m_index; i < m_rects.size() && m_rects[i].top == top; ++i)
                m_spans.emplace_back(m_rects[i].left, m_rects[i].right);
        }
        return m_spans;
    }

private:
    const std::vector<RECT>& m_rects;
    std::size_t m_index = 0;
    BandSpans m_spans;
};

// Whether x lies in the spans, moving the cursor forwards as x grows.
bool Covered(const BandSpans& spans, std::size_t& cursor, LONG x) {
    // Right ends are exclusive: a span 0..5 does not cover 5 and is passed over there.
    while (cursor < spans.size() && spans[cursor].second <= x)
        ++cursor;
    return cursor < spans.size() && spans[cursor].first <= x;
}

void CombineSpans(const BandSpans& first, const BandSpans& second, int mode, BandSpans& result) {
    result.clear();
    std::vector<LONG> edges;
    edges.reserve(2 * (first.size() + second.size()));
    for (const BandSpans* spans : {&first, &second}) {
        for (const BandSpan& span : *spans) {
            edges.push_back(span.first);
            edges.push_back(span.second);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::size_t firstCursor = 0;
    std::size_t secondCursor = 0;
    // Coverage is constant between neighbouring edges, so testing the left one decides the piece.
    // Spans 0..10 and 5..15 give edges 0, 5, 10, 15: RGN_XOR yields 0..5 and 10..15, RGN_OR a
    // single 0..15.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const LONG left = edges[i];
        if (!Includes(mode, Covered(first, firstCursor, left), Covered(second, secondCursor, left)))
            continue;
        // Joins pieces that touch; otherwise an edge of one operand inside the other would split a
        // span and break the canonical form.
        if (!result.empty() && result.back().second == left)
            result.back().second = edges[i + 1];
        else
            result.emplace_back(left, edges[i + 1]);
    }
}

// Builds a banded rectangle list band by band, merging a band into the one above when they touch
// and have the same spans.
class BandWriter {
public:
    void Append(LONG top, LONG bottom, const BandSpans& spans) {
        if (spans.empty())
            return;
        // Strips 0..5 and 5..9 with equal spans become one band 0..9. A strip skipped as empty
        // leaves a gap, so the bands on either side of it stay apart.
        if (ExtendsLastBand(top, spans)) {
            for (std::size_t i = m_lastBand; i < m_rects.size(); ++i)
                m_rects[i].bottom = bottom;
            return;
        }
        m_lastBand = m_rects.size();
        for (const BandSpan& span : spans)
            m_rects.push_back(RECT{span.first, top, span.second, bottom});
    }

    std::vector<RECT> Take() { return std::move(m_rects); }

private:
    bool ExtendsLastBand(LONG top, const BandSpans& spans) const {
        // The last band runs from m_lastBand to the end of the list, so the subtraction gives its
        // number of spans.
        if (m_rects.empty() || m_rects.back().bottom != top || m_rects.size() - m_lastBand != spans.size())
            return false;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const RECT& rect = m_rects[m_lastBand + i];
            if (rect.left != spans[i].first || rect.right != spans[i].second)
                return false;
        }
        return true;
    }

    std::vector<RECT> m_rects;
    std::size_t m_lastBand = 0;
};

} // namespace

Region::Region(const RECT& rect) {
    if (HasArea(rect)) {
        m_rects.push_back(rect);
        m_bounds = rect;
    }
}

int Region::Type() const {
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::size_t Region::FirstRectReaching(LONG y) const {
    // The binary search works because bottoms never decrease along the list. With bottoms 5, 5, 9
    // and y = 5 it gives index 2, as a bottom is exclusive.
    return static_cast<std::size_t>(std::partition_point(m_rects.begin(), m_rects.end(),
                                                         [y](const RECT& rect) { return rect.bottom <= y; }) -
                                    m_rects.begin());
}

bool Region::Contains(int x, int y) const {
    // Only the band that covers y can pass the top test from here on, so the loop ends with that
    // band.
    for (std::size_t i = FirstRectReaching(y); i < m_rects.size() && m_rects[i].top <= y; ++i) {
        if (x >= m_rects[i].left && x < m_rects[i].right)
            return true;
    }
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    bool found = false;
    ForEachRectIn(rect, [&found](const RECT&) { found = true; });
    return found;
}

void Region::Offset(int dx, int dy) {
    // Moving every rectangle by the same amount keeps the order and the bands, so no rebuilding is
    // needed.
    for (RECT& rect : m_rects) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
    UpdateBounds();
}

Region Region::Combine(const Region& first, const Region& second, int mode) {
    std::vector<LONG> edges;
    edges.reserve(2 * (first.m_rects.size() + second.m_rects.size()));
    for (const Region* region : {&first, &second}) {
        for (const RECT& rect : region->m_rects) {
            edges.push_back(rect.top);
            edges.push_back(rect.bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    BandCursor firstBands(first.m_rects);
    BandCursor secondBands(second.m_rects);
    BandWriter writer;
    BandSpans spans;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        CombineSpans(firstBands.SpansAt(edges[i]), secondBands.SpansAt(edges[i]), mode, spans);
        writer.Append(edges[i], edges[i + 1], spans);
    }
    Region result;
    result.m_rects = writer.Take();
    result.UpdateBounds();
    return result;
}

void Region::UpdateBounds() {
    if (m_rects.empty()) {
        m_bounds = RECT{0, 0, 0, 0};
        return;
    }
    // The sort order puts the least top first and the greatest bottom last, but any band may reach
    // furthest left or right, hence the scan.
    m_bounds = RECT{m_rects.front().left, m_rects.front().top, m_rects.front().right, m_rects.back().bottom};
    for (const RECT& rect : m_rects) {
        m_bounds.left = std::min(m_bounds.left, rect.left);
        m_bounds.right = std::max(m_bounds.right, rect.right);
    }
}

bool Region::operator==(const Region& other) const {
    // m_bounds needs no comparison, as it follows from the rectangles.
    return std::equal(m_rects.begin(), m_rects.end(), other.m_rects.begin(), other.m_rects.end(),
                      [](const RECT& a, const RECT& b) {
                          return a.left == b.left && a.top == b.top && a.right == b.right &&
                                 a.bottom == b.bottom;
                      });
}

} // namespace gdi
