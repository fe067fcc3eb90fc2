#include "platform/graphics/ScanConverter.h"

#include "platform/graphics/Gdi.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gdi {

namespace {

// The first pixel column right of or on an edge at a sample row is ceil(N / D) with
// N = top.x·dy + (row·kSubpixels − top.y)·dx and D = kSubpixels·dy; a row further down adds
// kSubpixels·dx to N. Products of coordinates need 128 bits once, when an edge becomes active;
// afterwards the column and N's remainder move on in 64 bits.
using Wide = __int128;

std::int64_t WideCeilDiv(Wide numerator, std::int64_t denominator) {
    const Wide quotient = numerator / denominator;
    return static_cast<std::int64_t>(numerator % denominator > 0 ? quotient + 1 : quotient);
}

LONG ClampedColumn(std::int64_t column, const RECT& area) {
    return static_cast<LONG>(std::clamp<std::int64_t>(column, area.left, area.right));
}

LONG PixelCeiling(std::int64_t subpixels) {
    return static_cast<LONG>(std::clamp<std::int64_t>(CeilDiv(subpixels, std::int64_t{kSubpixels}),
                                                      std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
}

} // namespace

struct ScanConverter::ActiveEdge {
    std::int64_t column;
    // column·D − N, in [0, D).
    std::int64_t remainder;
    std::int64_t denominator;
    // What N gains from one row to the next, also as whole columns and what remains, in [0, D).
    std::int64_t step;
    std::int64_t stepColumns;
    std::int64_t stepRemainder;
    LONG endRow;
    int winding;

    // The rows from this one on that keep this column.
    std::int64_t SteadyRows() const {
        const std::int64_t magnitude = step < 0 ? -step : step;
        if (magnitude == 0)
            return std::numeric_limits<LONG>::max();
        if (magnitude >= denominator)
            return 1;
        return step > 0 ? remainder / magnitude + 1 : CeilDiv(denominator - remainder, magnitude);
    }

    // Moves down by rows, at most SteadyRows(), which keeps the gain within twice D.
    void Advance(std::int64_t rows) {
        if (rows == 1) {
            // The common case, without a division.
            column += stepColumns;
            remainder -= stepRemainder;
            if (remainder < 0) {
                remainder += denominator;
                ++column;
            }
            return;
        }
        const std::int64_t gain = rows * step - remainder;
        const std::int64_t columns = CeilDiv(gain, denominator);
        column += columns;
        remainder = columns * denominator - gain;
    }
};

void ScanConverter::AddPolygon(const std::vector<SubpixelPoint>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const SubpixelPoint& from = points[i];
        const SubpixelPoint& to = points[(i + 1) % points.size()];
        if (from.y < to.y)
            m_edges.push_back(Edge{from, to, 1});
        else if (from.y > to.y)
            m_edges.push_back(Edge{to, from, -1});
    }
}

RECT ScanConverter::Bounds() const {
    if (m_edges.empty())
        return RECT{0, 0, 0, 0};
    std::int64_t left = m_edges.front().top.x;
    std::int64_t right = left;
    std::int64_t top = m_edges.front().top.y;
    std::int64_t bottom = m_edges.front().bottom.y;
    for (const Edge& edge : m_edges) {
        left = std::min({left, edge.top.x, edge.bottom.x});
        right = std::max({right, edge.top.x, edge.bottom.x});
        top = std::min(top, edge.top.y);
        bottom = std::max(bottom, edge.bottom.y);
    }
    return RECT{PixelCeiling(left), PixelCeiling(top), PixelCeiling(right), PixelCeiling(bottom)};
}

ScanConverter::ActiveEdge ScanConverter::Activate(const Edge& edge, LONG row, LONG endRow) const {
    const std::int64_t dx = edge.bottom.x - edge.top.x;
    const std::int64_t dy = edge.bottom.y - edge.top.y;
    const std::int64_t denominator = kSubpixels * dy;
    const Wide numerator = Wide{edge.top.x} * dy + (Wide{row} * kSubpixels - edge.top.y) * dx;
    const std::int64_t column = WideCeilDiv(numerator, denominator);
    const std::int64_t stepColumns = FloorDiv(dx, dy);
    return ActiveEdge{.column = column,
                      .remainder = static_cast<std::int64_t>(Wide{column} * denominator - numerator),
                      .denominator = denominator,
                      .step = kSubpixels * dx,
                      .stepColumns = stepColumns,
                      .stepRemainder = kSubpixels * (dx - stepColumns * dy),
                      .endRow = endRow,
                      .winding = edge.winding};
}

void ScanConverter::CollectSpans(const std::vector<ActiveEdge>& active, const RECT& area,
                                 std::vector<Span>& spans) const {
    spans.clear();
    int winding = 0;
    std::int64_t start = 0;
    for (std::size_t i = 0; i < active.size(); ++i) {
        const bool wasInside = winding != 0;
        winding = m_fillMode == WINDING ? winding + active[i].winding : (winding ^ 1);
        if (!wasInside && winding != 0)
            start = active[i].column;
        else if (wasInside && winding == 0)
            spans.push_back(Span{ClampedColumn(start, area), ClampedColumn(active[i].column, area)});
    }
}

void ScanConverter::Rasterize(const RECT& limit, BandBuilder& out) const {
    const RECT area = Intersection(limit, Bounds());
    if (!HasArea(area))
        return;
    struct Pending {
        const Edge* edge;
        LONG firstRow;
        LONG endRow;
    };
    std::vector<Pending> pending;
    for (const Edge& edge : m_edges) {
        const LONG first = std::max(PixelCeiling(edge.top.y), area.top);
        const LONG end = std::min(PixelCeiling(edge.bottom.y), area.bottom);
        if (first < end)
            pending.push_back(Pending{&edge, first, end});
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.firstRow < b.firstRow; });

    std::vector<ActiveEdge> active;
    std::vector<Span> spans;
    std::size_t next = 0;
    LONG row = area.top;
    while (row < area.bottom) {
        std::erase_if(active, [row](const ActiveEdge& edge) { return edge.endRow <= row; });
        if (active.empty()) {
            if (next == pending.size())
                return;
            row = std::max(row, pending[next].firstRow);
        }
        for (; next < pending.size() && pending[next].firstRow == row; ++next)
            active.push_back(Activate(*pending[next].edge, row, pending[next].endRow));
        // Columns change little from row to row, so an insertion sort finds the order nearly made.
        for (std::size_t i = 1; i < active.size(); ++i) {
            for (std::size_t j = i; j > 0 && active[j].column < active[j - 1].column; --j)
                std::swap(active[j], active[j - 1]);
        }
        CollectSpans(active, area, spans);

        // Rows share these spans until an edge starts or ends or a column moves.
        std::int64_t bandBottom = next < pending.size() ? pending[next].firstRow : area.bottom;
        for (std::size_t i = 0; i < active.size() && bandBottom > row + 1; ++i)
            bandBottom = std::min({bandBottom, std::int64_t{active[i].endRow}, row + active[i].SteadyRows()});
        out.AddRows(row, static_cast<LONG>(bandBottom), spans);
        if (out.Overflowed())
            return;
        for (ActiveEdge& edge : active)
            edge.Advance(bandBottom - row);
        row = static_cast<LONG>(bandBottom);
    }
}

} // namespace gdi
