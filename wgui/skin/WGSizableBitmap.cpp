#include "wgui/skin/WGSizableBitmap.h"

#include <algorithm>
#include <vector>

namespace {

// A piece of the bitmap along one axis and where it lands.
struct Span {
    int source;
    int destination;
    int length;
};

// Along one axis: the corner, then the bitmap's end at the far edge and, where the destination is
// longer than the bitmap, its middle repeated back towards the corner, so that the bitmap's far
// border shows only at the far edge.
std::vector<Span> Spans(int bitmapLength, int corner, int length) {
    std::vector<Span> spans{{0, 0, std::min(corner, length)}};
    int sourceEnd = bitmapLength;
    for (int end = length; end > corner && sourceEnd > corner;) {
        const int part = std::min(sourceEnd, end) - corner;
        spans.push_back({sourceEnd - part, end - part, part});
        end -= part;
        sourceEnd = bitmapLength - corner;
    }
    return spans;
}

} // namespace

WGSizableBitmap::WGSizableBitmap(UINT resourceId, int cornerWidth, int cornerHeight, bool opaque)
    : m_holder(resourceId, opaque), m_cornerWidth(cornerWidth), m_cornerHeight(cornerHeight) {}

WGSizableBitmap::~WGSizableBitmap() = default;

void WGSizableBitmap::Draw(CDC* dc, CRect rect) {
    const CSize bitmap = m_holder.GetSize();
    WGBitmapHolderDC source(&m_holder);
    for (const Span& row : Spans(bitmap.cy, m_cornerHeight, rect.Height()))
        for (const Span& column : Spans(bitmap.cx, m_cornerWidth, rect.Width()))
            source.Blit(column.source, row.source, column.source + column.length, row.source + row.length, dc,
                        rect.left + column.destination, rect.top + row.destination);
}
