#pragma once

// Polygon scan conversion: the pixels whose sample points lie inside a set of closed polygons, by the
// platform's fill convention (a point on a left or top edge is inside, one on a right or bottom edge
// is not). An edge table feeds an active edge list that steps each edge's column by exact integer
// arithmetic from row to row; where every active edge is vertical, rows up to the next change share
// one band.

#include "platform/base/WinTypes.h"
#include "platform/graphics/BandBuilder.h"
#include "platform/graphics/Figure.h"

#include <vector>

namespace gdi {

class ScanConverter {
public:
    // ALTERNATE: inside an odd number of edges to the left; WINDING: a non-zero winding number.
    explicit ScanConverter(int fillMode) : m_fillMode(fillMode) {}

    // A polygon closed from its last point to its first.
    void AddPolygon(const std::vector<SubpixelPoint>& points);
    // Pixel rectangle holding every pixel the polygons can cover; empty when they cover none.
    RECT Bounds() const;
    // The covered pixels inside limit, top to bottom.
    void Rasterize(const RECT& limit, BandBuilder& out) const;

private:
    struct Edge {
        SubpixelPoint top;
        SubpixelPoint bottom;
        int winding;
    };
    struct ActiveEdge;

    ActiveEdge Activate(const Edge& edge, LONG row, LONG endRow) const;
    void CollectSpans(const std::vector<ActiveEdge>& active, const RECT& area,
                      std::vector<Span>& spans) const;

    std::vector<Edge> m_edges;
    int m_fillMode;
};

} // namespace gdi
