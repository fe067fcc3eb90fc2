/*
 * Turns figures and boxes into device rectangles and paints them with the DC's pen or brush. Fills
 * go through ScanConverter, strokes through WideStroke or CosmeticStroke depending on pen width,
 * and boxes through RoundedBox, each limited to the clip's bounds. The resulting rectangles all
 * end in Paint, which cuts them to the exact clip, moves them to surface coordinates and runs a
 * single blit.
 */
#include "platform/graphics/ShapePainter.h"

#include "platform/graphics/BandBuilder.h"
#include "platform/graphics/Blitter.h"
#include "platform/graphics/CosmeticStroke.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/RasterOp.h"
#include "platform/graphics/ScanConverter.h"
#include "platform/graphics/WideStroke.h"

#include <algorithm>

namespace gdi {

// The painter keeps references to the DC and to the pen's description, so both must outlive it.
// Pen style, width and clip bounds are read once here; a pen or clip selected later would not
// match them, so a painter serves one unchanged DC state.
ShapePainter::ShapePainter(const DeviceContext& dc)
    : m_dc(dc), m_pen(dc.State().pen->Description()), m_penStyle(m_pen.lopnStyle & PS_STYLE_MASK),
      m_penWidth(std::min(m_pen.lopnWidth.x, kMaxPenWidth)), m_limit(dc.Clip().Bounds()) {}

std::uint8_t ShapePainter::MixCode() const {
    return Rop3FromRop2(m_dc.State().rop2);
}

// An empty list means an unbroken line, which lets DrawBox paint a ring instead of stroking. Only
// cosmetic pens ask for dashes, so a styled pen wider than one pixel draws solid.
std::vector<int> ShapePainter::Dashes() const {
    switch (m_penStyle) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

void ShapePainter::FillFigures(const std::vector<Figure>& figures, int fillMode) const {
    // Leaves before the scan conversion, whose result a null brush would not use.
    if (m_dc.State().brush->Description().lbStyle == BS_NULL)
        return;
    ScanConverter inside(fillMode);
    for (const Figure& figure : figures)
        inside.AddPolygon(figure.points);
    BandBuilder pixels;
    inside.Rasterize(m_limit, pixels);
    PaintWithBrush(pixels.Rects(), *m_dc.State().brush, MixCode());
}

void ShapePainter::StrokeFigures(const std::vector<Figure>& figures) const {
    if (m_penStyle == PS_NULL)
        return;
    if (!IsCosmetic()) {
        WideStroke stroke(m_penWidth);
        for (const Figure& figure : figures)
            stroke.AddFigure(figure);
        BandBuilder pixels;
        stroke.Rasterize(m_limit, pixels);
        PaintWithPen(pixels.Rects(), m_pen.lopnColor);
        return;
    }
    const std::vector<int> dashes = Dashes();
    CosmeticStroke stroke(dashes, m_limit);
    for (const Figure& figure : figures)
        stroke.AddFigure(figure);
    // Only OPAQUE mode colours the gaps between dashes; otherwise what lies there stays as it was.
    if (m_dc.State().backgroundMode == OPAQUE)
        PaintWithPen(stroke.Gaps(), m_dc.State().backgroundColor);
    PaintWithPen(stroke.Dashes(), m_pen.lopnColor);
}

void ShapePainter::DrawBox(const RoundedBox& shape) const {
    if (m_penStyle == PS_NULL) {
        BandBuilder inside;
        // Without a pen the fill stops one pixel short at the right and bottom: a box from 0 to 10
        // fills pixels 0 to 8.
        shape.Inflated(0, 0, -1, -1).Rasterize(m_limit, nullptr, inside);
        PaintWithBrush(inside.Rects(), *m_dc.State().brush, MixCode());
        return;
    }
    const LONG width = std::max<LONG>(1, m_penWidth);
    // The line is centred on the box's outermost pixels, with the odd pixel of an even width going
    // left and up. For a box from 0 to 10 and width 4, outer runs from -2 to 11 and inner from 2
    // to 7, so the sides cover pixels -2 to 1 and 7 to 10. PS_INSIDEFRAME keeps the whole line
    // within the box.
    const RoundedBox outer = m_penStyle == PS_INSIDEFRAME
                                 ? shape
                                 : shape.Inflated(width / 2, width / 2, (width - 1) / 2, (width - 1) / 2);
    // The brush fills inner and the ring leaves it out, so no pixel gets both, which matters when
    // the raster operation reads the destination. If the pen is wider than the box allows, inner
    // is empty and the ring covers all of outer.
    const RoundedBox inner = outer.Inflated(-width, -width, -width, -width);
    BandBuilder inside;
    inner.Rasterize(m_limit, nullptr, inside);
    PaintWithBrush(inside.Rects(), *m_dc.State().brush, MixCode());
    if (IsCosmetic() && !Dashes().empty()) {
        StrokeFigures({outer.Outline()});
        return;
    }
    BandBuilder ring;
    outer.Rasterize(m_limit, &inner, ring);
    PaintWithPen(ring.Rects(), m_pen.lopnColor);
}

void ShapePainter::PaintWithBrush(const std::vector<RECT>& rects, const BrushObject& brush,
                                  std::uint8_t rop3) const {
    // Paint gets only a raw pointer, so the pattern has to live until it returns. A brush that
    // yields no pattern paints nothing.
    const std::unique_ptr<PatternSource> pattern = brush.CreatePattern(m_dc.CurrentBrushContext());
    if (pattern)
        Paint(rects, pattern.get(), rop3);
}

void ShapePainter::PaintWithPen(const std::vector<RECT>& rects, COLORREF colour) const {
    const SolidPattern pattern(colour);
    Paint(rects, &pattern, MixCode());
}

void ShapePainter::Paint(const std::vector<RECT>& rects, const PatternSource* pattern,
                         std::uint8_t rop3) const {
    const Region& clip = m_dc.Clip();
    const POINT origin = m_dc.SurfaceOrigin();
    std::vector<RECT> pieces;
    pieces.reserve(rects.size());
    RECT bounds{0, 0, 0, 0};
    const auto add = [&](const RECT& piece) {
        if (piece.left >= piece.right || piece.top >= piece.bottom)
            return;
        const RECT inSurface{piece.left + origin.x, piece.top + origin.y, piece.right + origin.x,
                             piece.bottom + origin.y};
        // The first piece sets the bounds outright, since a union with the initial zero rectangle
        // would stretch them to the surface's origin. This has to come before push_back, because
        // pieces.empty() is what marks the first piece.
        bounds =
            pieces.empty()
                ? inSurface
                : RECT{std::min(bounds.left, inSurface.left), std::min(bounds.top, inSurface.top),
                       std::max(bounds.right, inSurface.right), std::max(bounds.bottom, inSurface.bottom)};
        pieces.push_back(inSurface);
    };
    // Most clips are one rectangle; pieces of a shape are cut against it directly.
    const bool simple = clip.Rects().size() == 1;
    for (const RECT& rect : rects) {
        if (simple)
            add(RECT{std::max(rect.left, m_limit.left), std::max(rect.top, m_limit.top),
                     std::min(rect.right, m_limit.right), std::min(rect.bottom, m_limit.bottom)});
        else
            clip.ForEachRectIn(rect, add);
    }
    // With everything clipped away there are no bounds to blit.
    if (pieces.empty())
        return;
    Blitter blitter(m_dc.GetSurface(), nullptr, BlitGeometry(bounds, bounds), pieces);
    RasterOperation operation;
    operation.foreground = operation.background = rop3;
    operation.pattern = pattern;
    operation.deviceOrigin = origin;
    operation.colours = m_dc.ColoursFrom(nullptr);
    blitter.Raster(operation);
}

} // namespace gdi
